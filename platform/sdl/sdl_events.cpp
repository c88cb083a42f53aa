// Waiting for SDL's events, waking that wait from any thread, and turning events into the layer's input.
//
// The window's thread blocks in poll() on the display connection (X11 or Wayland) and on an eventfd that
// Wake() writes. SDL's own blocking wait is not used: on X11 it wakes itself by sending a message to one of
// our windows over a second X connection, and when the window is destroyed meanwhile the server answers that
// message with BadWindow, which Xlib's default handler turns into exit(1); on Wayland every wake-up costs a
// round trip to the compositor and leaves an object behind. SDL's wait, woken by one user event, remains
// for a connection we could not reach.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <mutex>

#include "platform/core/host.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_wake.h"
#include "platform/sdl/sdl_wayland.h"
#include "platform/sdl/sdl_x11.h"

namespace {

using namespace sdl_state;

// Readable while a wake is pending. Lives as long as the process: a Wake may come from any thread at any
// time, even after the backend closed.
const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);

// Waiting in SDL (no X connection to wait on). Set on the window's thread, read by any thread's Wake.
std::atomic<bool> sdlWait{false};
// Guards pushing the wake's user event against SDL going down and against a window being destroyed: SDL
// aims its wake-up at a window.
std::mutex pushMutex;
bool pushAllowed = false;

// Under pushMutex. A failed push (SDL's queue full) is harmless: a full queue ends the wait anyway.
void PushWakeEvent() {
  SDL_Event ev{};
  ev.type = wakeEventType;
  SDL_PushEvent(&ev);
}

// The wake's bytes are consumed before its flag is cleared, so a Wake that comes later always leaves new ones.
void ClearWake() {
  std::uint64_t count;
  while (read(wakeFd, &count, sizeof count) == static_cast<ssize_t>(sizeof count)) {
  }
  wakePending = false;
}

void Queue(NativeWindow* w, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0) {
  host::QueueInput(w->owner, host::MakeInput(kind, x, y, key, mods));
}

void HandleWindowEvent(NativeWindow* w, const SDL_WindowEvent& we) {
  // On Wayland a focus or state change comes with a configure that SDL and the decorations answer on the
  // surface; it takes effect with a commit.
  if (we.event != SDL_WINDOWEVENT_CLOSE) sdl_wayland::CommitPending(w);
  switch (we.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Queue(w, InputKind::Close);
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
      if (!w->minimized) {
        w->minimized = true;
        Queue(w, InputKind::Minimize);
      }
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      if (w->minimized) {
        w->minimized = false;
        Queue(w, InputKind::Restore);
      }
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // The window surface still holds the last frame: show it again at once, then let the core repaint.
      // (On Wayland the compositor keeps the last buffer itself.)
      if (w->hasFrame && !w->minimized && w->wayland == nullptr) SDL_UpdateWindowSurface(w->window);
      Queue(w, InputKind::Expose);
      break;
    default:
      break;
  }
}

void HandleKey(NativeWindow* w, const SDL_KeyboardEvent& ke) {
  const WPARAM vk = VirtualKeyOf(ke.keysym);
  if (vk == 0) return;
  const unsigned mods = ModifiersOf(ke.keysym.mod);
  // Without a window manager nobody else turns Alt+F4 into closing the window.
  if (vk == VK_F4 && (mods & ModAlt)) {
    if (ke.type == SDL_KEYDOWN && ke.repeat == 0) Queue(w, InputKind::Close);
    return;
  }
  Queue(w, ke.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, 0, 0, vk, mods);
}

