// A tiny program with one real window, driven from outside by the window tests: a button that renames the
// window, an edit box whose text becomes the title, a button that shows a message box, a block of two known colours copied in from an image,
// minimise and restore shown in the title, and the usual way out through WM_DESTROY.
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/desktop/desktop_backend.h"
#include "platform/freetype/freetype_fonts.h"
#include "platform/vcl.h"
#include "platform/win32.h"

namespace {

constexpr int BlockX = 200, BlockY = 100, BlockW = 120, BlockH = 80;

HWND MainWnd = nullptr;
HWND RenameButton = nullptr;
HWND TextEdit = nullptr;
HWND BoxButton = nullptr;
TBitmap* Block = nullptr;

// Left half yellow, right half sky blue: the two differ in red and blue, so swapped channels show.
void PaintBlock() {
  Block = new TBitmap;
  Block->SetPixelFormat(pf24bit);
  Block->SetWidth(BlockW);
  Block->SetHeight(BlockH);
  Block->Canvas->Brush->Color = clYellow;
  Block->Canvas->FillRect(RECT{0, 0, BlockW / 2, BlockH});
  Block->Canvas->Brush->Color = clSkyBlue;
  Block->Canvas->FillRect(RECT{BlockW / 2, 0, BlockW, BlockH});
}

LRESULT MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      RenameButton = CreateWindowExA(0, "BUTTON", "Rename", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE, 10, 10, 75, 25, hWnd,
                                     nullptr, nullptr, nullptr);
      BoxButton = CreateWindowExA(0, "BUTTON", "Box", WS_CHILD | WS_VISIBLE | BS_PUSHLIKE, 10, 250, 75, 25, hWnd,
                                  nullptr, nullptr, nullptr);
      TextEdit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_LEFT, 10, 50, 150, 21, hWnd,
                                 nullptr, nullptr, nullptr);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      HDC dc = GetDC(hWnd);
      BitBlt(dc, BlockX, BlockY, BlockW, BlockH, Block->Canvas->Handle(), 0, 0, SRCCOPY);
      ReleaseDC(hWnd, dc);
      return 0;
    }
    case WM_SIZE:
      // Minimising and restoring show in the title, where the test reads them.
      if (wParam == SIZE_MINIMIZED) {
        SetWindowTextA(hWnd, "Vexlora probe minimised");
      } else if (MainWnd != nullptr) {
        char title[64];
        GetWindowTextA(hWnd, title, sizeof title);
        if (std::strcmp(title, "Vexlora probe minimised") == 0) SetWindowTextA(hWnd, "Vexlora probe restored");
      }
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == RenameButton && HIWORD(wParam) == BN_CLICKED) {
        SetWindowTextA(hWnd, "Vexlora probe clicked: caf\xE9");  // Latin-1, as all the layer's text
      }
      if (reinterpret_cast<HWND>(lParam) == BoxButton && HIWORD(wParam) == BN_CLICKED) {
        const int answer = MessageBoxA(hWnd, "A message from the probe", "Probe box", MB_OK);
        SetWindowTextA(hWnd, answer == IDOK ? "Vexlora probe box answered OK" : "Vexlora probe box answered other");
      }
      // The edit box's text, typed and pasted through the real keyboard and clipboard, shows in the title.
      if (reinterpret_cast<HWND>(lParam) == TextEdit && HIWORD(wParam) == EN_CHANGE) {
        char text[64];
        GetWindowTextA(TextEdit, text, sizeof text);
        SetWindowTextA(hWnd, (std::string("Vexlora probe: ") + text).c_str());
      }
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

int main() {
  core::UseBackend(DesktopBackend());
  core::UseFonts(FreetypeFonts());
  PaintBlock();
  WNDCLASSA wc{};
  wc.lpfnWndProc = MainWndProc;
  wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = "ProbeClass";
  RegisterClassA(&wc);

  const int x = (GetSystemMetrics(SM_CXSCREEN) - 450) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - 350) / 2;
  MainWnd = CreateWindowExA(0, "ProbeClass", "Vexlora probe", WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 450,
                            350, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  if (MainWnd == nullptr) return 1;
  // The test compares the panel's background with this colour.
  const DWORD face = GetSysColor(COLOR_BTNFACE);
  std::printf("background %d %d %d\n", static_cast<int>(face & 0xFF), static_cast<int>((face >> 8) & 0xFF),
              static_cast<int>((face >> 16) & 0xFF));
  std::fflush(stdout);
  PostMessageA(MainWnd, WM_PAINT, 0, 0);

  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  delete Block;
  return 0;
}
