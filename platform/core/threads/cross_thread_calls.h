// Calls handed to another thread's message loop and waited for (a send across threads), and running the calls
// handed to this thread.
#pragma once

#include <functional>
#include <mutex>

#include "platform/core/threads/thread_queue.h"

namespace core {

// Hands fn to q's thread and waits for its result. The caller holds `lock` (on LayerLock()) and has made sure
// that q's thread still answers (its loop has not ended); `about` names the window the call is for. 0 when the
// call is ended unanswered (EndCallsLocked). Returns with the lock held.
LRESULT HandOverLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& q, HWND about, std::function<LRESULT()> fn);
// Runs the calls other threads handed to this thread; any loop of the thread calls it.
void RunPendingCalls();

}  // namespace core
