// SendMessageA: a direct call on the window's thread, a handed-over call from any other thread.
#include "platform/core/threads/cross_thread_calls.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/core/active_backend.h"
#include "platform/core/threads/layer_lock.h"

namespace core {

namespace {

struct PendingCall {
  HWND hwnd = nullptr;
  std::function<LRESULT()> fn;
  bool done = false;
  LRESULT result = 0;
};

// Guarded by LayerLock(), as the windows the calls are for.
struct PendingCalls {
  std::deque<std::shared_ptr<PendingCall>> waiting;
  std::condition_variable done;
};

PendingCalls& Calls() {
  static PendingCalls* calls = new PendingCalls;  // never destroyed, as the layer's records
  return *calls;
}

}  // namespace

LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn) {
  PendingCalls& calls = Calls();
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
  auto call = std::make_shared<PendingCall>();
  call->hwnd = hWnd;
  call->fn = std::move(fn);
  calls.waiting.push_back(call);
  lock.unlock();
  ChosenBackend().wake();
  lock.lock();
  calls.done.wait(lock, [&call] { return call->done; });
  return call->result;
}

void CancelCallsLocked(const std::function<bool(HWND)>& refuse) {
  PendingCalls& calls = Calls();
  bool any = false;
  for (auto it = calls.waiting.begin(); it != calls.waiting.end();) {
    if (refuse((*it)->hwnd)) {
      (*it)->done = true;
      (*it)->result = 0;
      it = calls.waiting.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  if (any) calls.done.notify_all();
}

bool CallsWaitingLocked(const ThreadQueue& q) {
  const auto& waiting = Calls().waiting;
  return std::any_of(waiting.begin(), waiting.end(), [&q](const auto& c) { return c->hwnd->queue == &q; });
}

void RunPendingCalls() {
  ThreadQueue* q = CurrentQueueIfAny();
  if (q == nullptr) return;
  PendingCalls& calls = Calls();
  for (;;) {
    std::shared_ptr<PendingCall> call;
    {
      std::lock_guard<std::mutex> lock(LayerLock());
      auto it = std::find_if(calls.waiting.begin(), calls.waiting.end(),
                             [q](const std::shared_ptr<PendingCall>& c) { return c->hwnd->queue == q; });
      if (it == calls.waiting.end()) return;
      call = *it;
      calls.waiting.erase(it);
    }
    const LRESULT result = call->fn();
    {
      std::lock_guard<std::mutex> lock(LayerLock());
      call->done = true;
      call->result = result;
    }
    calls.done.notify_all();
  }
}

}  // namespace core

using namespace core;

LRESULT SendMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return CallOnWindowThread(hWnd,
                            [hWnd, msg, wParam, lParam] { return CallWindowProcedure(hWnd, msg, wParam, lParam); });
}
