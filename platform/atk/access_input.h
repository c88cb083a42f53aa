// What assistive technology asks a control to do, queued to the window's thread as the input a person would
// give: a click, or the keys that select and replace an entry box's text. Nothing runs inside the bridge's
// call, and a control that would not take a person's input now (disabled, under a message box, minimised)
// refuses.
#pragma once

#include <string>

#include "platform/atk/access_tree.h"

namespace atk_access {

bool TakesInput(const Node* node);
// A press and release of the mouse in the middle of the control.
bool ClickNode(const Node* node);
// Into the entry box as typed: a click gives it the keyboard, arrow keys put the caret and the selection
// where they are needed (offsets in characters), and the text or key that follows does the rest.
bool ReplaceTextOf(const Node* node, const std::string& utf8);
bool InsertTextInto(const Node* node, int position, const std::string& utf8);
bool DeleteTextOf(const Node* node, int from, int to);
bool MoveCaretOf(const Node* node, int offset);
bool SelectRangeOf(const Node* node, int from, int to);
// Ctrl+C, Ctrl+X or Ctrl+V on the characters from..to.
bool ClipboardKeyOn(const Node* node, int from, int to, WPARAM letter);

}  // namespace atk_access
