// Each thread's queue, made on first use, the end of the calls waiting in it, and the thread rule.
#include "platform/core/threads/thread_queue.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/threads/layer_lock.h"

namespace core {

namespace {

// Every queue ever made, guarded by LayerLock(); never destroyed, as a thread may still post while the
// process exits.
std::vector<std::unique_ptr<ThreadQueue>>& Queues() {
  static auto* queues = new std::vector<std::unique_ptr<ThreadQueue>>;
  return *queues;
}

// Bumped by ForgetQueuesLocked; a thread-local queue pointer made before it is stale.
std::atomic<unsigned long> queueGeneration{1};

// The calling thread's queue. When the thread ends its windows can no longer answer sends: the queue is
// marked as out of its loop, so no sender waits for it.
struct QueueRef {
  ThreadQueue* queue = nullptr;
  unsigned long generation = 0;

  ~QueueRef() {
    if (queue == nullptr || generation != queueGeneration.load()) return;
    std::lock_guard<std::mutex> lock(LayerLock());
    queue->loopEnded = true;
    EndCallsLocked(*queue, [](HWND) { return true; });
  }
};

thread_local QueueRef currentQueue;

}  // namespace

ThreadQueue* CurrentQueueIfAny() {
  if (currentQueue.queue == nullptr || currentQueue.generation != queueGeneration.load()) return nullptr;
  return currentQueue.queue;
}

ThreadQueue& CurrentQueue() {
  if (ThreadQueue* q = CurrentQueueIfAny()) return *q;
  auto fresh = std::make_unique<ThreadQueue>();
  ThreadQueue* q = fresh.get();
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    Queues().push_back(std::move(fresh));
  }
  currentQueue.queue = q;
  currentQueue.generation = queueGeneration.load();
  return *q;
}

std::condition_variable& CallAnswered() {
  static auto* answered = new std::condition_variable;  // never destroyed, as the queues
  return *answered;
}

void EndCallsLocked(ThreadQueue& q, const std::function<bool(HWND)>& refuse) {
  bool any = false;
  for (auto it = q.calls.begin(); it != q.calls.end();) {
    if (refuse((*it)->about)) {
      (*it)->done = true;
      (*it)->result = 0;
      it = q.calls.erase(it);
      any = true;
    } else {
      ++it;
    }
  }
  if (any) CallAnswered().notify_all();
}

void ForgetQueuesLocked() {
  for (const auto& q : Queues()) EndCallsLocked(*q, [](HWND) { return true; });
  Queues().clear();
  queueGeneration.fetch_add(1);
}

void ReportWrongThread([[maybe_unused]] const char* call) {
#ifndef NDEBUG
  std::fprintf(stderr, "%s: called on a thread that is not the window's own\n", call);
  std::abort();
#endif
}

}  // namespace core
