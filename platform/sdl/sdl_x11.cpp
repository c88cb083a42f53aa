// The X connection under SDL's windows, for waiting on it directly, and the dialog hints SDL does not give.
#include "platform/sdl/sdl_x11.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_display_link.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlibint.h>
// Xlib's private header defines these as macros.
#undef min
#undef max

namespace {

Display* xDisplay = nullptr;

// Every X window of ours, with its SDL id, and the errors already reported. The error handler runs on
// whichever thread reads the server's answer.
std::mutex windowsLock;
std::vector<std::pair<Window, Uint32>> ourWindows;
std::vector<Uint32> destroyedWindows;  // SDL ids of ours that another client destroyed
std::vector<std::tuple<int, int, int>> reported;  // error, request, minor
std::vector<std::string> heldBack;                // lines of errors that a destroyed window may explain
bool mainDestroyed = false;
std::string mainDestroyedLine;

bool Ours(XID resource) {
  std::lock_guard<std::mutex> lock(windowsLock);
  return std::any_of(ourWindows.begin(), ourWindows.end(), [resource](const auto& w) { return w.first == resource; });
}

// The request as Xlib's own report names it: X_ChangeProperty, or an extension's name and minor number.
std::string RequestName(Display* display, const XErrorEvent& error) {
  char name[128] = "";
  if (error.request_code < 128) {
    XGetErrorDatabaseText(display, "XRequest", std::to_string(error.request_code).c_str(), "", name, sizeof name);
    return *name != '\0' ? name : "request " + std::to_string(error.request_code);
  }
  // Extensions a library of ours initialised on this connection; Xlib's report looks them up the same way.
  std::string extension = "extension " + std::to_string(error.request_code);
  for (const _XExtension* ext = display->ext_procs; ext != nullptr; ext = ext->next) {
    if (ext->codes.major_opcode == error.request_code && ext->name != nullptr) extension = ext->name;
  }
  const std::string key = extension + "." + std::to_string(error.minor_code);
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
  return *name != '\0' ? extension + " " + name : extension + " request " + std::to_string(error.minor_code);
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
                           RequestName(display, *error) + ": " + what + "\n";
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

}  // namespace

namespace sdl_x11 {

bool Attach(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  {
    std::lock_guard<std::mutex> lock(windowsLock);
    ourWindows.emplace_back(info.info.x11.window, SDL_GetWindowID(window));
  }
  // Every X event also comes as an SDL_SYSWMEVENT: SDL itself takes no notice of a DestroyNotify.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (xDisplay == nullptr) xDisplay = info.info.x11.display;
  return xDisplay != nullptr;
}

void Detach() { xDisplay = nullptr; }

int ConnectionFd() { return xDisplay != nullptr ? ConnectionNumber(xDisplay) : -1; }

bool FlushAndCheckQueued() {
  if (xDisplay == nullptr) return false;
  XFlush(xDisplay);
  return XEventsQueued(xDisplay, QueuedAlready) > 0;
}

void WatchForLostDisplay() {
  XSetIOErrorHandler(OnLostDisplay);
  // SDL keeps this one as the handler its own hands errors on to.
  XSetErrorHandler(OnXError);
}

Uint32 DestroyedWindow(const SDL_SysWMmsg& msg) {
  if (msg.subsystem != SDL_SYSWM_X11 || msg.msg.x11.event.type != DestroyNotify) return 0;
  const Window gone = msg.msg.x11.event.xdestroywindow.window;
  std::lock_guard<std::mutex> lock(windowsLock);
  for (const auto& [window, id] : ourWindows) {
    // A window we destroyed ourselves is no longer SDL's when its DestroyNotify is read.
    if (window != gone || SDL_GetWindowFromID(id) == nullptr) continue;
    destroyedWindows.push_back(id);
    return id;
  }
  return 0;
}

void BeforeDestroy(SDL_Window* window) {
  {
    std::lock_guard<std::mutex> lock(windowsLock);
    const Uint32 id = SDL_GetWindowID(window);
    const bool destroyed = std::find(destroyedWindows.begin(), destroyedWindows.end(), id) != destroyedWindows.end();
    if (xDisplay == nullptr || !destroyed) return;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XEvent unmap{};
  unmap.xunmap.type = UnmapNotify;
  unmap.xunmap.display = xDisplay;
  unmap.xunmap.event = info.info.x11.window;
  unmap.xunmap.window = info.info.x11.window;
  XPutBackEvent(xDisplay, &unmap);
}

void ReportHeldBackErrors() {
  std::lock_guard<std::mutex> lock(windowsLock);
  if (destroyedWindows.empty()) {
    for (const std::string& line : heldBack) WriteLine(line);
  }
  heldBack.clear();
}

void MainWindowDestroyed() {
  std::lock_guard<std::mutex> lock(windowsLock);
  mainDestroyed = true;
  mainDestroyedLine = std::string(program_invocation_short_name) + ": the window was destroyed by another program";
}

const char* MainWindowDestroyedLine() {
  std::lock_guard<std::mutex> lock(windowsLock);
  return mainDestroyed ? mainDestroyedLine.c_str() : nullptr;
}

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
