// The "BUTTON" class: push buttons and check boxes, clicked with the mouse or the space bar.
#include "platform/core/controls/button_control.h"

#include <memory>

#include "platform/core/accessibility.h"
#include "platform/core/controls/control_paint.h"
#include "platform/core/draw/font.h"
#include "platform/core/windows/class_table.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

struct ButtonState : ControlState {
  bool checked = false;
  bool mouseHeld = false;  // the press began on the button and the release has not come yet
  bool spaceHeld = false;
  bool pushedLook = false;  // drawn pressed: held by the mouse while over the button, or by the space bar
};

ButtonState& ButtonStateOf(PlatformWindow& w) {
  if (!w.control) w.control = std::make_unique<ButtonState>();
  return static_cast<ButtonState&>(*w.control);
}

DWORD ButtonType(PlatformWindow& w) { return w.style & BS_TYPEMASK; }
bool IsCheckBox(PlatformWindow& w) { return ButtonType(w) == BS_CHECKBOX || ButtonType(w) == BS_AUTOCHECKBOX; }
// A check box with BS_PUSHLIKE looks like a push button that stays down while checked.
bool LooksLikePushButton(PlatformWindow& w) { return !IsCheckBox(w) || (w.style & BS_PUSHLIKE) != 0; }

bool Inside(PlatformWindow& w, LPARAM lParam) {
  const int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
  return x >= 0 && y >= 0 && x < w.width && y < w.height;
}

// An auto check box changes its tick first, so the parent reads the new state when it is told.
void Click(PlatformWindow& w) {
  if (ButtonType(w) == BS_AUTOCHECKBOX) {
    ButtonStateOf(w).checked = !ButtonStateOf(w).checked;
    NoteChecked(w.handle, ButtonStateOf(w).checked);
    DrawControl(w.handle);
  }
  if (w.parent != nullptr) {
    SendMessageA(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), BN_CLICKED),
                 reinterpret_cast<LPARAM>(w.handle));
  }
}

void PaintPushButton(PlatformWindow& w, Surface& s, const ButtonState& st) {
  const Box box = ControlBox(w);
  const bool down = st.pushedLook || (IsCheckBox(w) && st.checked);
  PaintFill(s, box, box, GetSysColor(COLOR_BTNFACE));
  if (box.right - box.left < 4 || box.bottom - box.top < 4) return;
  // The default button (the one Return presses) has a black outline around its raised edge; held down, it
  // looks like any pressed button, whose own edge begins in black.
  Box edge = box;
  if (ButtonType(w) == BS_DEFPUSHBUTTON && !down) {
    PaintWindowFrame(s, box);
    edge = {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1};
  }
  if (down) {
    PaintPushedEdge(s, edge);
  } else {
    PaintRaisedEdge(s, edge);
  }
  const HFONT font = FontOfControl(w);
  const int shift = down ? 1 : 0;  // a pressed button's label moves down and right
  const int tx = box.left + (w.width - FontTextWidth(font, w.text)) / 2 + shift;
  const int ty = box.top + (w.height - FontCellHeight(font)) / 2 + shift;
  const Box inner{edge.left + 2, edge.top + 2, edge.right - 2, edge.bottom - 2};
  PaintLabel(font, s, inner, tx, ty, w.text, w.enabled.load());
  if (HasFocus(w)) PaintFocusDots(s, inner, {edge.left + 3, edge.top + 3, edge.right - 3, edge.bottom - 3});
}

// The tick, 7 x 7 pixels, one row per entry, leftmost pixel in bit 6.
constexpr unsigned char TickRows[7] = {0x01, 0x03, 0x47, 0x6E, 0x7C, 0x38, 0x10};
constexpr int CheckSquare = 13;
constexpr int LabelGap = 4;

