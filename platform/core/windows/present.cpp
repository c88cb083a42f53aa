// Presenting: a changed picture wakes its window's thread once, which shows it at most once per display refresh.
#include "platform/core/windows/present.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/core/active_backend.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/desktop_scale.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

using Clock = std::chrono::steady_clock;

// The display refreshes about 60 times a second; presenting more often would show nothing more.
constexpr auto PresentInterval = std::chrono::microseconds(16667);

}  // namespace

bool MarkChanged(PlatformWindow& top) {
  if (top.dirty.exchange(true)) return false;
  // Stored after the flag: a present that reads the time of an earlier change only comes a refresh early.
  top.changedAtNs.store(
      std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count(),
      std::memory_order_relaxed);
  return true;
}

void MarkSurfaceChanged(PlatformWindow& top) {
  // Only the change from shown to changed needs a wake: while the flag is up, the window's thread has a
  // present pending and shows the latest pixels by itself. A worker drawing tens of thousands of times a
  // second thus costs the window's thread one wake per present, not one per drawing.
  if (!MarkChanged(top)) return;
  // The window's own thread looks at the flag before it next waits; any other thread must wake it.
  if (!OnWindowThread(top)) ChosenBackend().wake();
}

void WindowSurfaceChanged(PlatformWindow* top) {
  if (top != nullptr) MarkSurfaceChanged(*top);
}

// While the queue still holds work (`queueIdle` false), a change younger than one refresh is left for the
// messages behind it, which usually finish the picture it belongs to: a repaint after a rebuild is then shown
// whole, not half now and whole a refresh later. A window's very first picture is shown at once, so that it
// is never blank while its thread is busy.
int PresentChanged(ThreadQueue& q, bool queueIdle) {
  std::vector<WindowRef> shown;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    for (const auto& [number, w] : WindowsLocked()) {
      if (w->parent == nullptr && w->queue == &q && w->native != nullptr && !w->minimized && w->dirty.load()) {
        shown.push_back(w);
      }
    }
  }
  int wait = -1;
  for (const WindowRef& w : shown) {
    const auto now = Clock::now();
    if (!queueIdle && w->everPresented &&
        now.time_since_epoch() - std::chrono::nanoseconds(w->changedAtNs.load(std::memory_order_relaxed)) <
            PresentInterval) {
      continue;
    }
    if (now < q.nextPresent) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(q.nextPresent - now).count();
      wait = static_cast<int>(std::max<long long>(left, 1));
      continue;
    }
    {
      // Cleared under the guard: a drawing finished after this copy marks the picture changed again.
      std::lock_guard<std::mutex> guard(w->guard);
      w->dirty.store(false);
      desktop_scale::Present(w->native, w->client);
    }
    w->everPresented = true;
    q.nextPresent = now + PresentInterval;
  }
  return wait;
}

}  // namespace core
