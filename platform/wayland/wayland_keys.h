// A key as the compositor reports it (its evdev code and the symbol the keyboard layout gives it) as the
// layer's virtual key.
#pragma once

#include <xkbcommon/xkbcommon.h>

#include <cstdint>

#include "platform/win32.h"

namespace wayland_keys {

// 0 for a key the layer does not know.
WPARAM VirtualKeyOf(xkb_keysym_t symbol, std::uint32_t evdevCode);

}  // namespace wayland_keys
