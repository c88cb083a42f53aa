// The X connection under SDL's windows, for waiting on it directly, and the dialog hints SDL does not give.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "platform/sdl/sdl_display_link.h"

namespace {

Display* xDisplay = nullptr;

// Never returns: Xlib would call exit() next, whose handlers and destructors may wait for ever on other
// threads or on the dead connection.
int OnLostDisplay(Display*) { sdl_display_link::EndForLostDisplay(); }

}  // namespace

namespace sdl_x11 {

bool Attach(SDL_Window* window) {
  if (xDisplay != nullptr) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  xDisplay = info.info.x11.display;
  return xDisplay != nullptr;
}

void Detach() { xDisplay = nullptr; }

int ConnectionFd() { return xDisplay != nullptr ? ConnectionNumber(xDisplay) : -1; }

bool FlushAndCheckQueued() {
  if (xDisplay == nullptr) return false;
  XFlush(xDisplay);
  return XEventsQueued(xDisplay, QueuedAlready) > 0;
}

void WatchForLostDisplay() { XSetIOErrorHandler(OnLostDisplay); }

// Before the first map both are plain properties, which the window manager reads when it takes the window.
void MarkDialog(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(d, w, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&modal), 1);
  // The Motif hints: flags (functions and decorations given), functions (move, close), decorations (border,
  // title, window menu), input mode, status.
  const long motif[5] = {1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, w, hints, hints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
}

}  // namespace sdl_x11
