// Default message processing: closing, text, painting, minimising and restoring, Alt+F4.
#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/core/accessibility.h"
#include "platform/core/active_backend.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/window_table.h"
#include "platform/core/windows/latin1.h"
#include "platform/core/windows/present.h"

using namespace core;

namespace {

// Supplies the default behaviour for window messages, first resolving the handle to a live record
// and returning 0 when there is none. Text messages work directly on the record's text. Closing is
// a chain: Alt+F4 sends SC_CLOSE to the top-level window, that sends WM_CLOSE, and the default for
// WM_CLOSE destroys the window. Minimize and Restore change the record under LayerLock, then send
// the accessibility note and WM_SIZE.
LRESULT SetText(PlatformWindow& w, const char* text) {
  w.text = text ? text : "";
  NoteText(w);
  // A top-level window's text is its title.
  if (w.parent == nullptr && w.native != nullptr) {
    ChosenBackend().setNativeTitle(w.native, Latin1ToUtf8(w.text).c_str());
  }
  return TRUE;
}

LRESULT GetText(const PlatformWindow& w, WPARAM maxCount, char* buffer) {
  // A count of 0 must leave here, because maxCount - 1 below is unsigned and would wrap to a huge
  // length.
  if (buffer == nullptr || maxCount == 0) return 0;
  // The count includes the terminator: "hello" with maxCount 4 copies "hel", writes the zero at
  // index 3 and returns 3.
  const std::size_t n = std::min<std::size_t>(w.text.size(), maxCount - 1);
  std::memcpy(buffer, w.text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

void Minimize(PlatformWindow& w) {
  {
    // The test and the change happen under one lock, which is released before the note and WM_SIZE
    // so that the window's procedure does not run with it held.
    std::lock_guard<std::mutex> lock(LayerLock());
    if (w.parent != nullptr || w.minimized) return;
    w.minimized = true;
  }
  NoteMinimized(w.handle, true);
  SendMessageA(w.handle, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Restore(PlatformWindow& w) {
  int width, height;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    // A child, or a window that is not minimized, returns before any note, repaint or WM_SIZE, so
    // a repeated restore has no effect.
    if (w.parent != nullptr || !w.minimized) return;
    w.minimized = false;
    // The size is copied while the lock is held, for the WM_SIZE sent after it is released.
    width = w.clientW;
    height = w.clientH;
  }
  NoteMinimized(w.handle, false);
  // The whole window comes back: background, controls and the program's own picture are drawn anew.
  InvalidateRect(w.handle, nullptr, TRUE);
  MarkChanged(w);
  SendMessageA(w.handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
}

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT:
      return SetText(*w, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
      return GetText(*w, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(w->font);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_SYSCOMMAND:
      // The low four bits are masked off before the comparison, so 0xF063 still counts as
      // SC_CLOSE, 0xF060.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          // Sent as a message instead of destroying the window here, so a window procedure that
          // handles WM_CLOSE itself can keep the window open.
          SendMessageA(hWnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          Minimize(*w);
          break;
        case SC_RESTORE:
          Restore(*w);
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, whichever of its windows has the keyboard.
      if (wParam == VK_F4 && GetKeyState(static_cast<int>(VK_MENU)) < 0) {
        SendMessageA(w->top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    default:
      return 0;
  }
}
