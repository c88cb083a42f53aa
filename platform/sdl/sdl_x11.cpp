// The X connection under SDL's windows, for waiting on it directly.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

namespace {

Display* display = nullptr;
std::atomic<bool> displayLost{false};

struct CloseAtoms {
  Atom protocols, deleteWindow;
};

// A client message from the window manager asking to close a window (WM_DELETE_WINDOW). Runs with the
// connection locked: no Xlib calls in here.
Bool IsCloseRequest(Display*, XEvent* e, XPointer arg) {
  const auto* atoms = reinterpret_cast<const CloseAtoms*>(arg);
  return e->type == ClientMessage && e->xclient.message_type == atoms->protocols && e->xclient.format == 32 &&
         static_cast<Atom>(e->xclient.data.l[0]) == atoms->deleteWindow;
}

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

// Xlib locks the connection itself (libX11 makes every display thread-safe), and SDL reads no events while
// the window's thread waits for a message box.
bool CloseRequestWaiting() {
  if (display == nullptr || displayLost) return false;
  CloseAtoms atoms{XInternAtom(display, "WM_PROTOCOLS", False), XInternAtom(display, "WM_DELETE_WINDOW", False)};
  XEvent e;
  if (!XCheckIfEvent(display, &e, IsCloseRequest, reinterpret_cast<XPointer>(&atoms))) return false;
  XPutBackEvent(display, &e);
  return true;
}

}  // namespace sdl_x11
