// The X connection under SDL's windows, for waiting on it directly, and the dialog hints SDL does not give.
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

// From now on a lost X connection (the server went away), noticed by Xlib on any thread, ends the program
// with one line and exit code 1 at once. Set before SDL connects, so the start-up is covered too.
void WatchForLostDisplay();

// Marks a window not yet shown as a modal dialog of the window it is transient for: the window manager then
// gives it the keyboard whenever that window is activated, and offers to move and close it, nothing else (no
// minimise or maximise box). Nothing on other drivers.
void MarkDialog(SDL_Window* window);

}  // namespace sdl_x11
