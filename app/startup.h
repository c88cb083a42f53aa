// The program: start-up in its fixed order, the message loop, and the wait for the worker at the end.
#pragma once

#include "platform/win32.h"

// Runs the whole program on the calling thread, which becomes the window's thread. Returns the exit code:
// 0 after the window was closed, non-zero when no window could be opened.
int VexloraMain();

// The worker thread, as CreateThread returned it; waited for after the message loop.
extern HANDLE WorkerThread;
