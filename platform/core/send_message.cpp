// SendMessageA: a direct call on the window's thread, a handed-over call from any other thread.
#include <algorithm>
#include <memory>
#include <mutex>

#include "platform/core/backend.h"
#include "platform/core/window_state.h"

LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn) {
  LayerState& layer = Layer();
  std::unique_lock<std::mutex> lock(layer.lock);
  PlatformWindow* w = LiveWindowLocked(hWnd);
  if (w == nullptr) return 0;
  if (w->queue == CurrentQueueIfAny()) {
    lock.unlock();
    return fn();
  }
  // Refused at once: the window is going away, or nobody will ever read its queue again.
  if (w->destroying || w->queue->loopEnded) return 0;
  // A message box on that thread runs a loop of its own, which answers the call as the main loop would.
  auto call = std::make_shared<PendingCall>();
  call->hwnd = hWnd;
  call->fn = std::move(fn);
  layer.calls.push_back(call);
  lock.unlock();
  backend::Wake();
  lock.lock();
  layer.callDone.wait(lock, [&call] { return call->done; });
  return call->result;
}

void CancelCallsLocked(const std::function<bool(HWND)>& refuse) {
  LayerState& layer = Layer();
  bool any = false;
  for (auto it = layer.calls.begin(); it != layer.calls.end();) {
    if (refuse((*it)->hwnd)) {
      (*it)->done = true;
      (*it)->result = 0;
      it = layer.calls.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  if (any) layer.callDone.notify_all();
}

void RunPendingCalls() {
  ThreadQueue* q = CurrentQueueIfAny();
  if (q == nullptr) return;
  LayerState& layer = Layer();
  for (;;) {
    std::shared_ptr<PendingCall> call;
    {
      std::lock_guard<std::mutex> lock(layer.lock);
      auto it = std::find_if(layer.calls.begin(), layer.calls.end(),
                             [q](const std::shared_ptr<PendingCall>& c) { return c->hwnd->queue == q; });
      if (it == layer.calls.end()) return;
      call = *it;
      layer.calls.erase(it);
    }
    const LRESULT result = call->fn();
    {
      std::lock_guard<std::mutex> lock(layer.lock);
      call->done = true;
      call->result = result;
    }
    layer.callDone.notify_all();
  }
}

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallOnWindowThread(hWnd,
                            [hWnd, msg, wParam, lParam] { return CallWindowProcedure(hWnd, msg, wParam, lParam); });
}
