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
#include "platform/core/windows/window_table.h"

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

EditState& EditStateOf(PlatformWindow& w) {
  if (!w.control) w.control = std::make_unique<EditState>();
  return static_cast<EditState&>(*w.control);
}

// The selection is the half-open range [SelStart, SelEnd): anchor 5 and caret 2 select characters
// 2 to 4, and equal ends mean no selection.
std::size_t SelStart(const EditState& st) { return std::min(st.anchor, st.caret); }
std::size_t SelEnd(const EditState& st) { return std::max(st.anchor, st.caret); }

int TextLeft() { return EditBorder + EditMargin; }
int TextTop(PlatformWindow& w) { return EditBorder + std::max(0, (w.height - 2 * EditBorder - FontCellHeight(FontOfControl(w))) / 2); }

bool Fits(PlatformWindow& w, const std::string& text) {
  return FontTextWidth(FontOfControl(w), text) <= EditTextRoom(w.width);
}

void Notify(PlatformWindow& w, WORD code) {
  if (w.parent == nullptr) return;
  SendMessageA(w.parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w.id), code),
               reinterpret_cast<LPARAM>(w.handle));
}

// The caret shows at once after anything the user does, and blinks from then on while the box has the keyboard.
void ShowCaretNow(PlatformWindow& w) {
  EditStateOf(w).caretOn = true;
  if (HasFocus(w)) SetTimer(w.handle, CaretTimer, CaretBlinkMs, nullptr);
}

void Changed(PlatformWindow& w) {
  ShowCaretNow(w);
  NoteText(w);
  NoteCaret(w.handle, EditStateOf(w).caret, EditStateOf(w).anchor);
  Notify(w, EN_UPDATE);
  DrawControl(w.handle);
  Notify(w, EN_CHANGE);
}

void Moved(PlatformWindow& w) {
  ShowCaretNow(w);
  NoteCaret(w.handle, EditStateOf(w).caret, EditStateOf(w).anchor);
  DrawControl(w.handle);
}

// Replaces the selection with as much of `text` as still fits the box; EN_MAXTEXT when some is refused.
void ReplaceSelection(PlatformWindow& w, const std::string& text) {
  EditState& st = EditStateOf(w);
  const std::string& old = w.text;
  const std::size_t from = SelStart(st), to = SelEnd(st);
  const std::string before = old.substr(0, from), after = old.substr(to);
  // The longest start of `text` that fits. Widths only grow as characters are added, so a binary search
  // finds it in a few measurements; trying one length after another would freeze the window on a long paste.
  std::size_t fitting = 0, tooLong = text.size() + 1;
  while (tooLong - fitting > 1) {
    const std::size_t middle = fitting + (tooLong - fitting) / 2;
    if (Fits(w, before + text.substr(0, middle) + after)) {
      fitting = middle;
    } else {
      tooLong = middle;
    }
  }
  const std::size_t take = fitting;
  if (take == 0 && !text.empty()) {
    Notify(w, EN_MAXTEXT);
    return;
  }
  if (take == 0 && from == to) return;
  w.text = before + text.substr(0, take) + after;
  st.anchor = st.caret = from + take;
  Changed(w);
  if (take < text.size()) Notify(w, EN_MAXTEXT);
}

void DeleteRange(PlatformWindow& w, std::size_t from, std::size_t to) {
  if (from >= to) return;
  EditState& st = EditStateOf(w);
  w.text.erase(from, to - from);
  st.anchor = st.caret = from;
  Changed(w);
}

void Copy(PlatformWindow& w) {
  const EditState& st = EditStateOf(w);
  if (SelStart(st) == SelEnd(st)) return;
  ChosenBackend().setClipboardText(Latin1ToUtf8(w.text.substr(SelStart(st), SelEnd(st) - SelStart(st))));
}

void Cut(PlatformWindow& w) {
  const EditState& st = EditStateOf(w);
  if (SelStart(st) == SelEnd(st)) return;
  Copy(w);
  DeleteRange(w, SelStart(st), SelEnd(st));
}

