// Driving a program's windows from outside, on the X server, as a person would: clicks and keys through the
// XTEST extension, waiting for its windows to come and go, and ending it.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <string>

// The most a window of the program may take to come or go.
constexpr std::chrono::seconds DriveBound{10};

// A top-level window with this name that is mapped, searched through the whole tree; None when there is none.
Window FindMapped(Display* d, Window under, const std::string& name);
// The same, waited for at most DriveBound.
Window WaitForMapped(Display* d, const std::string& name);
// True once w is no longer mapped (or gone), waited for at most DriveBound.
bool WaitGone(Display* d, Window w);

// A click at (x, y) of w.
void Click(Display* d, Window w, int x, int y);
// A key, with `held` held down around it when given; one key at a time, as a person types.
void Key(Display* d, KeySym key, KeySym held = NoSymbol);
// Clicks (x, y) of w until it has the keyboard, as a person would when a window manager still starts up.
bool ClickForKeyboard(Display* d, Window w, int x, int y);

// Starts the program, its pid in *child, and waits for its main window (titled " Vexlora"); None, saying so,
// when it did not appear (the program is then ended).
Window StartWithMainWindow(Display* d, const char* path, pid_t* child);
// Ends the program with SIGTERM: 0 when it ended within 5 s with exit code 0, else 1, saying why.
int EndProgram(pid_t child);
