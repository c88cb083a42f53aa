// What SDL leaves to us on X11: the lost connection, X errors as one line each, windows of ours that another
// client destroyed, and the connection the window's thread waits on.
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
// Windows another client destroyed, left to SDL (TakeDown): still ours for the errors SDL's requests on them
// earn, no longer for DestroyNotify.
std::vector<Window> keptByDestroy;

bool Ours(XID resource) {
  std::lock_guard<std::mutex> lock(windowsLock);
  return std::any_of(ourWindows.begin(), ourWindows.end(), [resource](const auto& w) { return w.first == resource; }) ||
         std::find(keptByDestroy.begin(), keptByDestroy.end(), resource) != keptByDestroy.end();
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
  // A window error that names no window of ours may still come of one that another client destroyed: SDL 2.26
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

void WatchForLostDisplay() {
  XSetIOErrorHandler(OnLostDisplay);
  // SDL keeps this one as the handler its own hands errors on to.
  XSetErrorHandler(OnXError);
}

// SDL keeps its connection to itself until a window exists; what the server says to every client comes with a
// short one of our own. The desktop's scale: a Wayland compositor enlarges a window that does not say it
// handles scaling itself, on X11 we do it.
void Opened() {
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return;
  host::SetDesktopScale(sdl_x11_desktop::ScaleFromResources(XResourceManagerString(display)));
  sdl_x11_request::LearnExtensions(display);
  XCloseDisplay(display);
}

bool Closing() {
  AfterEvents();
  xDisplay = nullptr;
  std::lock_guard<std::mutex> lock(windowsLock);
  return keptByDestroy.empty();
}

bool Attach(SdlWindow* w) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(w->window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  {
    std::lock_guard<std::mutex> lock(windowsLock);
    ourWindows.emplace_back(info.info.x11.window, w->id);
  }
  // Every X event also comes as an SDL_SYSWMEVENT: SDL 2.26 itself takes no notice of a DestroyNotify.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  if (xDisplay == nullptr) xDisplay = info.info.x11.display;
  return xDisplay != nullptr;
}

// A window we destroy ourselves is no longer ours by the time its DestroyNotify is read (TakeDown forgets
// it): only one still ours was destroyed by another client.
Uint32 DestroyedElsewhere(const SDL_SysWMmsg& msg) {
  if (msg.subsystem != SDL_SYSWM_X11 || msg.msg.x11.event.type != DestroyNotify) return 0;
  const Window gone = msg.msg.x11.event.xdestroywindow.window;
  std::lock_guard<std::mutex> lock(windowsLock);
  for (const auto& [window, id] : ourWindows) {
    if (window != gone) continue;
    destroyedWindows.push_back(id);
    return id;
  }
  return 0;
}

// SDL 2.26 keeps a window that another client destroyed for shown (the UnmapNotify the server sent before the
// DestroyNotify leaves its shown flag set), and SDL_DestroyWindow would first hide it and wait for an
// UnmapNotify that never comes: the wait that libsdl-org/SDL#15977 describes, entered because SDL asks the
// dead window whether it is mapped and reads an answer it never got. Such a window is left to SDL as it is,
// its record kept until the process ends; SDL_Quit, which would destroy it the same way, is then left out
// (Closing). Any request SDL still makes of it passes quietly, as the window stays one of ours.
void TakeDown(SdlWindow* w) {
  std::unique_lock<std::mutex> lock(windowsLock);
  const auto ours = std::find_if(ourWindows.begin(), ourWindows.end(), [w](const auto& o) { return o.second == w->id; });
  const auto destroyed = std::find(destroyedWindows.begin(), destroyedWindows.end(), w->id);
  if (destroyed != destroyedWindows.end()) {
    destroyedWindows.erase(destroyed);
    takenDownSinceReport = true;
    if (ours != ourWindows.end()) {
      keptByDestroy.push_back(ours->first);
      ourWindows.erase(ours);
    }
    lock.unlock();
    // The errors SDL's questions to the dead window and its frame earn come now, while they are explained;
    // after them, the errors of other windows are reported again.
    if (xDisplay != nullptr) XSync(xDisplay, False);
    return;
  }
  lock.unlock();
  SDL_DestroyWindow(w->window);
  lock.lock();
  // Its DestroyNotify, read later, is no news of another client's.
  std::erase_if(ourWindows, [w](const auto& o) { return o.second == w->id; });
}

// The window errors that came with the events just handled, unless a window of ours that another client
// destroyed is still about or was taken down since (SDL's questions to the dead window and its frame then end
// in such errors).
void AfterEvents() {
  std::lock_guard<std::mutex> lock(windowsLock);
  if (destroyedWindows.empty() && !takenDownSinceReport) {
    for (const std::string& line : heldBack) WriteLine(line);
  }
  heldBack.clear();
  takenDownSinceReport = false;
}

int ConnectionFd() { return xDisplay != nullptr ? ConnectionNumber(xDisplay) : -1; }

bool FlushedAndNothingQueued() {
  if (xDisplay == nullptr) return true;
  XFlush(xDisplay);
  return XEventsQueued(xDisplay, QueuedAlready) == 0;
}

}  // namespace sdl_x11
