// The window's thread waiting for SDL's events, and turning those events into the layer's input.
//
// The window's thread blocks in poll() on the display connection and on the wake's eventfd (sdl_wake.h);
// the window system's function set says how to read its connection (sdl_window_system.h).
#include "platform/sdl/sdl_events.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/atk/atk_access.h"
#include "platform/core/host.h"
#include "platform/sdl/sdl_access.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_wake.h"
#include "platform/sdl/sdl_window_system.h"

using core::InputKind;
using core::NativeWindow;

namespace {

void Queue(NativeWindow* w, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0) {
  host::QueueInput(w->owner, host::MakeInput(kind, x, y, key, mods));
}

void HandleWindowEvent(NativeWindow* w, const SDL_WindowEvent& we) {
  if (we.event != SDL_WINDOWEVENT_CLOSE) sdlBackend.system->commitAfterConfigure(w);
  switch (we.event) {
    case SDL_WINDOWEVENT_CLOSE:
      Queue(w, InputKind::Close);
      break;
    // The state the window manager set, each time SDL hears of it (the core makes a command of a change).
    case SDL_WINDOWEVENT_MINIMIZED:
      Queue(w, InputKind::Minimize);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      Queue(w, InputKind::Restore);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      sdlBackend.system->exposed(w);
      Queue(w, InputKind::Expose);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      Queue(w, InputKind::Activate);
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      Queue(w, InputKind::Deactivate);
      break;
    default:
      break;
  }
}

void HandleKey(NativeWindow* w, const SDL_KeyboardEvent& ke) {
  // Assistive technology hears every key first, also those the layer has no use for (Orca's Insert).
  if (sdl_access::KeyTaken(ke)) return;
  const WPARAM vk = VirtualKeyOf(ke.keysym);
  if (vk == 0) return;
  const unsigned mods = ModifiersOf(ke.keysym.mod);
  // Alt+F4 too: without a window manager the core's DefWindowProcA makes a close of it.
  Queue(w, ke.type == SDL_KEYDOWN ? InputKind::KeyDown : InputKind::KeyUp, 0, 0, vk, mods);
}

void Handle(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      // SDL's way of saying that the compositor went away: not a close the user asked for.
      if (sdlBackend.system->lost()) sdl_display_link::EndForLostDisplay();
      if (!sdlBackend.windows.empty()) Queue(sdlBackend.windows.front(), InputKind::Close);
      break;
    case SDL_WINDOWEVENT:
      if (NativeWindow* w = sdlBackend.FindWindow(e.window.windowID)) HandleWindowEvent(w, e.window);
      break;
    case SDL_SYSWMEVENT: {
      // Destroyed by another client: gone as if closed, and the core takes it down in the usual order. A
      // message box answers as to its close box; the main window's end is not one the program chose.
      const Uint32 gone = sdlBackend.system->destroyedElsewhere(*e.syswm.msg);
      if (NativeWindow* w = gone != 0 ? sdlBackend.FindWindow(gone) : nullptr) {
        if (!w->dialog) sdlBackend.mainDestroyedElsewhere = true;
        Queue(w, InputKind::Close);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (NativeWindow* w = sdlBackend.FindWindow(e.key.windowID)) HandleKey(w, e.key);
      break;
    case SDL_TEXTINPUT:
      if (sdl_access::TextOfTakenKey()) break;
      if (NativeWindow* w = sdlBackend.FindWindow(e.text.windowID)) {
        host::QueueInput(w->owner, host::MakeInput(InputKind::Text, 0, 0, 0, 0, e.text.text));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      if (NativeWindow* w = sdlBackend.FindWindow(e.button.windowID)) {
        Queue(w, e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
              e.button.x, e.button.y, 0, ModifiersOf(SDL_GetModState()));
      }
      break;
    case SDL_MOUSEMOTION:
      if (NativeWindow* w = sdlBackend.FindWindow(e.motion.windowID)) {
        Queue(w, InputKind::MouseMove, e.motion.x, e.motion.y, 0, ModifiersOf(SDL_GetModState()));
      }
      break;
    default:
      break;
  }
}

// Hands every event SDL has to the core; true when there was one.
bool DrainSdl() {
  if (!sdlBackend.opened) return false;
  SDL_Event e;
  bool any = false;
  while (SDL_PollEvent(&e)) {
    Handle(e);
    any = true;
  }
  sdlBackend.system->afterEvents();
  return any;
}

}  // namespace

namespace sdl_events {

// Before the backend opens there is no connection: only a wake or the timeout ends the wait.
void WaitForEvents(int timeoutMs) {
  bool any = DrainSdl();
  if (sdl_wake::Take()) any = true;
  if (any || timeoutMs == 0) {
    atk_access::ServeReady();
    return;
  }
  const WindowSystem* system = sdlBackend.opened ? sdlBackend.system : nullptr;
  if (system != nullptr && !system->prepareRead()) {
    DrainSdl();
    return;
  }
  const int connection = system != nullptr ? system->connectionFd() : -1;
  const int pumpWithin = system != nullptr ? system->pumpWithin() : -1;
  if (pumpWithin >= 0) timeoutMs = timeoutMs < 0 ? pumpWithin : std::min(timeoutMs, pumpWithin);
  // The wake, the connection (poll() passes over it while there is none) and the accessibility bridge's.
  static std::vector<pollfd> fds;
  fds.assign({{sdl_wake::Fd(), POLLIN, 0}, {connection, POLLIN, 0}});
  timeoutMs = atk_access::BeforeWait(&fds, timeoutMs);
  while (poll(fds.data(), fds.size(), timeoutMs < 0 ? -1 : timeoutMs) < 0 && errno == EINTR) {
  }
  const bool readable = fds[1].revents != 0;
  if (system != nullptr) system->finishRead(readable);
  atk_access::AfterWait(fds.data() + 2, fds.size() - 2);
  if (fds[0].revents != 0) sdl_wake::Clear();
  // A wake alone returns at once; a look for SDL's own work needs the pump.
  if (readable || (system != nullptr && system->pumpAfterEveryWait && fds[0].revents == 0)) DrainSdl();
}

}  // namespace sdl_events
