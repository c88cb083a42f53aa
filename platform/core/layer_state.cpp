// The layer's shared records: the lock, each thread's queue, window look-up, the thread rule, the test reset.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/core/class_table.h"
#include "platform/core/cross_thread_calls.h"
#include "platform/core/host.h"
#include "platform/core/input_router.h"
#include "platform/core/layer_lock.h"

namespace {

// Bumped by ResetWindowLayer; a thread-local queue pointer made before it is stale.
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

LayerState& Layer() {
  // Never destroyed: threads the program leaves running may still post while the process exits.
  static LayerState* state = new LayerState;
  return *state;
}

std::mutex& LayerLock() { return Layer().lock; }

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

PlatformWindow* LiveWindowLocked(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  const LayerState& layer = Layer();
  if (layer.known.find(hWnd) == layer.known.end()) return nullptr;
  return hWnd->alive ? hWnd : nullptr;
}

PlatformWindow* LiveWindow(HWND hWnd) {
  std::lock_guard<std::mutex> lock(LayerLock());
  return LiveWindowLocked(hWnd);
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

LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = LiveWindow(hWnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hWnd, msg, wParam, lParam);
}

void host::ResetWindowLayer() {
  LayerState& layer = Layer();
  {
    std::lock_guard<std::mutex> lock(layer.lock);
    CancelCallsLocked([](HWND) { return true; });
    layer.windows.clear();
    layer.known.clear();
    layer.queues.clear();
    ForgetInputLocked();
    queueGeneration.fetch_add(1);
  }
  ResetClassTable();
}
