// How a window is shown on X11: through SDL's window surface, which is shared memory with the server; how the
// window's thread waits on the X connection; the dialog hints SDL does not give; windows of ours that another
// client destroyed, and X errors as one line each.
#include "platform/sdl/sdl_x11.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Before Xlib, whose macros (Expose, ...) would clash with the layer's names.
#include "platform/core/host.h"

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_x11_desktop.h"
#include "platform/sdl/sdl_x11_request.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>

using core::NativeWindow;
using core::PlatformIcon;

namespace {

Display* xDisplay = nullptr;

// Every X window of ours, with its SDL id, and the errors already reported. The error handler runs on
// whichever thread reads the server's answer.
std::mutex windowsLock;
std::vector<std::pair<Window, Uint32>> ourWindows;
std::vector<Uint32> destroyedWindows;  // SDL ids of ours that another client destroyed, until taken down
bool takenDownSinceReport = false;     // one of those was taken down since the held-back errors were looked at
std::vector<std::tuple<int, int, int>> reported;  // error, request, minor
std::vector<std::string> heldBack;                // lines of errors that a destroyed window may explain

void ReportHeldBackErrors();

bool Ours(XID resource) {
  std::lock_guard<std::mutex> lock(windowsLock);
  return std::any_of(ourWindows.begin(), ourWindows.end(), [resource](const auto& w) { return w.first == resource; });
}

void WriteLine(const std::string& line) {
  [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
}

// Instead of Xlib's six lines and exit(1). Makes no request of its own, as Xlib asks of an error handler.
int OnXError(Display* display, XErrorEvent* error) {
  const bool windowError = error->error_code == BadWindow || error->error_code == BadDrawable;
  // Our window is gone: what was still asked of it fails, and its DestroyNotify closes it.
  if (windowError && Ours(error->resourceid)) return 0;
  char what[160] = "";
  XGetErrorText(display, error->error_code, what, sizeof what);
  const std::string line = std::string(program_invocation_short_name) + ": the X server refused " +
                           sdl_x11_request::Name(display, *error) + ": " + what + "\n";
  std::lock_guard<std::mutex> lock(windowsLock);
  const auto kind = std::make_tuple(int{error->error_code}, int{error->request_code}, int{error->minor_code});
  // A request that fails every frame would otherwise fill the terminal.
  if (std::find(reported.begin(), reported.end(), kind) != reported.end()) return 0;
  reported.push_back(kind);
  // A window error that names no window of ours may still come of one that another client destroyed: SDL
  // asks about its parent (the window manager's frame, gone with it), or about none when it got no answer.
  // The DestroyNotify that tells so came before the error, so it is known once the events read with the
  // error are handled; until then the line waits.
  if (windowError) {
    heldBack.push_back(line);
    return 0;
  }
  WriteLine(line);
  return 0;
}

// Never returns: Xlib would call exit() next, whose handlers and destructors may wait for ever on other
// threads or on the dead connection.
int OnLostDisplay(Display*) { sdl_display_link::EndForLostDisplay(); }

// A Wayland compositor enlarges a window that does not say it handles scaling itself; on X11 we do it.
bool Opened(std::string*) {
  host::SetDesktopScale(sdl_x11_desktop::ReadScale());
  return true;
}

// Every window is gone: what SDL asked of them while they went is reported as after any events.
void Closing() {
  ReportHeldBackErrors();
  xDisplay = nullptr;
}

Uint32 WindowFlags() { return 0; }

// Remembers the connection, and the window as one of ours.
bool Attach(NativeWindow* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w->window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  {
    std::lock_guard<std::mutex> lock(windowsLock);
    ourWindows.emplace_back(info.info.x11.window, w->id);
  }
  // Every X event also comes as an SDL_SYSWMEVENT: SDL itself takes no notice of a DestroyNotify.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (xDisplay == nullptr) xDisplay = info.info.x11.display;
  return xDisplay != nullptr;
}

bool SetIcons(SDL_Window* window, const PlatformIcon& icon) { return sdl_x11_desktop::SetIcons(window, icon); }

// A window of ours that another client destroyed (XDestroyWindow, as `xdotool windowclose` or a window
// manager gone wrong do). A window we destroy ourselves is no longer SDL's by the time its DestroyNotify is
// read.
Uint32 DestroyedElsewhere(const SDL_SysWMmsg& msg) {
  if (msg.subsystem != SDL_SYSWM_X11 || msg.msg.x11.event.type != DestroyNotify) return 0;
  const Window gone = msg.msg.x11.event.xdestroywindow.window;
  std::lock_guard<std::mutex> lock(windowsLock);
  for (const auto& [window, id] : ourWindows) {
    if (window != gone || SDL_GetWindowFromID(id) == nullptr) continue;
    destroyedWindows.push_back(id);
    return id;
  }
  return 0;
}

// SDL first hides a window it takes for shown and waits for its UnmapNotify; a window another client
// destroyed sends none any more, and SDL, asking the dead window, may well take it for shown. Such a window
// gets one in Xlib's queue, which ends that wait at once (or is dropped later as news of a window SDL no
// longer knows).
void BeforeDestroy(NativeWindow* w) {
  {
    std::lock_guard<std::mutex> lock(windowsLock);
    const bool destroyed = std::find(destroyedWindows.begin(), destroyedWindows.end(), w->id) != destroyedWindows.end();
    if (xDisplay == nullptr || !destroyed) return;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w->window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XEvent unmap{};
  unmap.xunmap.type = UnmapNotify;
  unmap.xunmap.display = xDisplay;
  unmap.xunmap.event = info.info.x11.window;
  unmap.xunmap.window = info.info.x11.window;
  XPutBackEvent(xDisplay, &unmap);
}

// The window errors that came with the events just handled, unless a window of ours that another client
// destroyed is still about or was taken down since (SDL's questions to the dead window and its frame then end
// in such errors).
void ReportHeldBackErrors() {
  std::lock_guard<std::mutex> lock(windowsLock);
  if (destroyedWindows.empty() && !takenDownSinceReport) {
    for (const std::string& line : heldBack) WriteLine(line);
  }
  heldBack.clear();
  takenDownSinceReport = false;
}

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

void TakeDown(NativeWindow* w) {
  BeforeDestroy(w);
  SDL_DestroyWindow(w->window);
  std::unique_lock<std::mutex> lock(windowsLock);
  const auto destroyed = std::find(destroyedWindows.begin(), destroyedWindows.end(), w->id);
  if (destroyed == destroyedWindows.end()) return;
  destroyedWindows.erase(destroyed);
  takenDownSinceReport = true;
  lock.unlock();
  // The errors SDL's questions to the dead window and its frame earn come now, while they are explained;
  // after them, the errors of other windows are reported again.
  if (xDisplay != nullptr) XSync(xDisplay, False);
}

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

void WatchForLostDisplay() {
  XSetIOErrorHandler(OnLostDisplay);
  // SDL keeps this one as the handler its own hands errors on to.
  XSetErrorHandler(OnXError);
}

const WindowSystem system{.opened = Opened,
                          .closing = Closing,
                          .windowFlags = WindowFlags,
                          .attach = Attach,
                          .setIcons = SetIcons,
                          .markDialog = MarkDialog,
                          .shownAsDialog = ShownAsDialog,
                          .reuseDialog = ReuseDialog,
                          .takeDown = TakeDown,
                          .destroyedElsewhere = DestroyedElsewhere,
                          .frameToFill = FrameToFill,
                          .showFrame = ShowFrame,
                          .exposed = Exposed,
                          .commitAfterConfigure = CommitAfterConfigure,
                          .connectionFd = ConnectionFd,
                          .prepareRead = PrepareRead,
                          .finishRead = FinishRead,
                          .pumpWithin = PumpWithin,
                          .pumpAfterEveryWait = false,
                          .lost = Lost,
                          .afterEvents = ReportHeldBackErrors};

}  // namespace sdl_x11
