// The window's thread waiting for SDL's events, and turning those events into the layer's input.
//
// The window's thread blocks in the desktop backends' one wait (platform/linux/event_wait.h) on the X
// connection, the wake and whatever else waits with it, and SDL then takes what arrived. SDL_WaitEvent is not
// used: it could not wait on the other sources, and SDL 2.26 wakes it from another thread with a message to
// one of our windows over a second X connection, which the server refuses once that window is gone.
#include "platform/sdl/sdl_events.h"

#include "platform/core/host.h"
#include "platform/linux/event_wait.h"
#include "platform/sdl/sdl_access.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_keys.h"
#include "platform/sdl/sdl_x11.h"

using core::InputKind;

namespace {

void Queue(SdlWindow* w, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0) {
  host::QueueInput(w->owner, host::MakeInput(kind, x, y, key, mods));
}

void HandleWindowEvent(SdlWindow* w, const SDL_WindowEvent& we) {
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
      // The window surface still holds the last frame: it is shown again at once, before the core repaints.
      if (w->hasFrame) SDL_UpdateWindowSurface(w->window);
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

void HandleKey(SdlWindow* w, const SDL_KeyboardEvent& ke) {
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
      if (!sdlBackend.windows.empty()) Queue(sdlBackend.windows.front(), InputKind::Close);
      break;
    case SDL_WINDOWEVENT:
      if (SdlWindow* w = sdlBackend.FindWindow(e.window.windowID)) HandleWindowEvent(w, e.window);
      break;
    case SDL_SYSWMEVENT: {
      // Destroyed by another client: gone as if closed, and the core takes it down in the usual order. A
      // message box answers as to its close box; the main window's end is not one the program chose.
      const Uint32 gone = sdl_x11::DestroyedElsewhere(*e.syswm.msg);
      if (SdlWindow* w = gone != 0 ? sdlBackend.FindWindow(gone) : nullptr) {
        if (!w->dialog) sdlBackend.mainDestroyedElsewhere = true;
        Queue(w, InputKind::Close);
      }
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (SdlWindow* w = sdlBackend.FindWindow(e.key.windowID)) HandleKey(w, e.key);
      break;
    case SDL_TEXTINPUT:
      if (sdl_access::TextOfTakenKey()) break;
      if (SdlWindow* w = sdlBackend.FindWindow(e.text.windowID)) {
        host::QueueInput(w->owner, host::MakeInput(InputKind::Text, 0, 0, 0, 0, e.text.text));
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.button != SDL_BUTTON_LEFT) break;
      if (SdlWindow* w = sdlBackend.FindWindow(e.button.windowID)) {
        Queue(w, e.type == SDL_MOUSEBUTTONDOWN ? InputKind::MouseDown : InputKind::MouseUp,
              e.button.x, e.button.y, 0, ModifiersOf(SDL_GetModState()));
      }
      break;
    case SDL_MOUSEMOTION:
      if (SdlWindow* w = sdlBackend.FindWindow(e.motion.windowID)) {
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
  sdl_x11::AfterEvents();
  return any;
}

}  // namespace

namespace sdl_events {

// Before the first window there is no connection to wait on: only a wake or the timeout ends the wait.
void WaitForEvents(int timeoutMs) {
  bool any = DrainSdl();
  if (event_wait::TakeWake()) any = true;
  if (any || timeoutMs == 0) {
    event_wait::ServeSources();  // what waits with the display is served also when the wait is skipped
    return;
  }
  if (sdlBackend.opened && !sdl_x11::FlushedAndNothingQueued()) {
    DrainSdl();
    return;
  }
  const int connection = sdlBackend.opened ? sdl_x11::ConnectionFd() : -1;
  if (event_wait::Wait(connection, POLLIN, timeoutMs).connection != 0) DrainSdl();
}

}  // namespace sdl_events
