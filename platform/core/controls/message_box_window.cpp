// The message box's window: its layout from the text's extent, its place over its owner, its picture.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/accessibility.h"
#include "platform/core/controls/control_paint.h"
#include "platform/core/controls/message_box.h"
#include "platform/core/draw/font.h"
#include "platform/core/draw/icons.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/class_table.h"
#include "platform/core/windows/desktop_scale.h"
#include "platform/core/windows/present.h"
#include "platform/core/window_frame.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

// The client area: the icon (if asked for) at the top left, the text beside it, the button centred below.
constexpr int Margin = 12;
constexpr int IconSize = 32;
constexpr int IconTextGap = 12;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 23;
constexpr int ButtonGap = 12;  // between the icon or the text and the button
constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
constexpr DWORD OkStyle = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;

struct Layout {
  bool icon = false;
  std::vector<std::string> lines;
  int lineHeight = 0;
  int clientW = 0, clientH = 0;
  int iconX = 0, iconY = 0;
  int textX = 0, textY = 0;
  int buttonX = 0, buttonY = 0;
};

// What the box's WM_CREATE is handed.
struct Request {
  std::string text;
  Layout layout;
};

struct BoxState : ControlState {
  std::string text;
  Layout layout;
  bool answered = false;
  int answer = 0;
};

constexpr char BoxClassName[] = "VexloraMessageBox";

LRESULT MessageBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The box's state, and the hold on its record that keeps the state there while it is used.
struct HeldBox {
  WindowRef window;
  BoxState* state = nullptr;
};

HeldBox BoxStateOf(HWND hWnd) {
  WindowRef w = LiveWindow(hWnd);
  if (w == nullptr || w->proc != MessageBoxProc || !w->control) return {};
  BoxState* state = static_cast<BoxState*>(w->control.get());
  return {std::move(w), state};
}

// Adds the lines of one paragraph, broken between words where a line would be wider than maxWidth; a word
// wider than that alone is broken between characters.
void WrapParagraph(HFONT font, const std::string& p, int maxWidth, std::vector<std::string>* lines) {
  std::string line;
  std::size_t i = 0;
  while (i < p.size()) {
    std::size_t wordEnd = i;  // the next word with the blanks before it
    while (wordEnd < p.size() && p[wordEnd] == ' ') ++wordEnd;
    while (wordEnd < p.size() && p[wordEnd] != ' ') ++wordEnd;
    const std::string longer = line + p.substr(i, wordEnd - i);
    if (FontTextWidth(font, longer) <= maxWidth) {
      line = longer;
      i = wordEnd;
    } else if (!line.empty()) {
      lines->push_back(line);
      line.clear();
      while (i < p.size() && p[i] == ' ') ++i;  // a broken line's next one starts with its word
    } else {
      std::size_t fits = i + 1;
      while (fits < wordEnd && FontTextWidth(font, p.substr(i, fits + 1 - i)) <= maxWidth) ++fits;
      lines->push_back(p.substr(i, fits - i));
      i = fits;
    }
  }
  if (!line.empty() || p.empty()) lines->push_back(line);
}

std::vector<std::string> Wrap(HFONT font, const std::string& text, int maxWidth) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
    WrapParagraph(font, paragraph, maxWidth, &lines);
    if (end == std::string::npos) return lines;
    start = end + 1;
  }
}

// The box grows with its text, up to five eighths of the screen's width; longer lines are wrapped.
Layout MakeLayout(const std::string& text, bool icon, int screenW) {
  const HFONT font = DialogFont();
  Layout l;
  l.icon = icon;
  l.textX = icon ? Margin + IconSize + IconTextGap : Margin;
  l.lines = Wrap(font, text, std::max(ButtonWidth, screenW * 5 / 8 - l.textX - Margin));
  l.lineHeight = FontCellHeight(font);
  int textW = 0;
  for (const std::string& line : l.lines) textW = std::max(textW, FontTextWidth(font, line));
  const int textH = static_cast<int>(l.lines.size()) * l.lineHeight;
  const int contentH = icon ? std::max(IconSize, textH) : textH;
  l.iconX = Margin;
  l.iconY = Margin + (contentH - IconSize) / 2;
  l.textY = Margin + (contentH - textH) / 2;
  l.clientW = std::max(l.textX + textW + Margin, ButtonWidth + 2 * Margin);
  l.buttonX = (l.clientW - ButtonWidth) / 2;
  l.buttonY = Margin + contentH + ButtonGap;
  l.clientH = l.buttonY + ButtonHeight + Margin;
  return l;
}

// Centred over the owner where it stands now, or over the screen when there is none or it is minimised;
// kept on the screen where it fits.
void Place(HWND owner, int outerW, int outerH, int* x, int* y) {
  int screenW = 0, screenH = 0;
  desktop_scale::ScreenSize(&screenW, &screenH);
  bool overOwner = false;
  int ownerX = 0, ownerY = 0, ownerW = 0, ownerH = 0;
  const WindowRef o = LiveWindow(owner);
  if (o != nullptr) {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (o->alive && !o->minimized) {
      overOwner = true;
      ownerX = o->x;
      ownerY = o->y;
      ownerW = o->width;
      ownerH = o->height;
    }
  }
  if (overOwner && o->native != nullptr) desktop_scale::NativePosition(o->native, &ownerX, &ownerY);
  if (overOwner) {
    *x = ownerX + (ownerW - outerW) / 2;
    *y = ownerY + (ownerH - outerH) / 2;
  } else {
    *x = (screenW - outerW) / 2;
    *y = (screenH - outerH) / 2;
  }
  *x = std::clamp(*x, 0, std::max(0, screenW - outerW));
  *y = std::clamp(*y, 0, std::max(0, screenH - outerH));
}

