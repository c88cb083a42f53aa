// Waking the window's thread out of its wait for native events, from any thread.
#pragma once

namespace sdl_wake {

// After SDL is up: a wake that came before it is handed on to SDL's queue.
void Opened();
// Before SDL goes down: waits for a wake that is pushing an event, and lets no other one start.
void Closing();

}  // namespace sdl_wake
