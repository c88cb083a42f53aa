// The program on a backend of the window layer, from the backend's choice to the exit code.
#pragma once

#include "platform/core/backend.h"
#include "platform/core/fonts.h"

// Hands the layer its backend and fonts, runs the program, and lets the window system go. The exit code:
// VexloraMain's (0 after the window was closed, 1 when the program could not start), or 1 with one line on
// stderr when something outside took the window away.
int RunOnBackend(const core::Backend& backend, const core::FontProvider& fonts);
