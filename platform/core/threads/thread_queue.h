// Each thread's message queue: what is posted and sent to it, where its keyboard focus and mouse press stand,
// its timers; and the thread rule.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "platform/win32.h"

namespace core {

// An input message made from a backend event, with the modifier keys held when it was made.
struct InputMessage {
  MSG msg;
  unsigned mods;
};

// A call another thread handed to this thread's loop, and its answer. `about` only names the window the call
// is for, so that the call can be refused when that window goes.
struct PendingCall {
  HWND about = nullptr;
  std::function<LRESULT()> fn;
  bool done = false;
  LRESULT result = 0;
};

// A timer of one of the thread's windows (SetTimer): when it is next due, and what it calls.
struct QueueTimer {
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT elapseMs = 0;
  TIMERPROC proc = nullptr;
  std::chrono::steady_clock::time_point due{};
};

struct ThreadQueue {
  // Guarded by LayerLock().
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  bool loopEnded = false;  // GetMessageA returned 0 (or the thread ended) and has not been called since
  std::deque<std::shared_ptr<PendingCall>> calls;  // waiting for this thread, oldest first

  // The queue's own thread only.
  std::deque<InputMessage> inputMessages;
  HWND focus = nullptr;
  HWND capture = nullptr;  // the window that had the mouse press and gets the moves and the release
  unsigned keyMods = 0;    // modifiers of the input message retrieved last
  std::chrono::steady_clock::time_point nextPresent{};
  std::vector<QueueTimer> timers;
};

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
// The calling thread's queue if it has one, else null; never makes one.
ThreadQueue* CurrentQueueIfAny();

// Ends the calls waiting in q that `refuse` picks (by the window they are for), each with result 0, and wakes
// their senders; caller holds LayerLock().
void EndCallsLocked(ThreadQueue& q, const std::function<bool(HWND)>& refuse);
// Signalled whenever a handed-over call has its answer; waited on with LayerLock().
std::condition_variable& CallAnswered();

// Ends every queue's calls and forgets every queue (tests); a thread's queue made before is stale from now on.
// Caller holds LayerLock().
void ForgetQueuesLocked();
// A call that only a window's own thread may make was made on another: a fault in the caller. Debug builds
// write one line naming the call and abort, so that a test catches it; release builds let the call refuse.
void ReportWrongThread(const char* call);

}  // namespace core
