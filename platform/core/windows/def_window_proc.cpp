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

LRESULT SetText(HWND hWnd, const char* text) {
  hWnd->text = text ? text : "";
  NoteText(hWnd);
  // A top-level window's text is its title.
  if (hWnd->parent == nullptr && hWnd->native != nullptr) {
    ChosenBackend().setNativeTitle(hWnd->native, Latin1ToUtf8(hWnd->text).c_str());
  }
  return TRUE;
}

LRESULT GetText(HWND hWnd, WPARAM maxCount, char* buffer) {
  if (buffer == nullptr || maxCount == 0) return 0;
  const std::size_t n = std::min<std::size_t>(hWnd->text.size(), maxCount - 1);
  std::memcpy(buffer, hWnd->text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

void Minimize(HWND hWnd) {
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (hWnd->parent != nullptr || hWnd->minimized) return;
    hWnd->minimized = true;
  }
  NoteMinimized(hWnd, true);
  SendMessageA(hWnd, WM_SIZE, SIZE_MINIMIZED, 0);
}

void Restore(HWND hWnd) {
  int w, h;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (hWnd->parent != nullptr || !hWnd->minimized) return;
    hWnd->minimized = false;
    w = hWnd->clientW;
    h = hWnd->clientH;
  }
  NoteMinimized(hWnd, false);
  // The whole window comes back: background, controls and the program's own picture are drawn anew.
  InvalidateRect(hWnd, nullptr, TRUE);
  MarkChanged(hWnd);
  SendMessageA(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(w), static_cast<WORD>(h)));
}

}  // namespace

LRESULT DefWindowProcA(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (LiveWindow(hWnd) == nullptr) return 0;
  switch (msg) {
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SETTEXT:
      return SetText(hWnd, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT:
      return GetText(hWnd, wParam, reinterpret_cast<char*>(lParam));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(hWnd->text.size());
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(hWnd->font);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_CLOSE:
          SendMessageA(hWnd, WM_CLOSE, 0, 0);
          break;
        case SC_MINIMIZE:
          Minimize(hWnd);
          break;
        case SC_RESTORE:
          Restore(hWnd);
          break;
        default:
          break;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, whichever of its windows has the keyboard.
      if (wParam == VK_F4 && GetKeyState(static_cast<int>(VK_MENU)) < 0) {
        SendMessageA(hWnd->top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    default:
      return 0;
  }
}
