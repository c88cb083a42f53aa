// The message queue and loop: posting from any thread, GetMessageA's order of work, waiting in the backend.
#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/core/active_backend.h"
#include "platform/core/input.h"
#include "platform/core/threads/cross_thread_calls.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/close_signals.h"
#include "platform/core/windows/input_router.h"
#include "platform/core/windows/present.h"
#include "platform/core/windows/timers.h"
#include "platform/core/windows/window_table.h"

using namespace core;

namespace {

using Clock = std::chrono::steady_clock;

// The window whose WM_PAINT the loop made up last (not a posted one); see DispatchMessageA.
thread_local HWND generatedPaint = nullptr;

DWORD TickCount() {
  return static_cast<DWORD>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

MSG MakeMsg(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG m{};
  m.hwnd = hWnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = TickCount();
  return m;
}

// A window of this thread with an invalid region whose top-level window is showing; caller holds the lock.
HWND WindowToPaintLocked(ThreadQueue& q) {
  for (const auto& [number, w] : WindowsLocked()) {
    if (w->invalid && w->queue == &q && !w->Top().minimized) return w->handle;
  }
  return nullptr;
}

HWND FirstTopLevel(ThreadQueue& q) {
  std::lock_guard<std::mutex> lock(LayerLock());
  for (const auto& [number, w] : WindowsLocked()) {
    if (!w->destroying && w->parent == nullptr && w->queue == &q) return w->handle;
  }
  return nullptr;
}

bool TakeInputMessage(ThreadQueue& q, MSG* out) {
  for (;;) {
    while (!q.inputMessages.empty()) {
      InputMessage im = q.inputMessages.front();
      q.inputMessages.pop_front();
      if (LiveWindow(im.msg.hwnd) == nullptr) continue;
      im.msg.time = TickCount();
      q.keyMods = im.mods;
      *out = im.msg;
      return true;
    }
    if (!TranslateNextInput(q)) return false;
  }
}

int EarliestWait(int a, int b) {
  if (a < 0) return b;
  if (b < 0) return a;
  return std::min(a, b);
}

}  // namespace

BOOL PostMessageA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  ThreadQueue* target;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (hWnd == nullptr) {
      target = nullptr;
    } else {
      PlatformWindow* w = LiveWindowLocked(hWnd);
      if (w == nullptr) return FALSE;
      target = w->queue;
      target->posted.push_back(MakeMsg(hWnd, msg, wParam, lParam));
    }
  }
  if (target == nullptr) {
    // A message for no window goes to the calling thread's own queue.
    ThreadQueue& own = CurrentQueue();
    std::lock_guard<std::mutex> lock(LayerLock());
    own.posted.push_back(MakeMsg(nullptr, msg, wParam, lParam));
    return TRUE;
  }
  if (target != CurrentQueueIfAny()) ChosenBackend().wake();
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  ThreadQueue& q = CurrentQueue();
  std::lock_guard<std::mutex> lock(LayerLock());
  q.quitPosted = true;
  q.quitCode = exitCode;
}

// Order of work: calls handed over by other threads, a close asked for by a signal, input, posted
// messages, the quit request, paints, timers; then presenting, and waiting without polling.
BOOL GetMessageA(MSG* msg, HWND /*hWnd*/, UINT /*filterMin*/, UINT /*filterMax*/) {
  EnsureBackend();  // the loop waits in the backend: with no display the program ends here, saying so
  ThreadQueue& q = CurrentQueue();
  std::mutex& layer = LayerLock();
  generatedPaint = nullptr;
  {
    std::lock_guard<std::mutex> lock(layer);
    q.loopEnded = false;
  }
  PresentChanged(q, false);  // a busy queue still shows its changes at the display's pace
  for (;;) {
    RunPendingCalls();
    if (HWND top = FirstTopLevel(q); top != nullptr && TakeSignalCloseRequest()) {
      *msg = MakeMsg(top, WM_CLOSE, 0, 0);
      return TRUE;
    }
    if (TakeInputMessage(q, msg)) return TRUE;
    {
      std::lock_guard<std::mutex> lock(layer);
      while (!q.posted.empty()) {
        const MSG m = q.posted.front();
        q.posted.pop_front();
        if (m.hwnd != nullptr && LiveWindowLocked(m.hwnd) == nullptr) continue;  // its window is gone
        *msg = m;
        return TRUE;
      }
      if (q.quitPosted) {
        q.quitPosted = false;
        q.loopEnded = true;
        EndCallsLocked(q, [](HWND) { return true; });
        *msg = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        return FALSE;
      }
      if (HWND w = WindowToPaintLocked(q)) {
        generatedPaint = w;
        *msg = MakeMsg(w, WM_PAINT, 0, 0);
        return TRUE;
      }
    }
    if (TakeDueTimer(q, msg)) return TRUE;
    const int presentWait = PresentChanged(q, true);
    {
      std::lock_guard<std::mutex> lock(layer);
      if (!q.posted.empty() || q.quitPosted || InputWaitingLocked(q) || !q.calls.empty() ||
          WindowToPaintLocked(q) != nullptr) {
        continue;
      }
      if (presentWait < 0) NoteQuietPointLocked();
    }
    ChosenBackend().waitForEvents(EarliestWait(MsUntilNextTimer(q), presentWait));
  }
}

// Characters reach windows from the backend's text events as WM_CHAR, so there is nothing to translate.
BOOL TranslateMessage(const MSG* /*msg*/) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg == nullptr || msg->hwnd == nullptr) return 0;
  // A timer set with a procedure of its own calls that, for a window that is still there.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    if (LiveWindow(msg->hwnd) != nullptr) {
      reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, msg->time);
    }
    return 0;
  }
  const bool madeUpPaint = msg->message == WM_PAINT && msg->hwnd == generatedPaint;
  unsigned long paintsBefore = 0;
  if (madeUpPaint) {
    std::lock_guard<std::mutex> lock(LayerLock());
    const PlatformWindow* w = LiveWindowLocked(msg->hwnd);
    if (w == nullptr) return 0;
    paintsBefore = w->paintsBegun;
  }
  const LRESULT result = CallWindowProcedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  if (madeUpPaint) {
    // A procedure that did not paint (BeginPaint) is not asked again and again.
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(msg->hwnd);
    if (w != nullptr && w->paintsBegun == paintsBefore) w->invalid = false;
  }
  return result;
}

SHORT GetKeyState(int virtualKey) {
  ThreadQueue* q = CurrentQueueIfAny();
  const unsigned mods = q != nullptr ? q->keyMods : 0;
  unsigned bit = 0;
  if (virtualKey == static_cast<int>(VK_SHIFT)) bit = ModShift;
  if (virtualKey == static_cast<int>(VK_CONTROL)) bit = ModCtrl;
  if (virtualKey == static_cast<int>(VK_MENU)) bit = ModAlt;
  return (mods & bit) != 0 ? static_cast<SHORT>(-32768) : static_cast<SHORT>(0);
}
