// Waking the window's thread out of its wait, from any thread: an eventfd the wait polls besides the display
// connection.
#pragma once

namespace sdl_wake {

// The backend's wake (see platform/core/backend.h): coalesced, never blocks, any thread at any time, also
// before the backend opens and after it closes.
void Wake();
// The descriptor that is readable while a wake is pending.
int Fd();
// Consumes a pending wake; true when there was one. Window's thread.
bool Take();
// Consumes a wake the descriptor showed. Window's thread.
void Clear();

}  // namespace sdl_wake
