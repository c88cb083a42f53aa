// Keys for the bridge's key listeners (through which a screen reader hears its own commands).
#pragma once

#include "platform/atk/atk_access.h"

namespace atk_access {

// True when a listener took the key.
bool KeyTaken(const KeyReport& key);

}  // namespace atk_access
