// The layer's shared records: the lock, each thread's queue, window look-up, opening the backend.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/dc.h"
#include "platform/core/process_end.h"
#include "platform/core/window_state.h"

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

LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = LiveWindow(hWnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hWnd, msg, wParam, lParam);
}

void EnsureBackend() {
  static std::once_flag opened;
  std::call_once(opened, [] {
    std::string error;
    NoteProgramProcess();
    // Nothing to shut down in order yet, and exit handlers could wait on threads already running.
    if (!backend::Open(&error)) EndProcessNow(error.empty() ? "the window system cannot be opened" : error.c_str(), 1);
    std::atexit([] { backend::Close(); });
  });
}

bool MarkChanged(HWND top) {
  if (top->dirty.exchange(true)) return false;
  // Stored after the flag: a present that reads the time of an earlier change only comes a refresh early.
  top->changedAtNs.store(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count(),
      std::memory_order_relaxed);
  return true;
}

void MarkSurfaceChanged(HWND top) {
  if (top == nullptr) return;
  // Only the change from shown to changed needs a wake: while the flag is up, the window's thread has a
  // present pending and shows the latest pixels by itself. A worker drawing tens of thousands of times a
  // second thus costs the window's thread one wake per present, not one per drawing.
  if (!MarkChanged(top)) return;
  // The window's own thread looks at the flag before it next waits; any other thread must wake it.
  if (!OnWindowThread(top)) backend::Wake();
}

void WindowSurfaceChanged(HWND window) {
  if (window == nullptr) return;
  MarkSurfaceChanged(window->top != nullptr ? window->top : window);
}

void ResetWindowLayer() {
  LayerState& layer = Layer();
  {
    std::lock_guard<std::mutex> lock(layer.lock);
    CancelCallsLocked([](HWND) { return true; });
    layer.windows.clear();
    layer.known.clear();
    layer.queues.clear();
    layer.input.clear();
    layer.inputQueued = layer.inputTaken = 0;
    layer.quietCount = layer.quietInput = 0;
    queueGeneration.fetch_add(1);
  }
  ResetClassTable();
}
