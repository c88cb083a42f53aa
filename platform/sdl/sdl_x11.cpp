// The X connection under SDL's windows, for waiting on it directly.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

namespace {

Display* display = nullptr;
std::atomic<bool> displayLost{false};

// Xlib ends the program when this returns; the exit handlers then see DisplayLost().
int OnLostDisplay(Display*) {
  if (!displayLost.exchange(true)) std::fputs("lost the connection to the display\n", stderr);
  return 0;
}

}  // namespace

namespace sdl_x11 {

bool Attach(SDL_Window* window) {
  if (display != nullptr) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  return display != nullptr;
}

void Detach() { display = nullptr; }

int ConnectionFd() { return display != nullptr ? ConnectionNumber(display) : -1; }

bool FlushAndCheckQueued() {
  if (display == nullptr) return false;
  XFlush(display);
  return XEventsQueued(display, QueuedAlready) > 0;
}

void WatchForLostDisplay() { XSetIOErrorHandler(OnLostDisplay); }

bool DisplayLost() { return displayLost; }

}  // namespace sdl_x11
