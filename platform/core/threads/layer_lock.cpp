// The layer's one lock and the tables it guards, finding a live window, and forgetting them all (tests).
#include "platform/core/threads/layer_lock.h"

#include <mutex>

#include "platform/core/test_host.h"
#include "platform/core/threads/cross_thread_calls.h"
#include "platform/core/windows/class_table.h"
#include "platform/core/windows/input_router.h"

namespace core {

LayerState& Layer() {
  // Never destroyed: threads the program leaves running may still post while the process exits.
  static LayerState* state = new LayerState;
  return *state;
}

std::mutex& LayerLock() { return Layer().lock; }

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

LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = LiveWindow(hWnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hWnd, msg, wParam, lParam);
}

}  // namespace core

using namespace core;

void test_host::ResetWindowLayer() {
  LayerState& layer = Layer();
  {
    std::lock_guard<std::mutex> lock(layer.lock);
    CancelCallsLocked([](HWND) { return true; });
    layer.windows.clear();
    layer.known.clear();
    ForgetQueuesLocked();
    ForgetInputLocked();
  }
  ResetClassTable();
}