void PaintCheckBox(PlatformWindow& w, Surface& s, const ButtonState& st) {
  const Box box = ControlBox(w);
  const bool enabled = w.enabled.load();
  PaintFill(s, box, box, GetSysColor(COLOR_BTNFACE));
  const Box square{box.left, box.top + (w.height - CheckSquare) / 2, box.left + CheckSquare,
                   box.top + (w.height - CheckSquare) / 2 + CheckSquare};
  PaintSunkenEdge(s, square);
  // Held down or disabled, the square is grey instead of white.
  const std::uint32_t inside = (st.pushedLook || !enabled) ? GetSysColor(COLOR_BTNFACE) : GetSysColor(COLOR_WINDOW);
  PaintFill(s, box, {square.left + 2, square.top + 2, square.right - 2, square.bottom - 2}, inside);
  if (st.checked) {
    const std::uint32_t ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
    for (int row = 0; row < 7; ++row) {
      for (int col = 0; col < 7; ++col) {
        if (TickRows[row] & (0x40 >> col)) {
          const int x = square.left + 3 + col, y = square.top + 3 + row;
          PaintFill(s, box, {x, y, x + 1, y + 1}, ink);
        }
      }
    }
  }
  const HFONT font = FontOfControl(w);
  const int tx = box.left + CheckSquare + LabelGap;
  const int ty = box.top + (w.height - FontCellHeight(font)) / 2;
  PaintLabel(font, s, box, tx, ty, w.text, enabled);
  if (HasFocus(w)) {
    PaintFocusDots(s, box, {tx - 1, ty, tx + FontTextWidth(font, w.text) + 1, ty + FontCellHeight(font)});
  }
}

// The class's paint function; called with the picture's guard held.
void PaintButton(PlatformWindow* control, Surface& s) {
  PlatformWindow& w = *control;
  const ButtonState& st = ButtonStateOf(w);
  if (LooksLikePushButton(w)) {
    PaintPushButton(w, s, st);
  } else {
    PaintCheckBox(w, s, st);
  }
}

}  // namespace

AccessRole ButtonRole(DWORD style) {
  const DWORD type = style & BS_TYPEMASK;
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ? AccessRole::CheckBox : AccessRole::PushButton;
}

void RegisterButtonClass() {
  RegisterSystemClass("BUTTON", {ButtonProc, PaintButton, nullptr, nullptr, ButtonRole});
}

LRESULT ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WindowRef self = LiveWindow(hWnd);
  if (self == nullptr) return 0;
  PlatformWindow& w = *self;
  ButtonState& st = ButtonStateOf(w);
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(w.handle);
      st.mouseHeld = true;
      st.pushedLook = true;
      DrawControl(w.handle);
      return 0;
    case WM_MOUSEMOVE:
      // Held down, the button shows pressed only while the pointer is over it.
      if (st.mouseHeld && st.pushedLook != Inside(w, lParam)) {
        st.pushedLook = !st.pushedLook;
        DrawControl(w.handle);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!st.mouseHeld) return 0;
      st.mouseHeld = false;
      st.pushedLook = st.spaceHeld;
      DrawControl(w.handle);
      // A press that left the button before the release is no click.
      if (Inside(w, lParam)) Click(w);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_SPACE && !st.spaceHeld && !st.mouseHeld) {
        st.spaceHeld = true;
        st.pushedLook = true;
        DrawControl(w.handle);
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && st.spaceHeld) {
        st.spaceHeld = false;
        st.pushedLook = false;
        DrawControl(w.handle);
        Click(w);
      }
      return 0;
    case WM_KILLFOCUS:
      // Losing the keyboard while the space bar holds the button cancels that press.
      if (st.spaceHeld) {
        st.spaceHeld = false;
        st.pushedLook = st.mouseHeld;
      }
      DrawControl(w.handle);
      return 0;
    case WM_SETFOCUS:
      DrawControl(w.handle);
      return 0;
    case WM_ENABLE:
      if (wParam == FALSE) st.mouseHeld = st.spaceHeld = st.pushedLook = false;
      DrawControl(w.handle);
      return 0;
    case BM_GETCHECK:
      return IsCheckBox(w) && st.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
      if (IsCheckBox(w)) {
        st.checked = wParam == BST_CHECKED;
        NoteChecked(w.handle, st.checked);
        DrawControl(w.handle);
      }
      return 0;
    default:
      return ControlDefProc(w.handle, msg, wParam, lParam);
  }
}

}  // namespace core
