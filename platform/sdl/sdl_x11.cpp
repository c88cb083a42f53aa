// How a window is shown on X11: through SDL's window surface, which is shared memory with the server; how the
// window's thread waits on the X connection; and the dialog hints SDL does not give.
#include "platform/sdl/sdl_x11.h"

// Before Xlib, whose macros (Expose, ...) would clash with the layer's names.
#include "platform/core/host.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_x11_desktop.h"

namespace {

Display* xDisplay = nullptr;

// Never returns: Xlib would call exit() next, whose handlers and destructors may wait for ever on other
// threads or on the dead connection.
int OnLostDisplay(Display*) { sdl_display_link::EndForLostDisplay(); }

// A Wayland compositor enlarges a window that does not say it handles scaling itself; on X11 we do it.
bool Opened(std::string*) {
  host::SetDesktopScale(sdl_x11_desktop::ReadScale());
  return true;
}

void Closing() { xDisplay = nullptr; }

Uint32 WindowFlags() { return 0; }

bool Attach(NativeWindow* w) {
  if (xDisplay != nullptr) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w->window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  xDisplay = info.info.x11.display;
  return xDisplay != nullptr;
}

bool SetIcons(SDL_Window* window, const PlatformIcon& icon) { return sdl_x11_desktop::SetIcons(window, icon); }

// Marks a window not yet shown as a modal dialog of the window it is transient for: the window manager then
// gives it the keyboard whenever that window is activated, and offers to move and close it, nothing else (no
// minimise or maximise box). Before the first map both are plain properties, which the window manager reads
// when it takes the window.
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

// X11 takes the dialog's kind from properties read at the first map (SDL_SetWindowModalFor came before it).
void ShownAsDialog(NativeWindow*, NativeWindow*) {}

SDL_Window* ReuseDialog(const char*, int, int) { return nullptr; }

void TakeDown(NativeWindow* w) { SDL_DestroyWindow(w->window); }

std::uint8_t* FrameToFill(NativeWindow* w, int* width, int* height, int* pitch, Uint32* format) {
  SDL_Surface* target = SDL_GetWindowSurface(w->window);
  if (target == nullptr || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) return nullptr;
  *width = target->w;
  *height = target->h;
  *pitch = target->pitch;
  *format = target->format->format;
  return static_cast<std::uint8_t*>(target->pixels);
}

void ShowFrame(NativeWindow* w) {
  SDL_Surface* target = SDL_GetWindowSurface(w->window);
  if (target == nullptr) return;
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  SDL_UpdateWindowSurface(w->window);
}

// The window surface still holds the last frame: it is shown again at once, before the core repaints.
void Exposed(NativeWindow* w) {
  if (w->hasFrame) SDL_UpdateWindowSurface(w->window);
}

void CommitAfterConfigure(NativeWindow*) {}

int ConnectionFd() { return xDisplay != nullptr ? ConnectionNumber(xDisplay) : -1; }

// Xlib may already hold events that SDL has not taken yet: they would wait for the next one on the socket.
bool PrepareRead() {
  if (xDisplay == nullptr) return true;
  XFlush(xDisplay);
  return XEventsQueued(xDisplay, QueuedAlready) == 0;
}

void FinishRead(bool) {}

int PumpWithin() { return -1; }

// Xlib reports the loss itself (WatchForLostDisplay).
bool Lost() { return false; }

}  // namespace

namespace sdl_x11 {

void WatchForLostDisplay() { XSetIOErrorHandler(OnLostDisplay); }

const WindowSystem system{.opened = Opened,
                          .closing = Closing,
                          .windowFlags = WindowFlags,
                          .attach = Attach,
                          .setIcons = SetIcons,
                          .markDialog = MarkDialog,
                          .shownAsDialog = ShownAsDialog,
                          .reuseDialog = ReuseDialog,
                          .takeDown = TakeDown,
                          .frameToFill = FrameToFill,
                          .showFrame = ShowFrame,
                          .exposed = Exposed,
                          .commitAfterConfigure = CommitAfterConfigure,
                          .connectionFd = ConnectionFd,
                          .prepareRead = PrepareRead,
                          .finishRead = FinishRead,
                          .pumpWithin = PumpWithin,
                          .pumpAfterEveryWait = false,
                          .lost = Lost};

}  // namespace sdl_x11
