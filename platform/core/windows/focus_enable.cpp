// Keyboard focus and the enabled state of windows.
#include <mutex>

#include "platform/core/accessibility.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/send_message.h"
#include "platform/core/windows/window_table.h"

using namespace core;

// Focus belongs to a thread's queue: SetFocus moves it among the calling thread's windows only.
HWND SetFocus(HWND hWnd) {
  ThreadQueue& q = CurrentQueue();
  if (hWnd != nullptr) {
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(hWnd);
    if (w == nullptr || w->destroying || !w->enabled.load()) return nullptr;
    if (w->queue != &q) {
      ReportWrongThread("SetFocus");
      return nullptr;
    }
  }
  HWND old = q.focus;
  if (old == hWnd) return old;
  q.focus = hWnd;
  NoteFocusMoved(old, hWnd);
  if (old != nullptr) CallWindowProcedure(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  if (hWnd != nullptr && q.focus == hWnd) CallWindowProcedure(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND GetFocus() {
  ThreadQueue* q = CurrentQueueIfAny();
  return q != nullptr ? q->focus : nullptr;
}

BOOL EnableWindow(HWND hWnd, BOOL enable) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr) return FALSE;
  if (!OnWindowThread(*w)) {
    return static_cast<BOOL>(CallOnWindowThread(hWnd, [hWnd, enable] { return static_cast<LRESULT>(EnableWindow(hWnd, enable)); }));
  }
  const bool wanted = enable != FALSE;
  const bool wasEnabled = w->enabled.exchange(wanted);
  if (wasEnabled != wanted) {
    // A disabled window takes no input: it loses the keyboard and the mouse.
    ThreadQueue& q = *w->queue;
    if (!wanted && q.focus == hWnd) SetFocus(nullptr);
    // A disabled top-level window also takes the press from whichever of its controls held it.
    if (!wanted && q.capture != nullptr && (q.capture == hWnd || (w->parent == nullptr && TopOf(q.capture) == hWnd))) {
      q.capture = nullptr;
    }
    CallWindowProcedure(hWnd, WM_ENABLE, wanted ? TRUE : FALSE, 0);
    NoteEnabled(*w);
  }
  return wasEnabled ? FALSE : TRUE;
}

BOOL IsWindowEnabled(HWND hWnd) {
  const WindowRef w = LiveWindow(hWnd);
  return w != nullptr && w->enabled.load() ? TRUE : FALSE;
}
