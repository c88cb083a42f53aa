// Requests the X server refuses, made on a connection of the probe's own after the window layer's X error
// handling is set up as the SDL backend sets it: each kind of error must come out as one line naming the
// request, and the program must go on. Then a window of SDL's that another client destroys, taken down: the
// errors that earns pass quietly, and another window's error after it is one line again. Prints "went on"
// when it did.
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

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

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
  core::NativeWindow w;
  w.window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  if (w.window == nullptr) return 4;
  w.id = SDL_GetWindowID(w.window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl_x11::system.attach(&w) || !SDL_GetWindowWMInfo(w.window, &info)) return 5;
  XDestroyWindow(display, info.info.x11.window);
  XSync(display, False);
  SDL_SysWMmsg destroyed{};
  destroyed.subsystem = SDL_SYSWM_X11;
  destroyed.msg.x11.event.type = DestroyNotify;
  destroyed.msg.x11.event.xdestroywindow.window = info.info.x11.window;
  if (sdl_x11::system.destroyedElsewhere(destroyed) != w.id) return 6;
  sdl_x11::system.takeDown(&w);
  sdl_x11::system.afterEvents();
  // A kind of error not reported yet, about a window that was never ours.
  XUnmapWindow(display, 1);
  XSync(display, False);
  sdl_x11::system.afterEvents();
  SDL_Quit();

  XCloseDisplay(display);
  std::puts("went on");
  return 0;
}
