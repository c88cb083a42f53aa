// The mirror of the layer's windows that the ATK objects read: one node per window and drawn part, kept up to
// date by the core's notes. Window's thread only.
#pragma once

#include "platform/atk/access_atk.h"

#include <string>
#include <vector>

#include "platform/core/accessibility.h"

namespace atk_access {

enum class Kind { Application, Frame, Alert, Pane, PushButton, CheckBox, Entry, Label, Image };

struct Node {
  Kind kind = Kind::Application;
  HWND window = nullptr;  // the layer's window; for a drawn part, the window that draws it
  int part = -1;          // which drawn part; -1 for a window
  Node* parent = nullptr;
  std::vector<Node*> children;  // a drawn text, the child windows in the order they were made, a drawn picture
  std::string text;             // title, label, contents or a part's name (UTF-8)
  std::string name;             // the name given in place of the text (SetAccessibleName)
  std::string description;
  core::AccessBox box;
  bool enabled = true, checked = false, focused = false, active = false, minimized = false;
  int caret = 0, anchor = 0;  // in characters
  AtkObject* object = nullptr;
};

// The application's node: the root of every top-level window. Made with the first note.
Node* Root();
// The node of a window, or of one of its drawn parts; null when there is none.
Node* FindNode(HWND window, int part = -1);
// The top-level window's node a node belongs to (itself for a top-level window); null for the root.
Node* TopOf(const Node* node);
// What a reader calls the node: the name given for it, else its text (an entry box has only the former).
std::string DisplayedName(const Node* node);
bool IsShowing(const Node* node);

// Brings the mirror up to date and tells the ATK objects' listeners (the bridge) what changed.
void ApplyNote(const core::AccessNote& note);
// Forgets every node; their objects go defunct and are let go of.
void ClearTree();
// Tells again which window is active and which control in it has the focus: for listeners that came after.
void AnnounceActiveWindows();

}  // namespace atk_access
