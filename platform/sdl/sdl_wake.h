// The window's thread waiting for native events, and waking it out of that wait from any thread.
#pragma once

#include <SDL.h>

namespace sdl_wake {

// After SDL is up. waitInSdl: the window's thread waits in SDL's own wait, which a pushed user event ends
// (no display connection of ours to wait on); a wake that came before is handed on.
void Opened(bool waitInSdl);
// The display connection could not be reached after all: wait in SDL from now on.
void WaitInSdlFromNowOn();
// Before SDL goes down: waits for a wake that is pushing an event, and lets no other one start.
void Closing();
// Destroys a window while no other thread is inside SDL pushing a wake (SDL aims its wake-up at a window).
void DestroyWindow(SDL_Window* window);

// The backend's waitForEvents and wake (see platform/core/backend.h).
void WaitForEvents(int timeoutMs);
void Wake();

}  // namespace sdl_wake
