// Presenting: marking a top-level window's picture as changed, and showing it at the display's pace.
#pragma once

#include "platform/core/threads/thread_queue.h"

namespace core {

struct PlatformWindow;

// Marks a top-level window's picture as changed and wakes its thread to present it.
void MarkSurfaceChanged(PlatformWindow& top);
// The same for a window context's drawing, which holds the top-level window whose picture it drew into.
void WindowSurfaceChanged(PlatformWindow* top);
// Marks a top-level picture changed and notes when, without waking its thread; true when it was shown until now.
bool MarkChanged(PlatformWindow& top);
// Shows each changed top-level picture of q's thread, at most once per display refresh; milliseconds until a
// change still waiting may be shown, or -1 when nothing waits. Window's thread only.
int PresentChanged(ThreadQueue& q, bool queueIdle);

}  // namespace core
