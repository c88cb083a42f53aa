// Window timers: each belongs to its window's thread; a due one is handed out once as WM_TIMER and then counts
// its period afresh, so a busy thread gets one message for a timer however long it kept it waiting.
#include "platform/core/windows/timers.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <mutex>

#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

using Clock = std::chrono::steady_clock;

DWORD TickCount() {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

auto FindTimer(ThreadQueue& q, HWND hWnd, UINT_PTR id) {
  return std::find_if(q.timers.begin(), q.timers.end(),
                      [hWnd, id](const QueueTimer& t) { return t.window == hWnd && t.id == id; });
}

}  // namespace

bool TakeDueTimer(ThreadQueue& q, MSG* msg) {
  const auto now = Clock::now();
  auto due = q.timers.end();
  for (auto it = q.timers.begin(); it != q.timers.end(); ++it) {
    if (it->due <= now && (due == q.timers.end() || it->due < due->due)) due = it;
  }
  if (due == q.timers.end()) return false;
  due->due = now + std::chrono::milliseconds(due->elapseMs);
  *msg = MSG{};
  msg->hwnd = due->window;
  msg->message = WM_TIMER;
  msg->wParam = due->id;
  msg->lParam = reinterpret_cast<LPARAM>(due->proc);
  msg->time = TickCount();
  return true;
}

int MsUntilNextTimer(const ThreadQueue& q) {
  if (q.timers.empty()) return -1;
  auto next = q.timers.front().due;
  for (const QueueTimer& t : q.timers) next = std::min(next, t.due);
  const auto left = std::chrono::ceil<std::chrono::milliseconds>(next - Clock::now()).count();
  return static_cast<int>(std::clamp<long long>(left, 1, std::numeric_limits<int>::max()));
}

void KillWindowTimers(ThreadQueue& q, HWND hWnd) {
  q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [hWnd](const QueueTimer& t) { return t.window == hWnd; }),
                 q.timers.end());
}

}  // namespace core

using namespace core;

// A timer belongs to its window's thread; another thread cannot set one for it. Setting an existing timer again
// starts its period afresh.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr || !OnWindowThread(*w)) return 0;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (w->destroying) return 0;
  }
  const UINT elapse = std::clamp<UINT>(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  ThreadQueue& q = *w->queue;
  auto it = FindTimer(q, hWnd, id);
  if (it == q.timers.end()) it = q.timers.insert(q.timers.end(), QueueTimer{hWnd, id, 0, nullptr, {}});
  it->elapseMs = elapse;
  it->proc = proc;
  it->due = std::chrono::steady_clock::now() + std::chrono::milliseconds(elapse);
  return id != 0 ? id : 1;
}

BOOL KillTimer(HWND hWnd, UINT_PTR id) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr || !OnWindowThread(*w)) return FALSE;
  ThreadQueue& q = *w->queue;
  auto it = FindTimer(q, hWnd, id);
  if (it == q.timers.end()) return FALSE;
  q.timers.erase(it);
  return TRUE;
}
