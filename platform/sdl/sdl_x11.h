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

// From now on a lost X connection (the server went away), noticed by Xlib on any thread, ends the program
// with one line and exit code 1 at once. Set before SDL connects, so the start-up is covered too; a
// helper process forked from ours ends quietly.
void WatchForLostDisplay();

// True when the window manager has asked to close one of our windows and SDL has not taken the request
// yet; the request stays queued for SDL. May be called from another thread while the window's thread
// waits for a message box.
bool CloseRequestWaiting();

}  // namespace sdl_x11