LRESULT Create(HWND hWnd, const CREATESTRUCTA& create) {
  auto state = std::make_unique<BoxState>();
  if (const auto* request = static_cast<const Request*>(create.lpCreateParams)) {
    state->text = request->text;
    state->layout = request->layout;
  } else {
    int screenW = 0, screenH = 0;
    desktop_scale::ScreenSize(&screenW, &screenH);
    state->layout = MakeLayout("", false, screenW);
  }
  const Layout& l = state->layout;
  if (const WindowRef w = LiveWindow(hWnd)) w->control = std::move(state);
  HWND ok = CreateWindowExA(0, "BUTTON", "OK", OkStyle, l.buttonX, l.buttonY, ButtonWidth, ButtonHeight, hWnd,
                            reinterpret_cast<HMENU>(static_cast<std::intptr_t>(IDOK)), nullptr, nullptr);
  return ok != nullptr ? 0 : -1;
}

void Paint(HWND hWnd) {
  PAINTSTRUCT ps;
  BeginPaint(hWnd, &ps);  // brings back the background and the button
  if (const HeldBox box = BoxStateOf(hWnd); box.state != nullptr) {
    const Layout& l = box.state->layout;
    const HFONT font = DialogFont();
    PlatformWindow& top = box.window->Top();
    {
      std::lock_guard<std::mutex> guard(top.guard);
      Surface& s = top.client;
      if (l.icon) DrawIconPixels(s, l.iconX, l.iconY, *LoadIconA(nullptr, IDI_ERROR));
      for (std::size_t i = 0; i < l.lines.size(); ++i) {
        FontDrawText(font, s, l.textX, l.textY + static_cast<int>(i) * l.lineHeight, l.lines[i],
                     GetSysColor(COLOR_WINDOWTEXT), false, 0, 0, 0, s.width, s.height);
      }
    }
    MarkSurfaceChanged(top);
  }
  EndPaint(hWnd, &ps);
}

void Answer(HWND hWnd, int answer) {
  const HeldBox box = BoxStateOf(hWnd);
  BoxState* st = box.state;
  if (st == nullptr || st->answered) return;
  st->answered = true;
  st->answer = answer;
}

LRESULT MessageBoxProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      return Create(hWnd, *reinterpret_cast<const CREATESTRUCTA*>(lParam));
    case WM_PAINT:
      Paint(hWnd);
      return 0;
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED) Answer(hWnd, IDOK);
      return 0;
    case WM_CLOSE:
      Answer(hWnd, IDOK);  // the close box gives the one answer there is
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace

AccessRole AlertRole(DWORD) { return AccessRole::Alert; }

void RegisterMessageBoxClass() {
  const auto buttonFace = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
  RegisterSystemClass(BoxClassName, {MessageBoxProc, nullptr, nullptr, buttonFace, AlertRole});
}

HWND CreateMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, bool errorIcon) {
  int screenW = 0, screenH = 0;
  desktop_scale::ScreenSize(&screenW, &screenH);
  Request request{text, MakeLayout(text, errorIcon, screenW)};
  const int outerW = request.layout.clientW + 2 * WindowFrameWidth;
  const int outerH = request.layout.clientH + 2 * WindowFrameWidth + WindowCaptionHeight;
  int x = 0, y = 0;
  Place(owner, outerW, outerH, &x, &y);
  HWND box = CreateWindowExA(0, BoxClassName, caption.c_str(), BoxStyle, x, y, outerW, outerH, owner, nullptr,
                             nullptr, &request);
  if (box == nullptr) return nullptr;
  const Layout& l = request.layout;
  NotePart(box, MessageTextPart, AccessRole::Label, text, "",
           {l.textX, l.textY, l.clientW - Margin, l.textY + static_cast<int>(l.lines.size()) * l.lineHeight});
  std::vector<HWND> buttons;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (const PlatformWindow* w = LiveWindowLocked(box)) buttons = w->children;
  }
  if (!buttons.empty()) SetFocus(buttons.front());
  // Painted before the loop first presents it: the box never shows without its text.
  CallWindowProcedure(box, WM_PAINT, 0, 0);
  return box;
}

bool MessageBoxAnswered(HWND box, int* answer) {
  const HeldBox held = BoxStateOf(box);
  const BoxState* st = held.state;
  if (st == nullptr || !st->answered) return false;
  *answer = st->answer;
  return true;
}

bool MessageBoxText(HWND window, std::string* text) {
  const HeldBox box = BoxStateOf(window);
  if (box.state == nullptr) return false;
  *text = box.state->text;
  return true;
}

}  // namespace core
