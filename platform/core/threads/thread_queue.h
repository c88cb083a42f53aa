// Each thread's message queue, with where its keyboard focus and mouse press stand, and the thread rule.
#pragma once

#include <chrono>
#include <deque>

#include "platform/win32.h"

namespace core {

// An input message made from a backend event, with the modifier keys held when it was made.
struct InputMessage {
  MSG msg;
  unsigned mods;
};

struct ThreadQueue {
  // Guarded by LayerLock().
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  bool loopEnded = false;  // GetMessageA returned 0 (or the thread ended) and has not been called since

  // The queue's own thread only.
  std::deque<InputMessage> inputMessages;
  HWND focus = nullptr;
  HWND capture = nullptr;  // the window that had the mouse press and gets the moves and the release
  unsigned keyMods = 0;    // modifiers of the input message retrieved last
  std::chrono::steady_clock::time_point nextPresent{};
};

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
// The calling thread's queue if it has one, else null; never makes one.
ThreadQueue* CurrentQueueIfAny();

// Forgets every queue (tests); a thread's queue made before is stale from now on. Caller holds LayerLock().
void ForgetQueuesLocked();
// True when the calling thread created hWnd.
bool OnWindowThread(HWND hWnd);
// A call that only a window's own thread may make was made on another: a fault in the caller. Debug builds
// write one line naming the call and abort, so that a test catches it; release builds let the call refuse.
void ReportWrongThread(const char* call);

}  // namespace core
