// Waiting for SDL's events, waking that wait from any thread, and turning events into the layer's input.
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/core/backend.h"
#include "platform/core/input.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_wake.h"

namespace {

using namespace sdl_state;

// Guards the wake flag together with its event in SDL's queue and against SDL going down, and serves the
// wait while no window exists (SDL blocks in its own wait only while it has a window to wake it through;
// without one it polls every millisecond).
std::mutex wakeMutex;
std::condition_variable wakeCv;
bool pushAllowed = false;  // under wakeMutex: SDL is up and a wake may push its event

// Under wakeMutex. A failed push (SDL's queue full) leaves nothing pending, so a later wake tries again;
// a full queue makes the wait return anyway.
void PushWakeEvent() {
  SDL_Event ev{};
  ev.type = wakeEventType;
  if (SDL_PushEvent(&ev) != 1) wakePending = false;
}

void Queue(NativeWindow* w, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.key = key;
  ev.mods = mods;
  QueueInput(w->owner, ev);
}

void HandleWindowEvent(NativeWindow* w, const SDL_WindowEvent& we) {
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
      if (w->hasFrame && !w->minimized) SDL_UpdateWindowSurface(w->window);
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
    wakePending = false;
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      if (!windows.empty()) Queue(windows.front(), InputKind::Close);
      break;
    case SDL_WINDOWEVENT:
      if (NativeWindow* w = FindWindow(e.window.windowID)) HandleWindowEvent(w, e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (NativeWindow* w = FindWindow(e.key.windowID)) HandleKey(w, e.key);
      break;
    case SDL_TEXTINPUT:
      if (NativeWindow* w = FindWindow(e.text.windowID)) {
        InputEvent ev;
        ev.kind = InputKind::Text;
        ev.text = e.text.text;
        QueueInput(w->owner, ev);
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      if (NativeWindow* w = FindWindow(e.button.windowID)) {
        Queue(w, e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp, e.button.x, e.button.y,
              0, ModifiersOf(SDL_GetModState()));
      }
      break;
    case SDL_MOUSEMOTION:
      if (NativeWindow* w = FindWindow(e.motion.windowID)) {
        Queue(w, InputKind::MouseMove, e.motion.x, e.motion.y, 0, ModifiersOf(SDL_GetModState()));
      }
      break;
    default:
      break;
  }
}

void WaitWithoutWindows(int timeoutMs) {
  std::unique_lock<std::mutex> lock(wakeMutex);
  auto woken = [] { return wakePending.load(); };
  if (timeoutMs < 0) {
    wakeCv.wait(lock, woken);
  } else {
    wakeCv.wait_for(lock, std::chrono::milliseconds(timeoutMs), woken);
  }
  // The wake's event goes together with its flag, so the flag never says "pending" with no event behind it.
  if (wakePending) {
    if (pushAllowed) SDL_FlushEvent(wakeEventType);
    wakePending = false;
  }
}

}  // namespace

namespace sdl_wake {

void Opened() {
  std::lock_guard<std::mutex> lock(wakeMutex);
  opened = true;
  pushAllowed = true;
  if (wakePending) PushWakeEvent();
}

void Closing() {
  std::lock_guard<std::mutex> lock(wakeMutex);
  pushAllowed = false;
  opened = false;
  wakePending = false;
}

}  // namespace sdl_wake

namespace backend {

void WaitForEvents(int timeoutMs) {
  if (!opened || windows.empty()) {
    WaitWithoutWindows(timeoutMs);
    return;
  }
  SDL_Event e;
  int got;
  if (timeoutMs == 0) {
    got = SDL_PollEvent(&e);
  } else if (timeoutMs < 0) {
    got = SDL_WaitEvent(&e);
  } else {
    got = SDL_WaitEventTimeout(&e, timeoutMs);
  }
  if (!got) return;
  Handle(e);
  while (SDL_PollEvent(&e)) Handle(e);
}

void Wake() {
  if (wakePending) return;  // one wake in SDL's queue is enough
  std::lock_guard<std::mutex> lock(wakeMutex);
  if (wakePending.exchange(true)) return;
  wakeCv.notify_all();
  if (pushAllowed) PushWakeEvent();
}

}  // namespace backend
