// SendMessageA: a direct call on the window's thread, a handed-over call from any other thread.
#include "platform/core/windows/send_message.h"

#include <mutex>

#include "platform/core/threads/cross_thread_calls.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/window_table.h"

namespace core {

LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn) {
  std::unique_lock<std::mutex> lock(LayerLock());
  PlatformWindow* w = LiveWindowLocked(hWnd);
  if (w == nullptr) return 0;
  if (w->queue == CurrentQueueIfAny()) {
    lock.unlock();
    return fn();
  }
  // Refused at once: the window is going away, or nobody will ever read its queue again.
  if (w->destroying || w->queue->loopEnded) return 0;
  // A message box on that thread runs a loop of its own, which answers the call as the main loop would.
  return HandOverLocked(lock, *w->queue, hWnd, std::move(fn));
}

}  // namespace core

using namespace core;

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallOnWindowThread(hWnd,
                            [hWnd, msg, wParam, lParam] { return CallWindowProcedure(hWnd, msg, wParam, lParam); });
}
