// The pointer's picture over our windows: the arrow of the user's cursor theme (XCURSOR_THEME, XCURSOR_SIZE),
// through libwayland-cursor.
#pragma once

#include <wayland-client.h>

#include <cstdint>

namespace wayland_cursor {

// Shows the arrow for the pointer that has just entered one of our surfaces (`serial` is the enter's).
void ShowArrow(wl_pointer* pointer, std::uint32_t serial);
// Lets go of the theme and the cursor's surface.
void Close();

}  // namespace wayland_cursor
