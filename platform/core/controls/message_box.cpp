// MessageBoxA: the box's window, its disabled owner, and the loop that runs until the box is answered.
#include <mutex>
#include <string>

#include "platform/core/active_backend.h"
#include "platform/core/controls/message_box.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/window_table.h"

using namespace core;

namespace {

// A close asked for any window but the box: the window manager's close of the disabled owner, or a signal's.
bool ClosesAnotherWindow(const MSG& msg, HWND box) {
  const bool close = msg.message == WM_CLOSE || (msg.message == WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == SC_CLOSE);
  return close && msg.hwnd != nullptr && TopOf(msg.hwnd) != box;
}

// Return and Escape answer the box whichever of its windows has the keyboard, as in any dialog.
bool AnswersTheBox(const MSG& msg, HWND box) {
  return msg.message == WM_KEYDOWN && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE) && msg.hwnd != nullptr &&
         TopOf(msg.hwnd) == box;
}

// The thread's messages, all of them, until the box is answered. Sends from other threads are answered
// and the owner still paints, minimises and restores; its mouse and keys are dropped as it is disabled.
int RunBoxLoop(ThreadQueue& q, HWND box) {
  int answer = IDOK;
  MSG msg;
  while (!MessageBoxAnswered(box, &answer) && IsWindow(box)) {
    if (!GetMessageA(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));  // ends the box; the loop outside ends as asked
      break;
    }
    if (ClosesAnotherWindow(msg, box)) {
      // The box gives way and the close goes on as soon as the caller is back in its own loop.
      std::lock_guard<std::mutex> lock(LayerLock());
      q.posted.push_front(msg);
      break;
    }
    if (AnswersTheBox(msg, box)) break;
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  return answer;
}

}  // namespace

// Of the icons a type may ask for, the layer draws the error icon; with any other the box shows none.
int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  EnsureBackend();
  ThreadQueue& q = CurrentQueue();
  HWND top = nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(owner);
    // A window of another thread cannot own a window of this one: the box then stands alone.
    if (w != nullptr && !w->destroying && w->queue == &q) top = w->top;
  }
  HWND focusBefore = q.focus;
  const bool disabledHere = top != nullptr && EnableWindow(top, FALSE) == FALSE;
  HWND box = CreateMessageBoxWindow(top, text != nullptr ? text : "", caption != nullptr ? caption : "Error",
                                    (type & MB_ICONMASK) == MB_ICONERROR);
  const int answer = box != nullptr ? RunBoxLoop(q, box) : 0;
  // The owner is enabled again before the box goes, so that it is the window that comes back to the front.
  if (disabledHere && IsWindow(top)) EnableWindow(top, TRUE);
  if (IsWindow(box)) DestroyWindow(box);
  if (focusBefore != nullptr && IsWindow(focusBefore)) SetFocus(focusBefore);
  return answer;
}
