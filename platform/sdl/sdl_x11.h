// X11 under SDL's windows: the window system's function set (sdl_window_system.h) and what must be set before
// SDL connects.
#pragma once

#include "platform/sdl/sdl_window_system.h"

namespace sdl_x11 {

// From now on a lost X connection (the server went away), noticed by Xlib on any thread, ends the program
// with one line and exit code 1 at once. Set before SDL connects, so the start-up is covered too. Also from
// now on an X error is no longer Xlib's report and exit(1): a request on a window of ours that another
// client destroyed is expected (the window is on its way out) and passes quietly; any other error is one
// line that names the request, and the program goes on.
void WatchForLostDisplay();

}  // namespace sdl_x11
