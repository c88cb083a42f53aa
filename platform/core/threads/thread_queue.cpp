// Each thread's queue, made on first use, and the thread rule.
#include "platform/core/threads/thread_queue.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/threads/cross_thread_calls.h"
#include "platform/core/threads/layer_lock.h"

namespace core {

namespace {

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
    ThreadQueue* q = queue;
    CancelCallsLocked([q](HWND h) { return h->queue == q; });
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
    Layer().queues.push_back(std::move(fresh));
  }
  currentQueue.queue = q;
  currentQueue.generation = queueGeneration.load();
  return *q;
}

void ForgetQueuesLocked() {
  Layer().queues.clear();
  queueGeneration.fetch_add(1);
}

bool OnWindowThread(HWND hWnd) {
  ThreadQueue* mine = CurrentQueueIfAny();
  return mine != nullptr && hWnd->queue == mine;
}

void ReportWrongThread([[maybe_unused]] const char* call) {
#ifndef NDEBUG
  std::fprintf(stderr, "%s: called on a thread that is not the window's own\n", call);
  std::abort();
#endif
}

}  // namespace core