// Pasted text keeps only what the box can hold: printable Latin-1, no line breaks, tabs or other controls.
void Paste(PlatformWindow& w) {
  std::string got;
  if (!ChosenBackend().getClipboardText(&got)) return;
  ReplaceSelection(w, Utf8ToPrintableLatin1(got));
}

// The character boundary nearest to x (the box's own coordinates).
std::size_t PositionAt(PlatformWindow& w, int x) {
  const HFONT font = FontOfControl(w);
  const std::string& text = w.text;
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

void MoveCaret(PlatformWindow& w, std::size_t to, bool extend) {
  EditState& st = EditStateOf(w);
  st.caret = std::min(to, w.text.size());
  if (!extend) st.anchor = st.caret;
  Moved(w);
}

void KeyDown(PlatformWindow& w, WPARAM key) {
  EditState& st = EditStateOf(w);
  const bool shift = GetKeyState(static_cast<int>(VK_SHIFT)) < 0;
  const bool ctrl = GetKeyState(static_cast<int>(VK_CONTROL)) < 0;
  const std::size_t length = w.text.size();
  const bool selection = SelStart(st) != SelEnd(st);
  switch (key) {
    case VK_LEFT:
      if (!shift && selection) return MoveCaret(w, SelStart(st), false);
      return MoveCaret(w, st.caret > 0 ? st.caret - 1 : 0, shift);
    case VK_RIGHT:
      if (!shift && selection) return MoveCaret(w, SelEnd(st), false);
      return MoveCaret(w, st.caret + 1, shift);
    case VK_HOME:
      return MoveCaret(w, 0, shift);
    case VK_END:
      return MoveCaret(w, length, shift);
    case VK_BACK:
      if (selection) return DeleteRange(w, SelStart(st), SelEnd(st));
      if (st.caret > 0) DeleteRange(w, st.caret - 1, st.caret);
      return;
    case VK_DELETE:
      if (shift && !ctrl) return Cut(w);
      if (selection) return DeleteRange(w, SelStart(st), SelEnd(st));
      if (st.caret < length) DeleteRange(w, st.caret, st.caret + 1);
      return;
    case VK_INSERT:
      if (ctrl && !shift) Copy(w);
      if (shift && !ctrl) Paste(w);
      return;
    default:
      break;
  }
  if (!ctrl) return;
  switch (key) {
    case 'A':
      st.anchor = 0;
      st.caret = length;
      Moved(w);
      return;
    case 'C':
      return Copy(w);
    case 'X':
      return Cut(w);
    case 'V':
      return Paste(w);
    default:
      return;
  }
}

// The part of a character run [from, to) drawn at its place in the text.
void PaintRun(PlatformWindow& w, Surface& s, const Box& clip, std::size_t from, std::size_t to, std::uint32_t fg,
              bool opaque, std::uint32_t bg) {
  if (from >= to) return;
  const HFONT font = FontOfControl(w);
  const Box box = ControlBox(w);
  const int x = box.left + TextLeft() + FontTextWidth(font, w.text.substr(0, from));
  FontDrawText(font, s, x, box.top + TextTop(w), w.text.substr(from, to - from), fg, opaque, bg, clip.left,
               clip.top, clip.right, clip.bottom);
}

// The class's paint function; called with the picture's guard held.
void PaintEdit(PlatformWindow* control, Surface& s) {
  PlatformWindow& w = *control;
  const EditState& st = EditStateOf(w);
  const Box box = ControlBox(w);
  const bool enabled = w.enabled.load();
  const bool focused = HasFocus(w) && enabled;
  PaintWindowFrame(s, box);  // the same frame enabled or not
  const Box inner{box.left + EditBorder, box.top + EditBorder, box.right - EditBorder, box.bottom - EditBorder};
  PaintFill(s, inner, inner, enabled ? GetSysColor(COLOR_WINDOW) : GetSysColor(COLOR_BTNFACE));
  const std::uint32_t ink = enabled ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
  const std::size_t length = w.text.size();
  // The selection shows only while the box has the keyboard.
  const std::size_t from = focused ? SelStart(st) : length, to = focused ? SelEnd(st) : length;
  PaintRun(w, s, inner, 0, from, ink, false, 0);
  PaintRun(w, s, inner, from, to, GetSysColor(COLOR_HIGHLIGHTTEXT), true, GetSysColor(COLOR_HIGHLIGHT));
  PaintRun(w, s, inner, to, length, ink, false, 0);
  if (focused && st.caretOn) {
    const HFONT font = FontOfControl(w);
    const int x = box.left + TextLeft() + FontTextWidth(font, w.text.substr(0, st.caret));
    const int y0 = box.top + TextTop(w);
    // The caret inverts what lies under it, so it shows on text and on the selection alike.
    for (int y = std::max(y0, inner.top); y < std::min(y0 + FontCellHeight(font), inner.bottom); ++y) {
      if (x >= inner.left && x < inner.right && x < s.width && y < s.height) {
        std::uint32_t& px = s.px[static_cast<std::size_t>(y) * s.width + x];
        px ^= 0xFFFFFF;
      }
    }
  }
}

void Blink(PlatformWindow& w) {
  if (!HasFocus(w) || !w.enabled.load()) {
    KillTimer(w.handle, CaretTimer);
    return;
  }
  EditState& st = EditStateOf(w);
  st.caretOn = !st.caretOn;
  DrawControl(w.handle);
}

LRESULT EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  const WindowRef self = LiveWindow(hWnd);
  if (self == nullptr) return 0;
  PlatformWindow& w = *self;
  EditState& st = EditStateOf(w);
  switch (msg) {
    case WM_CREATE:
      return 0;
    case WM_CHAR: {
      // Only printable Latin-1 is text; Backspace and the rest arrive as keys.
      const unsigned c = static_cast<unsigned>(wParam);
      if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0) || c > 0xFF) return 0;
      ReplaceSelection(w, std::string(1, static_cast<char>(c)));
      return 0;
    }
    case WM_KEYDOWN:
      KeyDown(w, wParam);
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(w.handle);
      const std::size_t at = PositionAt(w, GET_X_LPARAM(lParam));
      st.dragging = true;
      MoveCaret(w, at, (wParam & MK_SHIFT) != 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (st.dragging && (wParam & MK_LBUTTON) != 0) {
        const std::size_t at = PositionAt(w, GET_X_LPARAM(lParam));
        if (at != st.caret) MoveCaret(w, at, true);
      }
      return 0;
    case WM_LBUTTONUP:
      st.dragging = false;
      return 0;
    case WM_SETFOCUS:
      ShowCaretNow(w);
      DrawControl(w.handle);
      Notify(w, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      st.dragging = false;
      KillTimer(w.handle, CaretTimer);
      DrawControl(w.handle);
      Notify(w, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      st.dragging = false;
      DrawControl(w.handle);
      return 0;
    case WM_TIMER:
      if (wParam == CaretTimer) Blink(w);
      return 0;
    case WM_COPY:
      Copy(w);
      return 0;
    case WM_CUT:
      Cut(w);
      return 0;
    case WM_PASTE:
      Paste(w);
      return 0;
    case WM_SETTEXT:
      // The program's own text is taken whole; only typing and pasting are held to the box's width.
      st.anchor = st.caret = 0;
      NoteCaret(w.handle, 0, 0);
      return ControlDefProc(w.handle, msg, wParam, lParam);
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
      const std::size_t length = w.text.size();
      if (from < 0) {
        st.anchor = st.caret;  // -1: no selection, the caret stays
      } else {
        st.anchor = std::min<std::size_t>(static_cast<std::size_t>(from), length);
        st.caret = to < 0 ? length : std::min<std::size_t>(static_cast<std::size_t>(to), length);
      }
      Moved(w);
      return 0;
    }
    default:
      return ControlDefProc(w.handle, msg, wParam, lParam);
  }
}

}  // namespace

AccessRole EditRole(DWORD) { return AccessRole::Entry; }

void RegisterEditClass() { RegisterSystemClass("EDIT", {EditProc, PaintEdit, nullptr, nullptr, EditRole}); }

}  // namespace core
