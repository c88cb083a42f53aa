// The program: start-up in its fixed order, the message loop, and the wait for the worker at the end.
#pragma once

#include "platform/win32.h"

// Runs the whole program on the calling thread, which becomes the window's thread. Returns the exit code:
// 0 after the window was closed; 1, with a line on stderr, when the main window or the worker could not be
// made. A worker that has not ended WorkerEndLimitMs after the window closed ends the process with 1.
int VexloraMain();

// The worker thread, as CreateThread returned it; waited for after the message loop.
extern HANDLE WorkerThread;

// How long the end of the program waits for the worker: 10 s, far beyond its one batch; tests shorten it.
extern DWORD WorkerEndLimitMs;
