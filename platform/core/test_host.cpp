// What a test's backend may ask of the layer (test_host.h). Linked only with the headless backend, never into
// the program.
#include "platform/core/test_host.h"

#include <chrono>
#include <mutex>

#include "platform/core/active_backend.h"
#include "platform/core/controls/button_control.h"
#include "platform/core/controls/message_box.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/class_table.h"
#include "platform/core/windows/input_router.h"
#include "platform/core/windows/window_table.h"

using namespace core;

bool test_host::DescribeMessageBox(HWND window, std::string* text, std::vector<std::string>* buttons) {
  if (!MessageBoxText(window, text)) return false;
  std::vector<WindowRef> children;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (const PlatformWindow* w = LiveWindowLocked(window)) {
      for (HWND h : w->children) children.push_back(HoldWindowLocked(h));
    }
  }
  buttons->clear();
  for (const WindowRef& c : children) {
    if (c != nullptr && c->proc == ButtonProc) buttons->push_back(c->text);
  }
  return true;
}

bool test_host::WaitLoopQuiet(int timeoutMs) {
  LoopProgress& progress = Progress();
  std::unique_lock<std::mutex> lock(LayerLock());
  const unsigned long after = progress.quietPoints;
  const unsigned long queued = progress.queued;
  lock.unlock();
  ChosenBackend().wake();  // an idle loop comes round once more and reports its quiet point
  lock.lock();
  return progress.quiet.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] {
    return progress.quietPoints > after && progress.takenAtQuiet >= queued;
  });
}

void test_host::ResetWindowLayer() {
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    ForgetQueuesLocked();  // ends every call still waiting first
    ForgetWindowsLocked();
    ForgetInputLocked();
  }
  ResetClassTable();
}

long test_host::WindowRecords() { return WindowRecordCount(); }
