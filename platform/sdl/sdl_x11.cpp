// The X connection under SDL's windows, for waiting on it directly.
#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>

#include "platform/sdl/sdl_display_link.h"

namespace {

Display* display = nullptr;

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

// Never returns: Xlib would call exit() next, whose handlers and destructors may wait for ever on other
// threads or on the dead connection.
int OnLostDisplay(Display*) { sdl_display_link::EndForLostDisplay(); }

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

// Xlib locks the connection itself (libX11 makes every display thread-safe), and SDL reads no events while
// the window's thread waits for a message box.
bool CloseRequestWaiting() {
  if (display == nullptr) return false;
  CloseAtoms atoms{XInternAtom(display, "WM_PROTOCOLS", False), XInternAtom(display, "WM_DELETE_WINDOW", False)};
  XEvent e;
  if (!XCheckIfEvent(display, &e, IsCloseRequest, reinterpret_cast<XPointer>(&atoms))) return false;
  XPutBackEvent(display, &e);
  return true;
}

}  // namespace sdl_x11
