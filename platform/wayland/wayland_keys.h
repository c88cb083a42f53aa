// A key as the compositor reports it (its evdev code and the symbol the keyboard layout gives it) as the
// layer's virtual key.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/win32.h"

namespace wayland_keys {

// The key with this evdev code, as the keyboard state's layout and modifiers make it; 0 for a key the layer does
// not know.
WPARAM VirtualKeyOf(xkb_state* state, std::uint32_t evdevCode);

}  // namespace wayland_keys
