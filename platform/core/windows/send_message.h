// Calls carried out on a window's own thread: directly there, handed over from any other thread.
#pragma once

#include <functional>

#include "platform/win32.h"

namespace core {

// Runs fn on hWnd's thread and returns its result: at once on that thread, else handed over and waited for.
// 0 at once when the window is gone or being destroyed, or its thread has left its message loop.
LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn);

}  // namespace core
