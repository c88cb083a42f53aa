// The window table: handles given out once, the records of the windows that exist, finding a live window,
// calling its procedure.
#include "platform/core/windows/window_table.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>

#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"

namespace core {

namespace {

// The first handle: well clear of 0 and of the small numbers the API gives meanings of their own.
constexpr std::uintptr_t FirstHandle = 0x10000;

// Guarded by LayerLock(); never destroyed: threads the program leaves running may still post while the
// process exits.
struct WindowTable {
  std::map<std::uintptr_t, WindowRef> live;  // handles in the order they were given out, so windows too
  std::uintptr_t next = FirstHandle;          // never wound back, not even by ForgetWindowsLocked
};

WindowTable& Table() {
  static auto* table = new WindowTable;
  return *table;
}

std::uintptr_t Number(HWND hWnd) { return reinterpret_cast<std::uintptr_t>(hWnd); }

// Every record made and not yet gone.
std::atomic<long> recordCount{0};

}  // namespace

WindowRef NewWindowRecord() {
  ++recordCount;
  return WindowRef(new PlatformWindow, [](PlatformWindow* w) {
    delete w;
    --recordCount;
  });
}

HWND AddWindow(WindowRef window) {
  WindowTable& table = Table();
  std::lock_guard<std::mutex> lock(LayerLock());
  // A handle given out twice could name a later window for a caller that kept the first: none is made then.
  if (table.next == std::numeric_limits<std::uintptr_t>::max()) return nullptr;
  const std::uintptr_t number = table.next++;
  HWND handle = reinterpret_cast<HWND>(number);
  window->handle = handle;
  if (window->parent == nullptr) window->top = handle;  // a top-level window draws into its own picture
  if (PlatformWindow* parent = LiveWindowLocked(window->parent)) parent->children.push_back(handle);
  table.live.emplace(number, std::move(window));
  return handle;
}

void RemoveWindowsLocked(const std::vector<HWND>& destroyed) {
  WindowTable& table = Table();
  for (HWND h : destroyed) {
    auto it = table.live.find(Number(h));
    if (it == table.live.end()) continue;
    it->second->alive = false;
    table.live.erase(it);
  }
}

PlatformWindow* LiveWindowLocked(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  const WindowTable& table = Table();
  auto it = table.live.find(Number(hWnd));
  return it != table.live.end() ? it->second.get() : nullptr;
}

WindowRef HoldWindowLocked(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  const WindowTable& table = Table();
  auto it = table.live.find(Number(hWnd));
  return it != table.live.end() ? it->second : nullptr;
}

WindowRef LiveWindow(HWND hWnd) {
  if (hWnd == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(LayerLock());
  return HoldWindowLocked(hWnd);
}

const std::map<std::uintptr_t, WindowRef>& WindowsLocked() { return Table().live; }

HWND TopOf(HWND hWnd) {
  std::lock_guard<std::mutex> lock(LayerLock());
  const PlatformWindow* w = LiveWindowLocked(hWnd);
  return w != nullptr ? w->top : nullptr;
}

long WindowRecordCount() { return recordCount.load(); }

bool OnWindowThread(HWND hWnd) {
  ThreadQueue* mine = CurrentQueueIfAny();
  if (mine == nullptr) return false;
  std::lock_guard<std::mutex> lock(LayerLock());
  const PlatformWindow* w = LiveWindowLocked(hWnd);
  return w != nullptr && w->queue == mine;
}

bool OnWindowThread(const PlatformWindow& w) { return w.queue != nullptr && w.queue == CurrentQueueIfAny(); }

LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WindowRef w = LiveWindow(hWnd);  // the procedure may destroy its window: the record stays till it returns
  if (w == nullptr || w->proc == nullptr) return 0;
  return w->proc(hWnd, msg, wParam, lParam);
}

void ForgetWindowsLocked() { Table().live.clear(); }

}  // namespace core
