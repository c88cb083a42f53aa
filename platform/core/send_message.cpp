// SendMessageA: a direct call on the window's thread, a handed-over call from any other thread.
#include <algorithm>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/window_state.h"

LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn, std::function<LRESULT()> deferred,
                           LRESULT deferredResult) {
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
  auto call = std::make_shared<PendingCall>();
  call->hwnd = hWnd;
  if (w->queue->modalDepth > 0) {
    // The window's thread sits in a modal box that cannot answer: never make the sender wait for a person.
    if (!deferred) return 0;
    call->fn = std::move(deferred);
    call->waited = false;
    layer.calls.push_back(call);
    lock.unlock();
    backend::Wake();
    return deferredResult;
  }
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
  auto direct = [hWnd, msg, wParam, lParam] { return CallWindowProcedure(hWnd, msg, wParam, lParam); };
  if (msg != WM_SETTEXT) return CallOnWindowThread(hWnd, direct);
  // A title change may wait out a modal box: it keeps its own copy of the text, the sender's may be gone.
  std::string text = lParam != 0 ? reinterpret_cast<const char*>(lParam) : "";
  auto later = [hWnd, text = std::move(text)] {
    return CallWindowProcedure(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  };
  return CallOnWindowThread(hWnd, direct, later, TRUE);
}
