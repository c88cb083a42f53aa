// The layer's one lock and the tables it guards: every window and every thread queue, and finding a live window.
#pragma once

#include <memory>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/window_record.h"

namespace core {

struct LayerState {
  std::mutex lock;
  // Every window ever made stays allocated, so a stale handle held by another thread is never dangling.
  std::vector<std::unique_ptr<PlatformWindow>> windows;
  std::unordered_set<const PlatformWindow*> known;
  std::vector<std::unique_ptr<ThreadQueue>> queues;
};

LayerState& Layer();
std::mutex& LayerLock();

// A window that exists and is not destroyed; the caller holds LayerLock().
PlatformWindow* LiveWindowLocked(HWND hWnd);
// The same, taking the lock itself.
PlatformWindow* LiveWindow(HWND hWnd);

// Calls a window's procedure directly on the calling thread; 0 for a window that no longer exists.
LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace core
