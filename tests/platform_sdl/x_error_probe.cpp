// Requests the X server refuses, made on a connection of the probe's own after the window layer's X error
// handling is set up as the SDL backend sets it: each kind of error must come out as one line naming the
// request, and the program must go on. Then a window of SDL's that another client destroys, taken down: the
// errors that earns pass quietly, and another window's error after it is one line again. Then a window the
// program takes down itself, whose DestroyNotify SDL reads as ever: no news of another client's, so a later
// error is one line too. Prints "went on" when it did.
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cstdio>

namespace {

// An X window of SDL's, remembered as the backend remembers its windows.
bool MakeWindow(SdlWindow* w, Window* x) {
  w->window = SDL_CreateWindow("probe", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
  if (w->window == nullptr) return false;
  w->id = SDL_GetWindowID(w->window);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!sdl_x11::Attach(w) || !SDL_GetWindowWMInfo(w->window, &info)) return false;
  *x = info.info.x11.window;
  return true;
}

// SDL's events as the backend's event loop takes them, until the DestroyNotify of `x` (at most 5 s).
bool HandleEventsUntilDestroyed(Window x) {
  for (int i = 0; i < 500; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      if (e.type != SDL_SYSWMEVENT) continue;
      sdl_x11::DestroyedElsewhere(*e.syswm.msg);
      const XEvent& event = e.syswm.msg->msg.x11.event;
      if (event.type == DestroyNotify && event.xdestroywindow.window == x) return true;
    }
    SDL_Delay(10);
  }
  return false;
}

}  // namespace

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
  // A window error waits until the events read with it are handled: the X11 hooks' step after SDL's events,
  // as the backend's event loop takes it then.
  sdl_x11::AfterEvents();

  SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 3;
  SdlWindow w;
  Window x = 0;
  if (!MakeWindow(&w, &x)) return 4;
  XDestroyWindow(display, x);
  XSync(display, False);
  SDL_SysWMmsg destroyed{};
  destroyed.subsystem = SDL_SYSWM_X11;
  destroyed.msg.x11.event.type = DestroyNotify;
  destroyed.msg.x11.event.xdestroywindow.window = x;
  if (sdl_x11::DestroyedElsewhere(destroyed) != w.id) return 6;
  sdl_x11::TakeDown(&w);
  sdl_x11::AfterEvents();
  // A kind of error not reported yet, about a window that was never ours.
  XUnmapWindow(display, 1);
  XSync(display, False);
  sdl_x11::AfterEvents();

  // A window the program takes down itself, as it does a message box once it is answered.
  SdlWindow own;
  if (!MakeWindow(&own, &x)) return 7;
  sdl_x11::TakeDown(&own);
  if (!HandleEventsUntilDestroyed(x)) return 8;
  sdl_x11::AfterEvents();
  XDestroyWindow(display, 1);
  XSync(display, False);
  sdl_x11::AfterEvents();
  // As the backend closes: SDL is not shut down while it keeps a window another client destroyed.
  if (sdl_x11::Closing()) SDL_Quit();

  XCloseDisplay(display);
  std::puts("went on");
  return 0;
}
