// The X connection under SDL's windows, for waiting on it directly.
#pragma once

#include <SDL.h>

namespace sdl_x11 {

// Remembers the X connection of an SDL window of the x11 driver; false for any other driver.
bool Attach(SDL_Window* window);
// Forgets it (SDL is going down).
void Detach();
// The connection's file descriptor, -1 when none is attached.
int ConnectionFd();
// Sends what is buffered; true when Xlib already holds events that SDL has not taken yet.
bool FlushAndCheckQueued();

}  // namespace sdl_x11
