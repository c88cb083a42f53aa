// The window table: every window's record, the set of live handles, finding a live window, calling its procedure.
#include "platform/core/windows/window_table.h"

#include <mutex>
#include <unordered_set>

#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"

namespace core {

namespace {

// Guarded by LayerLock(); never destroyed: threads the program leaves running may still post while the
// process exits.
struct WindowTable {
  std::vector<std::unique_ptr<PlatformWindow>> records;
  std::unordered_set<const PlatformWindow*> known;  // every handle the table gave out
};

WindowTable& Table() {
  static auto* table = new WindowTable;
  return *table;
}

}  // namespace

void AddWindow(std::unique_ptr<PlatformWindow> owned) {
  PlatformWindow* w = owned.get();
  WindowTable& table = Table();
  std::lock_guard<std::mutex> lock(LayerLock());
  table.known.insert(w);
  table.records.push_back(std::move(owned));
  if (w->parent != nullptr) w->parent->children.push_back(w);
}

PlatformWindow* LiveWindowLocked(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  const WindowTable& table = Table();
  if (table.known.find(hWnd) == table.known.end()) return nullptr;
  return hWnd->alive ? hWnd : nullptr;
}

PlatformWindow* LiveWindow(HWND hWnd) {
  std::lock_guard<std::mutex> lock(LayerLock());
  return LiveWindowLocked(hWnd);
}

const std::vector<std::unique_ptr<PlatformWindow>>& WindowsLocked() { return Table().records; }

bool OnWindowThread(HWND hWnd) {
  ThreadQueue* mine = CurrentQueueIfAny();
  return mine != nullptr && hWnd->queue == mine;
}

LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  PlatformWindow* w = LiveWindow(hWnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hWnd, msg, wParam, lParam);
}

void ForgetWindowsLocked() {
  WindowTable& table = Table();
  table.records.clear();
  table.known.clear();
}

}  // namespace core
