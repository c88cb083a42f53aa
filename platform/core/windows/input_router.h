// Backend input waiting for its window's thread, how that thread turns it into messages, and the quiet points
// at which all of it has been handled.
#pragma once

#include "platform/core/threads/thread_queue.h"

namespace core {

// Turns the next queued input event of this thread's windows into messages; false when there is none.
bool TranslateNextInput(ThreadQueue& q);
// True when input waits for a window of q's thread; caller holds LayerLock().
bool InputWaitingLocked(const ThreadQueue& q);
// A loop's quiet point: nothing queued, nothing to paint, everything drawn presented; caller holds
// LayerLock(). test_host::WaitLoopQuiet waits for one.
void NoteQuietPointLocked();
// Drops every queued event and starts the counts afresh; caller holds LayerLock().
void ForgetInputLocked();

}  // namespace core
