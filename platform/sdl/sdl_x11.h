// X11 under SDL's windows: the window system's function set (sdl_window_system.h) and what must be set before
// SDL connects.
#pragma once

#include "platform/sdl/sdl_window_system.h"

namespace sdl_x11 {

// From now on a lost X connection (the server went away), noticed by Xlib on any thread, ends the program
// with one line and exit code 1 at once. Set before SDL connects, so the start-up is covered too.
void WatchForLostDisplay();

}  // namespace sdl_x11
