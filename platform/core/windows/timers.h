// Window timers (SetTimer, KillTimer): due timers become WM_TIMER messages when the thread's queue has nothing
// else to give.
#pragma once

#include "platform/core/threads/thread_queue.h"

namespace core {

// The next due timer of q's thread as a WM_TIMER message, and its next time set; false when none is due.
// Window's thread only.
bool TakeDueTimer(ThreadQueue& q, MSG* msg);
// Milliseconds until the thread's next timer is due (at least 1), or -1 when it has none.
int MsUntilNextTimer(const ThreadQueue& q);
// Drops the timers of a window that is being destroyed; its own thread only.
void KillWindowTimers(ThreadQueue& q, HWND hWnd);

}  // namespace core
