// Requests the X server refuses, made on a connection of the probe's own after the window layer's X error
// handling is set up as the SDL backend sets it: each kind of error must come out as one line naming the
// request, and the program must go on. Prints "went on" when it did.
#include <X11/Xlib.h>

#include <cstdio>

#include "platform/sdl/sdl_x11.h"

int main() {
  sdl_x11::WatchForLostDisplay();
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 2;
  // No pixmap has the id 1 (the server's own resources have ids of their own): BadPixmap, twice.
  XFreePixmap(display, 1);
  XFreePixmap(display, 1);
  XSync(display, False);
  // A window id that names no window: BadWindow, for a window that was never ours.
  XMapWindow(display, 1);
  XSync(display, False);
  // A window error waits until the events read with it are handled: the X11 function set's step after
  // SDL's events, as the backend's event loop takes it then.
  sdl_x11::system.afterEvents();
  XCloseDisplay(display);
  std::puts("went on");
  return 0;
}
