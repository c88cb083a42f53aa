// The "EDIT" class: a single-line entry box without auto-scroll, with selection, clipboard and caret.
#include "platform/core/controls/edit_control.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/accessibility.h"
#include "platform/core/active_backend.h"
#include "platform/core/controls/control_paint.h"
#include "platform/core/draw/font.h"
#include "platform/core/windows/class_table.h"
#include "platform/core/windows/latin1.h"
#include "platform/core/windows/window_record.h"

namespace core {

namespace {

// The box's one timer: the caret's blink, running while the box has the keyboard.
constexpr UINT_PTR CaretTimer = 1;

struct EditState : ControlState {
  std::size_t anchor = 0;  // the fixed end of the selection
  std::size_t caret = 0;   // the moving end, where the caret stands
  bool dragging = false;
  bool caretOn = true;
};

EditState& EditStateOf(HWND hWnd) {
  if (!hWnd->control) hWnd->control = std::make_unique<EditState>();
  return static_cast<EditState&>(*hWnd->control);
}

std::size_t SelStart(const EditState& st) { return std::min(st.anchor, st.caret); }
std::size_t SelEnd(const EditState& st) { return std::max(st.anchor, st.caret); }

int TextLeft() { return EditBorder + EditMargin; }
int TextTop(HWND hWnd) { return EditBorder + std::max(0, (hWnd->height - 2 * EditBorder - FontCellHeight(FontOfControl(hWnd))) / 2); }

bool Fits(HWND hWnd, const std::string& text) {
  return FontTextWidth(FontOfControl(hWnd), text) <= EditTextRoom(hWnd->width);
}

void Notify(HWND hWnd, WORD code) {
  if (hWnd->parent == nullptr) return;
  SendMessageA(hWnd->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(hWnd->id), code),
               reinterpret_cast<LPARAM>(hWnd));
}

// The caret shows at once after anything the user does, and blinks from then on while the box has the keyboard.
void ShowCaretNow(HWND hWnd) {
  EditStateOf(hWnd).caretOn = true;
  if (HasFocus(hWnd)) SetTimer(hWnd, CaretTimer, CaretBlinkMs, nullptr);
}

void Changed(HWND hWnd) {
  ShowCaretNow(hWnd);
  NoteText(hWnd);
  NoteCaret(hWnd, EditStateOf(hWnd).caret, EditStateOf(hWnd).anchor);
  Notify(hWnd, EN_UPDATE);
  DrawControl(hWnd);
  Notify(hWnd, EN_CHANGE);
}

void Moved(HWND hWnd) {
  ShowCaretNow(hWnd);
  NoteCaret(hWnd, EditStateOf(hWnd).caret, EditStateOf(hWnd).anchor);
  DrawControl(hWnd);
}

// Replaces the selection with as much of `text` as still fits the box; EN_MAXTEXT when some is refused.
void ReplaceSelection(HWND hWnd, const std::string& text) {
  EditState& st = EditStateOf(hWnd);
  const std::string& old = hWnd->text;
  const std::size_t from = SelStart(st), to = SelEnd(st);
  const std::string before = old.substr(0, from), after = old.substr(to);
  // The longest start of `text` that fits. Widths only grow as characters are added, so a binary search
  // finds it in a few measurements; trying one length after another would freeze the window on a long paste.
  std::size_t fitting = 0, tooLong = text.size() + 1;
  while (tooLong - fitting > 1) {
    const std::size_t middle = fitting + (tooLong - fitting) / 2;
    if (Fits(hWnd, before + text.substr(0, middle) + after)) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  const std::size_t take = fitting;
  if (take == 0 && !text.empty()) {
    Notify(hWnd, EN_MAXTEXT);
    return;
  }
  if (take == 0 && from == to) return;
  hWnd->text = before + text.substr(0, take) + after;
  st.anchor = st.caret = from + take;
  Changed(hWnd);
  if (take < text.size()) Notify(hWnd, EN_MAXTEXT);
}

void DeleteRange(HWND hWnd, std::size_t from, std::size_t to) {
  if (from >= to) return;
  EditState& st = EditStateOf(hWnd);
  hWnd->text.erase(from, to - from);
  st.anchor = st.caret = from;
  Changed(hWnd);
}

void Copy(HWND hWnd) {
  const EditState& st = EditStateOf(hWnd);
  if (SelStart(st) == SelEnd(st)) return;
  ChosenBackend().setClipboardText(Latin1ToUtf8(hWnd->text.substr(SelStart(st), SelEnd(st) - SelStart(st))));
}

void Cut(HWND hWnd) {
  const EditState& st = EditStateOf(hWnd);
  if (SelStart(st) == SelEnd(st)) return;
  Copy(hWnd);
  DeleteRange(hWnd, SelStart(st), SelEnd(st));
}

// Pasted text keeps only what the box can hold: printable Latin-1, no line breaks, tabs or other controls.
void Paste(HWND hWnd) {
  std::string got;
  if (!ChosenBackend().getClipboardText(&got)) return;
  ReplaceSelection(hWnd, Utf8ToPrintableLatin1(got));
}

// The character boundary nearest to x (the box's own coordinates).
std::size_t PositionAt(HWND hWnd, int x) {
  const HFONT font = FontOfControl(hWnd);
  const std::string& text = hWnd->text;
  std::size_t best = 0;
  int bestDistance = std::abs(x - TextLeft());
  for (std::size_t i = 1; i <= text.size(); ++i) {
    const int d = std::abs(x - (TextLeft() + FontTextWidth(font, text.substr(0, i))));
    if (d < bestDistance) {
      best = i;
      bestDistance = d;
    }
  }
  return best;
}

void MoveCaret(HWND hWnd, std::size_t to, bool extend) {
  EditState& st = EditStateOf(hWnd);
  st.caret = std::min(to, hWnd->text.size());
  if (!extend) st.anchor = st.caret;
  Moved(hWnd);
}

void KeyDown(HWND hWnd, WPARAM key) {
  EditState& st = EditStateOf(hWnd);
  const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
  const bool ctrl = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
  const std::size_t length = hWnd->text.size();
  const bool selection = SelStart(st) != SelEnd(st);
  switch (key) {
    case VK_LEFT:
      if (!shift && selection) return MoveCaret(hWnd, SelStart(st), false);
      return MoveCaret(hWnd, st.caret > 0 ? st.caret - 1 : 0, shift);
    case VK_RIGHT:
      if (!shift && selection) return MoveCaret(hWnd, SelEnd(st), false);
      return MoveCaret(hWnd, st.caret + 1, shift);
    case VK_HOME:
      return MoveCaret(hWnd, 0, shift);
    case VK_END:
      return MoveCaret(hWnd, length, shift);
    case VK_BACK:
      if (selection) return DeleteRange(hWnd, SelStart(st), SelEnd(st));
      if (st.caret > 0) DeleteRange(hWnd, st.caret - 1, st.caret);
      return;
    case VK_DELETE:
      if (shift && !ctrl) return Cut(hWnd);
      if (selection) return DeleteRange(hWnd, SelStart(st), SelEnd(st));
      if (st.caret < length) DeleteRange(hWnd, st.caret, st.caret + 1);
      return;
    case VK_INSERT:
      if (ctrl && !shift) Copy(hWnd);
      if (shift && !ctrl) Paste(hWnd);
      return;
    default:
      break;
  }
  if (!ctrl) return;
  switch (key) {
    case 'A':
      st.anchor = 0;
      st.caret = length;
      Moved(hWnd);
      return;
    case 'C':
      return Copy(hWnd);
    case 'X':
      return Cut(hWnd);
    case 'V':
      return Paste(hWnd);
    default:
      return;
  }
}

// The part of a character run [from, to) drawn at its place in the text.
void PaintRun(HWND hWnd, Surface& s, const Box& clip, std::size_t from, std::size_t to, std::uint32_t fg,
              bool opaque, std::uint32_t bg) {
  if (from >= to) return;
  const HFONT font = FontOfControl(hWnd);
  const Box box = ControlBox(hWnd);
  const int x = box.left + TextLeft() + FontTextWidth(font, hWnd->text.substr(0, from));
  FontDrawText(font, s, x, box.top + TextTop(hWnd), hWnd->text.substr(from, to - from), fg, opaque, bg, clip.left,
               clip.top, clip.right, clip.bottom);
}

// The class's paint function; called with the picture's guard held.
void PaintEdit(HWND hWnd, Surface& s) {
  const EditState& st = EditStateOf(hWnd);
  const Box box = ControlBox(hWnd);
  const bool enabled = hWnd->enabled.load();
  const bool focused = HasFocus(hWnd) && enabled;
  PaintWindowFrame(s, box);  // the same frame enabled or not
  const Box inner{box.left + EditBorder, box.top + EditBorder, box.right - EditBorder, box.bottom - EditBorder};
  PaintFill(s, inner, inner, enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
  const std::uint32_t ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  const std::size_t length = hWnd->text.size();
  // The selection shows only while the box has the keyboard.
  const std::size_t from = focused ? SelStart(st) : length, to = focused ? SelEnd(st) : length;
  PaintRun(hWnd, s, inner, 0, from, ink, false, 0);
  PaintRun(hWnd, s, inner, from, to, GetSysColor(COLOR_HIGHLIGHTTEXT), true, GetSysColor(COLOR_HIGHLIGHT));
  PaintRun(hWnd, s, inner, to, length, ink, false, 0);
  if (focused && st.caretOn) {
    const HFONT font = FontOfControl(hWnd);
    const int x = box.left + TextLeft() + FontTextWidth(font, hWnd->text.substr(0, st.caret));
    const int y0 = box.top + TextTop(hWnd);
    // The caret inverts what lies under it, so it shows on text and on the selection alike.
    for (int y = std::max(y0, inner.top); y < std::min(y0 + FontCellHeight(font), inner.bottom); ++y) {
      if (x >= inner.left && x < inner.right && x < s.width && y < s.height) {
        std::uint32_t& px = s.px[static_cast<std::size_t>(y) * s.width + x];
        px ^= 0xFFFFFF;
      }
    }
  }
}

void Blink(HWND hWnd) {
  if (!HasFocus(hWnd) || !hWnd->enabled.load()) {
    KillTimer(hWnd, CaretTimer);
    return;
  }
  EditState& st = EditStateOf(hWnd);
  st.caretOn = !st.caretOn;
  DrawControl(hWnd);
}

LRESULT EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  EditState& st = EditStateOf(hWnd);
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_CHAR: {
      // Only printable Latin-1 is text; Backspace and the rest arrive as keys.
      const unsigned c = static_cast<unsigned>(wParam);
      if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0xFF) return 0;
      ReplaceSelection(hWnd, std::string(1, static_cast<char>(c)));
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(hWnd, wParam);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(hWnd);
      const std::size_t at = PositionAt(hWnd, GET_X_LPARAM(lParam));
      st.dragging = true;
      MoveCaret(hWnd, at, (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st.dragging && (wParam & MK_LBUTTON) != 0) {
        const std::size_t at = PositionAt(hWnd, GET_X_LPARAM(lParam));
        if (at != st.caret) MoveCaret(hWnd, at, true);
      }
      return 0;
    case WM_LBUTTONUP:
      st.dragging = false;
      return 0;
    case WM_SETFOCUS:
      ShowCaretNow(hWnd);
      DrawControl(hWnd);
      Notify(hWnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st.dragging = false;
      KillTimer(hWnd, CaretTimer);
      DrawControl(hWnd);
      Notify(hWnd, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      st.dragging = false;
      DrawControl(hWnd);
      return 0;
    case WM_TIMER:
      if (wParam == CaretTimer) Blink(hWnd);
      return 0;
    case WM_COPY:
      Copy(hWnd);
      return 0;
    case WM_CUT:
      Cut(hWnd);
      return 0;
    case WM_PASTE:
      Paste(hWnd);
      return 0;
    case WM_SETTEXT:
      // The program's own text is taken whole; only typing and pasting are held to the box's width.
      st.anchor = st.caret = 0;
      NoteCaret(hWnd, 0, 0);
      return ControlDefProc(hWnd, msg, wParam, lParam);
    case EM_GETSEL: {
      const DWORD from = static_cast<DWORD>(SelStart(st)), to = static_cast<DWORD>(SelEnd(st));
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = from;
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = to;
      return static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(std::min<DWORD>(from, 0xFFFF)),
                                             static_cast<WORD>(std::min<DWORD>(to, 0xFFFF))));
    }
    case EM_SETSEL: {
      const auto from = static_cast<std::intptr_t>(wParam);
      const auto to = static_cast<std::intptr_t>(lParam);
      const std::size_t length = hWnd->text.size();
      if (from < 0) {
        st.anchor = st.caret;  // -1: no selection, the caret stays
      } else {
        st.anchor = std::min<std::size_t>(static_cast<std::size_t>(from), length);
        st.caret = to < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(to), length);
      }
      Moved(hWnd);
      return 0;
    }
    default:
      return ControlDefProc(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

AccessRole EditRole(DWORD) { return AccessRole::Entry; }

void RegisterEditClass() { RegisterSystemClass("EDIT", {EditProc, PaintEdit, nullptr, nullptr, EditRole}); }

}  // namespace core
