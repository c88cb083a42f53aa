// Actions as input: queued for the window's thread with the backend's own call (host::QueueInput), in the
// screen's pixels of the control's top-level window, as the backend would queue a person's.
#include "platform/atk/access_input.h"

#include "platform/core/host.h"
#include "platform/core/input.h"

namespace atk_access {

namespace {

using core::InputKind;

void Queue(const Node* top, InputKind kind, int x = 0, int y = 0, WPARAM key = 0, unsigned mods = 0,
           std::string text = {}) {
  host::QueueInput(top->window, host::MakeInput(kind, x, y, key, mods, std::move(text)));
}

void Press(const Node* top, WPARAM key, unsigned mods = 0) {
  Queue(top, InputKind::KeyDown, 0, 0, key, mods);
  Queue(top, InputKind::KeyUp, 0, 0, key, mods);
}

void Click(const Node* node) {
  const Node* top = TopOf(node);
  const int x = node->box.x + node->box.width / 2, y = node->box.y + node->box.height / 2;
  Queue(top, InputKind::MouseDown, x, y);
  Queue(top, InputKind::MouseUp, x, y);
}

int Length(const Node* node) { return static_cast<int>(g_utf8_strlen(node->text.c_str(), -1)); }

// The entry box gets the keyboard with a click, as from a person; its caret then goes to `from` and the
// selection reaches to `to`, one arrow key a character.
bool Select(const Node* node, int from, int to) {
  if (node->kind != Kind::Entry || !TakesInput(node)) return false;
  const int length = Length(node);
  if (from < 0 || from > length || to < from || to > length) return false;
  const Node* top = TopOf(node);
  Click(node);
  Press(top, VK_HOME);
  for (int i = 0; i < from; ++i) Press(top, VK_RIGHT);
  for (int i = from; i < to; ++i) Press(top, VK_RIGHT, core::ModShift);
  return true;
}

}  // namespace

bool TakesInput(const Node* node) {
  const Node* top = TopOf(node);
  return top != nullptr && node->enabled && top->enabled && !top->minimized && node->part < 0;
}

bool ClickNode(const Node* node) {
  if (node->kind != Kind::PushButton && node->kind != Kind::CheckBox) return false;
  if (!TakesInput(node)) return false;
  Click(node);
  return true;
}

bool ReplaceTextOf(const Node* node, const std::string& utf8) {
  if (!Select(node, 0, Length(node))) return false;
  const Node* top = TopOf(node);
  if (utf8.empty()) {
    Press(top, VK_DELETE);
  } else {
    Queue(top, InputKind::Text, 0, 0, 0, 0, utf8);
  }
  return true;
}

bool InsertTextInto(const Node* node, int position, const std::string& utf8) {
  if (!Select(node, position, position)) return false;
  if (!utf8.empty()) Queue(TopOf(node), InputKind::Text, 0, 0, 0, 0, utf8);
  return true;
}

bool DeleteTextOf(const Node* node, int from, int to) {
  if (!Select(node, from, to)) return false;
  if (from < to) Press(TopOf(node), VK_DELETE);
  return true;
}

bool MoveCaretOf(const Node* node, int offset) { return Select(node, offset, offset); }

bool SelectRangeOf(const Node* node, int from, int to) { return Select(node, from, to); }

bool ClipboardKeyOn(const Node* node, int from, int to, WPARAM letter) {
  if (!Select(node, from, to)) return false;
  Press(TopOf(node), letter, core::ModCtrl);
  return true;
}

}  // namespace atk_access
