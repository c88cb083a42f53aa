// Window text: a top-level window's title, a control's label or contents, from any thread.
#include "platform/win32.h"

// Text travels as WM_GETTEXT / WM_SETTEXT, so a control's own procedure sees every change, and a call from
// another thread is carried out on the window's thread.
int GetWindowTextA(HWND hWnd, char* buffer, int maxCount) {
  if (buffer == nullptr || maxCount <= 0) return 0;
  buffer[0] = '\0';
  return static_cast<int>(SendMessageA(hWnd, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hWnd) { return static_cast<int>(SendMessageA(hWnd, WM_GETTEXTLENGTH, 0, 0)); }

BOOL SetWindowTextA(HWND hWnd, const char* text) {
  return SendMessageA(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}
