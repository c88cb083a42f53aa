// What a backend may ask of the window layer: the one way calls go from a backend into the core. (The core
// calls its backend through the table in backend.h.)
#pragma once

#include <string>

#include "platform/core/input.h"
#include "platform/win32.h"

namespace host {

// One input event; what its kind does not use stays 0 or empty.
core::InputEvent MakeInput(core::InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0, std::string text = {});
// Queues an input event for a top-level window (the `owner` its native window was made for); any thread;
// wakes the window's thread. A close box, Alt+F4 or the desktop's close all arrive as InputKind::Close.
void QueueInput(HWND topLevel, const core::InputEvent& ev);

// The whole factor by which the desktop enlarges a program that knows nothing of scaling (1 until said); a
// backend that has one says it in its open. Sizes, places and mouse positions then cross the backend's table
// in the screen's pixels, and the core enlarges the pictures it presents (platform/core/windows/desktop_scale.h).
void SetDesktopScale(int factor);

// Writes `line` and a newline to stderr and ends the process with `code` at once, without exit handlers or
// destructors, which might wait on other threads or on a display that is gone. Any thread, also a library's
// error callback; when two threads call it, only the first one's line is written.
[[noreturn]] void EndProcessNow(const char* line, int code);

}  // namespace host
