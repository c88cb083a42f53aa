// Calls handed to a window's thread by other threads (SendMessageA across threads), and their cancelling.
#pragma once

#include <functional>

#include "platform/core/threads/thread_queue.h"

namespace core {

// Runs fn on hWnd's thread and returns its result: at once on that thread, else handed over and waited for.
// 0 at once when the window is gone or being destroyed, or its thread has left its message loop.
LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn);
// Ends every call waiting for the windows that `refuse` picks, with result 0; caller holds LayerLock().
void CancelCallsLocked(const std::function<bool(HWND)>& refuse);
// Runs the calls other threads handed to this thread's windows; window's thread only.
void RunPendingCalls();
// True when a call waits for a window of q's thread; caller holds LayerLock().
bool CallsWaitingLocked(const ThreadQueue& q);

}  // namespace core
