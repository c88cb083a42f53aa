// The backend the program chose, as the core calls it: opened on first use, then reached through its table.
#pragma once

#include "platform/core/backend.h"

namespace core {

// Makes `backend` the chosen one (UseBackend).
void ChooseBackend(const Backend& backend);
// The table of the chosen backend (the null backend until the program chooses one). Any thread.
const Backend& ChosenBackend();
// Opens the chosen backend on first use; one that cannot run ends the program with its one-line reason.
void EnsureBackend();

}  // namespace core
