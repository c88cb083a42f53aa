// What SDL leaves to us on X11, as small hooks over public Xlib calls: a lost connection and X errors as one
// line each, windows of ours that another client destroyed, and the connection the window's thread waits on.
#pragma once

// SDL's events declare SDL_SysWMmsg; its definition brings Xlib, whose macros (Expose, ...) would clash with
// the layer's names in the files that include this one.
#include <SDL.h>

struct SdlWindow;

namespace sdl_x11 {

// From now on a lost X connection (the server went away), noticed by Xlib on any thread, ends the program
// with one line and exit code 1 at once. Set before SDL connects, so the start-up is covered too. Also from
// now on an X error is no longer Xlib's report and exit(1): a request on a window of ours that another
// client destroyed is expected (the window is on its way out) and passes quietly; any other error is one
// line that names the request, and the program goes on.
void WatchForLostDisplay();
// SDL is up: the desktop's scale, and the names of the server's extensions for the error lines.
void Opened();
// Every window is gone: what SDL asked of them while they went is reported as after any events. False when
// SDL must not be shut down, as it would wait for ever on a window another client destroyed (TakeDown).
bool Closing();

// A window of SDL's, made hidden: remembered as ours, with the connection it is on; false when it is not an
// X11 window.
bool Attach(SdlWindow* w);
// For an SDL_SYSWMEVENT: the SDL id of a window of ours that another client destroyed (XDestroyWindow, as
// `xdotool windowclose` or a window manager gone wrong do), 0 for any other event.
Uint32 DestroyedElsewhere(const SDL_SysWMmsg& msg);
// Destroys a window through SDL; one that another client destroyed is left to SDL as it is (see sdl_x11.cpp).
void TakeDown(SdlWindow* w);
// After SDL's events have been handled: the X errors held back until then (those a destroyed window may
// explain).
void AfterEvents();

// The connection's file descriptor, to wait on; -1 before the first window.
int ConnectionFd();
// Sends what is buffered; false when Xlib already holds events that SDL has not taken yet (they would wait
// for the next one on the socket).
bool FlushedAndNothingQueued();

}  // namespace sdl_x11
