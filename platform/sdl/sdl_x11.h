// The X connection under SDL's windows, for waiting on it directly, and the dialog hints SDL does not give.
#pragma once

#include <SDL.h>

namespace sdl_x11 {

// Remembers the X connection of an SDL window of the x11 driver, and the window as one of ours; false for any
// other driver.
bool Attach(SDL_Window* window);
// Forgets it (SDL is going down).
void Detach();
// The connection's file descriptor, -1 when none is attached.
int ConnectionFd();
// Sends what is buffered; true when Xlib already holds events that SDL has not taken yet.
bool FlushAndCheckQueued();

// From now on a lost X connection (the server went away), noticed by Xlib on any thread, ends the program
// with one line and exit code 1 at once. Set before SDL connects, so the start-up is covered too. Also from
// now on an X error is no longer Xlib's report and exit(1): a request on a window of ours that another
// client destroyed is expected (the window is on its way out) and passes quietly; any other error is one
// line that names the request, and the program goes on.
void WatchForLostDisplay();

// Another client may destroy a window of ours (XDestroyWindow, as `xdotool windowclose` or a window manager
// gone wrong do): the window is gone as if closed. For an SDL_SYSWMEVENT (which Attach turns on): the SDL id
// of a window of ours that another client destroyed, 0 for any other event (a window we destroy ourselves
// is no longer SDL's by the time its DestroyNotify is read).
Uint32 DestroyedWindow(const SDL_SysWMmsg& msg);
// After SDL's events have been handled: the window errors that came with them, unless a window of ours was
// destroyed (SDL's questions to the dead window and its frame then end in such errors).
void ReportHeldBackErrors();
// Before SDL_DestroyWindow. SDL first hides a window it takes for shown and waits for its UnmapNotify; a
// window another client destroyed sends none any more, and SDL, asking the dead window, may well take it for
// shown. Such a window gets one in Xlib's queue, which ends that wait at once (or is dropped later as news of
// a window SDL no longer knows).
void BeforeDestroy(SDL_Window* window);
// The main window was destroyed by another client: the program did not choose to end. The line that says
// so, once the program has shut down; null while that has not happened.
void MainWindowDestroyed();
const char* MainWindowDestroyedLine();

// Marks a window not yet shown as a modal dialog of the window it is transient for: the window manager then
// gives it the keyboard whenever that window is activated, and offers to move and close it, nothing else (no
// minimise or maximise box). Nothing on other drivers.
void MarkDialog(SDL_Window* window);

}  // namespace sdl_x11
