// Calls across threads: the sender queues the call with the receiving thread and waits; the receiver's loop
// runs it and hands back the answer.
#include "platform/core/threads/cross_thread_calls.h"

#include "platform/core/active_backend.h"
#include "platform/core/threads/layer_lock.h"

namespace core {

LRESULT HandOverLocked(std::unique_lock<std::mutex>& lock, ThreadQueue& q, HWND about, std::function<LRESULT()> fn) {
  auto call = std::make_shared<PendingCall>();
  call->about = about;
  call->fn = std::move(fn);
  q.calls.push_back(call);
  lock.unlock();
  ChosenBackend().wake();
  lock.lock();
  CallAnswered().wait(lock, [&call] { return call->done; });
  return call->result;
}

void RunPendingCalls() {
  ThreadQueue* q = CurrentQueueIfAny();
  if (q == nullptr) return;
  for (;;) {
    std::shared_ptr<PendingCall> call;
    {
      std::lock_guard<std::mutex> lock(LayerLock());
      if (q->calls.empty()) return;
      call = q->calls.front();
      q->calls.pop_front();
    }
    const LRESULT result = call->fn();
    {
      std::lock_guard<std::mutex> lock(LayerLock());
      call->done = true;
      call->result = result;
    }
    CallAnswered().notify_all();
  }
}

}  // namespace core