void Handle(const SDL_Event& e) {
  if (e.type == wakeEventType) {
    ClearWake();
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      // SDL's way of saying that the compositor went away: not a close the user asked for.
      if (sdl_wayland::Lost()) sdl_display_link::EndForLostDisplay();
      if (!windows.empty()) Queue(windows.front(), InputKind::Close);
      break;
    case SDL_WINDOWEVENT:
      if (NativeWindow* w = FindWindow(e.window.windowID)) HandleWindowEvent(w, e.window);
      break;
    case SDL_SYSWMEVENT: {
      // Destroyed by another client: gone as if closed, and the core takes it down in the usual order. A
      // message box answers as to its close box; the main window's end is not one the program chose.
      const Uint32 gone = sdl_x11::DestroyedWindow(*e.syswm.msg);
      if (NativeWindow* w = gone != 0 ? FindWindow(gone) : nullptr) {
        if (!w->dialog) sdl_x11::MainWindowDestroyed();
        Queue(w, InputKind::Close);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (NativeWindow* w = FindWindow(e.key.windowID)) HandleKey(w, e.key);
      break;
    case SDL_TEXTINPUT:
      if (NativeWindow* w = FindWindow(e.text.windowID)) {
        host::QueueInput(w->owner, host::MakeInput(InputKind::Text, 0, 0, 0, 0, e.text.text));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      if (NativeWindow* w = FindWindow(e.button.windowID)) {
        Queue(w, e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp, Unscaled(e.button.x),
              Unscaled(e.button.y), 0, ModifiersOf(SDL_GetModState()));
      }
      break;
    case SDL_MOUSEMOTION:
      if (NativeWindow* w = FindWindow(e.motion.windowID)) {
        Queue(w, InputKind::MouseMove, Unscaled(e.motion.x), Unscaled(e.motion.y), 0,
              ModifiersOf(SDL_GetModState()));
      }
      break;
    default:
      break;
  }
}

// Hands every event SDL has to the core; true when there was one.
bool DrainSdl() {
  if (!opened) return false;
  SDL_Event e;
  bool any = false;
  while (SDL_PollEvent(&e)) {
    Handle(e);
    any = true;
  }
  sdl_x11::ReportHeldBackErrors();
  return any;
}

// SDL repeats a held key itself on Wayland, in its event pump: while one is down the wait must come back.
constexpr int KeyRepeatLookMs = 10;

bool AnyKeyDown() {
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (int i = 0; i < count; ++i) {
    if (state[i]) return true;
  }
  return false;
}

// Blocks in poll() on the wake and, when there is one, the display connection.
void WaitOnDescriptors(int timeoutMs) {
  bool any = DrainSdl();
  if (wakePending) {
    ClearWake();
    any = true;
  }
  if (any || timeoutMs == 0) return;
  if (sdl_x11::FlushAndCheckQueued() || !sdl_wayland::PrepareRead()) {
    DrainSdl();
    return;
  }
  const int waylandFd = sdl_wayland::ConnectionFd();
  if (waylandFd >= 0 && AnyKeyDown()) {
    timeoutMs = timeoutMs < 0 ? KeyRepeatLookMs : std::min(timeoutMs, KeyRepeatLookMs);
  }
  pollfd fds[2] = {{wakeFd, POLLIN, 0}, {waylandFd >= 0 ? waylandFd : sdl_x11::ConnectionFd(), POLLIN, 0}};
  const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  while (poll(fds, count, timeoutMs < 0 ? -1 : timeoutMs) < 0 && errno == EINTR) {
  }
  const bool connection = count == 2 && fds[1].revents != 0;
  sdl_wayland::FinishRead(connection);
  if (fds[0].revents != 0) ClearWake();
  // A wake alone returns at once; a look for key repeats needs the pump.
  if (connection || (waylandFd >= 0 && fds[0].revents == 0)) DrainSdl();
}

// Blocks in SDL's own wait, which a pushed user event ends.
void WaitInSdl(int timeoutMs) {
  SDL_Event e;
  const int got = timeoutMs < 0 ? SDL_WaitEvent(&e) : SDL_WaitEventTimeout(&e, timeoutMs);
  if (!got) return;
  Handle(e);
  DrainSdl();
}

}  // namespace

namespace sdl_wake {

void Opened(bool waitInSdl) {
  std::lock_guard<std::mutex> lock(pushMutex);
  opened = true;
  pushAllowed = true;
  sdlWait = waitInSdl;
  if (waitInSdl && wakePending) PushWakeEvent();  // a wake from before SDL was up
}

void WaitInSdlFromNowOn() {
  std::lock_guard<std::mutex> lock(pushMutex);
  if (sdlWait) return;
  sdlWait = true;
  if (pushAllowed && wakePending) PushWakeEvent();
}

void Closing() {
  std::lock_guard<std::mutex> lock(pushMutex);
  pushAllowed = false;
  opened = false;
  sdlWait = false;
}

void DestroyWindow(SDL_Window* window) {
  sdl_x11::BeforeDestroy(window);
  if (!sdlWait) {
    SDL_DestroyWindow(window);  // no other thread calls into SDL
    return;
  }
  std::lock_guard<std::mutex> lock(pushMutex);
  SDL_DestroyWindow(window);
}

void WaitForEvents(int timeoutMs) {
  if (sdlWait && opened && !windows.empty() && timeoutMs != 0) {
    WaitInSdl(timeoutMs);
  } else {
    WaitOnDescriptors(timeoutMs);
  }
}

void Wake() {
  if (wakePending.exchange(true)) return;  // one pending wake is enough
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t written = write(wakeFd, &one, sizeof one);
  if (sdlWait) {
    std::lock_guard<std::mutex> lock(pushMutex);
    if (pushAllowed && sdlWait) PushWakeEvent();
  }
}

}  // namespace sdl_wake
