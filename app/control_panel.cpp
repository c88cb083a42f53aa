// Building the panel and carrying out Reset, Visible and Go/Stop.
#include "app/control_panel.h"

#include <cstdio>
#include <cstring>

#include "app/field_description.h"
#include "app/main_window.h"
#include "app/speed_text.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "board/shuffle.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "platform/accessible.h"
#include "platform/vcl.h"

namespace {

constexpr DWORD PushButtonStyle = WS_CHILD | WS_VISIBLE | BS_PUSHLIKE;     // 0x50001000
constexpr DWORD CheckBoxStyle = WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX;   // 0x50000003
constexpr DWORD SpeedEditStyle = WS_CHILD | WS_VISIBLE | WS_BORDER;        // 0x50800000
static_assert(PushButtonStyle == 0x50001000 && CheckBoxStyle == 0x50000003 && SpeedEditStyle == 0x50800000);

// Every control has the identifier 0; commands tell them apart by their handles.
HWND CreateControl(HWND parent, const char* className, const char* text, DWORD style, int x, int y, int width,
                   int height) {
  HWND control = CreateWindowExA(0, className, text, style, x, y, width, height, parent, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
  SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(ControlFont), 0);
  return control;
}

void ResetCommand() {
  {
    StateGuard guard;
    FrameBitmap->Canvas->Brush->Color = clBlack;
    FrameBitmap->Canvas->FillRect(RECT{FieldRect.Left, FieldRect.Top, FieldRect.Right, FieldRect.Bottom});
    NewGame();
  }
  SetWindowTextA(MainWnd, MainTitle);  // takes back a "Goal achieved!"
  {
    StateGuard guard;
    DrawField(MainWnd);
  }
  DescribeField(MainWnd);
}

void VisibleCommand() { SetShowMotion(SendMessageA(VisibleCheck, BM_GETCHECK, 0, 0) == BST_CHECKED); }

void ShowNotANumber() {
  char message[TextBufferSize + 64];
  std::snprintf(message, sizeof message, NotANumberFormat, TextBuffer);
  MessageBoxA(MainWnd, message, NotANumberCaption, MB_OK | MB_ICONERROR);
}

void GoStopCommand() {
  const std::optional<Real> speed = ReadSpeed();
  if (!speed) {
    ShowNotANumber();  // and nothing else changes
    return;
  }
  if (!(*speed > 0)) return;
  // The panel shows the change first; the run's own order is run control's.
  if (!RunIsOn()) {
    SetWindowTextA(MainWnd, MainTitle);
    SetWindowTextA(GoButton, "Stop");
    EnableWindow(ResetButton, FALSE);
    EnableWindow(SpeedEdit, FALSE);
    StartRun(*speed);
    DescribeMovingField(MainWnd);
  } else {
    SetWindowTextA(GoButton, "Go");
    EnableWindow(ResetButton, TRUE);
    EnableWindow(SpeedEdit, TRUE);
    StopRun();
    DescribeField(MainWnd);  // where the Stop or the goal left the tiles
  }
}

}  // namespace

void BuildControlPanel(HWND hWnd) {
  // MainWnd is not stored yet while the window is being created: the controls hang on hWnd.
  ResetButton = CreateControl(hWnd, "BUTTON", "Reset", PushButtonStyle, 10, 12, 75, 25);
  GoButton = CreateControl(hWnd, "BUTTON", "Go", PushButtonStyle, 10, 64, 75, 25);
  VisibleCheck = CreateControl(hWnd, "BUTTON", "Visible", CheckBoxStyle, 10, 110, 75, 25);
  SendMessageA(VisibleCheck, BM_SETCHECK, BST_CHECKED, 0);
  SetShowMotion(true);
  SpeedEdit = CreateControl(hWnd, "EDIT", "0,5", SpeedEditStyle, 10, 140, 75, 20);
  SetFocus(ResetButton);
  // For screen readers: what the box is for, which it does not show, and what the field shows.
  SetAccessibleName(SpeedEdit, "Speed divisor");
  DescribeField(hWnd);
}

void HandleCommand(HWND control) {
  if (control == ResetButton) {
    ResetCommand();
  } else if (control == VisibleCheck) {
    VisibleCommand();
  } else if (control == GoButton) {
    GoStopCommand();
  }
}

std::optional<Real> ReadSpeed() {
  GetWindowTextA(SpeedEdit, TextBuffer, TextBufferSize);
  if (char* fullStop = std::strchr(TextBuffer, '.')) *fullStop = ',';  // the box keeps showing the "."
  Real speed;
  if (!ParseSpeedText(TextBuffer, &speed)) return std::nullopt;
  return speed;
}
