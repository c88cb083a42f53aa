// Backend input waiting for its window's thread, how that thread turns it into messages, and the quiet points
// at which all of it has been handled.
#pragma once

#include <condition_variable>

#include "platform/core/threads/thread_queue.h"

namespace core {

// How far the loops have come, guarded by LayerLock(): input events queued, and taken by a window's thread,
// so far; the loops' quiet points so far, and `taken` at the last one. `quiet` is signalled at each.
struct LoopProgress {
  unsigned long queued = 0;
  unsigned long taken = 0;
  unsigned long quietPoints = 0;
  unsigned long takenAtQuiet = 0;
  std::condition_variable quiet;
};
LoopProgress& Progress();

// Turns the next queued input event of this thread's windows into messages; false when there is none.
bool TranslateNextInput(ThreadQueue& q);
// True when input waits for a window of q's thread; caller holds LayerLock().
bool InputWaitingLocked(const ThreadQueue& q);
// A loop's quiet point: nothing queued, nothing to paint, everything drawn presented; caller holds
// LayerLock(). What a test waits for before it looks at the screen.
void NoteQuietPointLocked();
// Drops every queued event and starts the counts afresh (tests, with no loop running); caller holds LayerLock().
void ForgetInputLocked();

}  // namespace core
