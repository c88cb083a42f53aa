// The mirror kept up to date by the core's notes, and each change told as the ATK signal a toolkit emits
// for it: children added and removed, names, states, text, caret, window events.
#include "platform/atk/access_tree.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "platform/atk/access_objects.h"

namespace atk_access {

namespace {

using core::AccessChange;
using core::AccessNote;
using core::AccessRole;

struct Tree {
  std::unique_ptr<Node> root;
  // Windows under (window, -1), drawn parts under (the window that draws them, part).
  std::map<std::pair<HWND, int>, std::unique_ptr<Node>> nodes;
};

Tree& TheTree() {
  static Tree* tree = new Tree;  // never destroyed: the backend closes from an exit handler
  return *tree;
}

Kind KindOf(AccessRole role) {
  switch (role) {
    case AccessRole::Frame:
      return Kind::Frame;
    case AccessRole::Alert:
      return Kind::Alert;
    case AccessRole::Pane:
      return Kind::Pane;
    case AccessRole::PushButton:
      return Kind::PushButton;
    case AccessRole::CheckBox:
      return Kind::CheckBox;
    case AccessRole::Entry:
      return Kind::Entry;
    case AccessRole::Label:
      return Kind::Label;
    case AccessRole::Image:
      return Kind::Image;
  }
  return Kind::Pane;
}

bool IsTopLevel(const Node* node) { return node->kind == Kind::Frame || node->kind == Kind::Alert; }

int IndexIn(const Node* parent, const Node* child) {
  const auto it = std::find(parent->children.begin(), parent->children.end(), child);
  return it == parent->children.end() ? -1 : static_cast<int>(it - parent->children.begin());
}

// In reading order: a drawn text (a message) before the controls, which follow in the order they were
// made, and a drawn picture after them.
void Attach(Node* node) {
  Node* parent = node->parent;
  auto& siblings = parent->children;
  auto at = siblings.end();
  if (node->kind == Kind::Label) {
    at = std::find_if(siblings.begin(), siblings.end(), [](const Node* c) { return c->kind != Kind::Label; });
  } else if (node->part < 0) {
    at = std::find_if(siblings.begin(), siblings.end(), [](const Node* c) { return c->kind == Kind::Image; });
  }
  at = siblings.insert(at, node);
  node->object = NewAccessible(node);
  atk_object_set_parent(node->object, parent->object);
  g_signal_emit_by_name(parent->object, "children-changed::add", static_cast<guint>(at - siblings.begin()),
                        node->object);
}

Node* Make(const AccessNote& note, Kind kind, Node* parent) {
  auto owned = std::make_unique<Node>();
  Node* node = owned.get();
  node->kind = kind;
  node->window = note.window;
  node->part = note.change == AccessChange::Part ? note.part : -1;
  node->parent = parent;
  node->text = note.text;
  node->description = note.description;
  node->box = note.box;
  node->enabled = note.change == AccessChange::Part || note.on;
  TheTree().nodes[{node->window, node->part}] = std::move(owned);
  Attach(node);
  return node;
}

void Created(const AccessNote& note) {
  Node* parent = note.parent == nullptr ? Root() : FindNode(note.parent);
  if (parent == nullptr || FindNode(note.window) != nullptr) return;
  Node* node = Make(note, KindOf(note.role), parent);
  if (IsTopLevel(node)) g_signal_emit_by_name(node->object, "create");
}

void Collect(Node* node, std::vector<Node*>* out) {
  for (Node* c : node->children) Collect(c, out);
  out->push_back(node);
}

// Children before their parents, each object told that it is defunct before it is let go of.
void Remove(Node* node) {
  Node* parent = node->parent;
  if (IsTopLevel(node)) g_signal_emit_by_name(node->object, "destroy");
  const int index = IndexIn(parent, node);
  if (index >= 0) {
    parent->children.erase(parent->children.begin() + index);
    g_signal_emit_by_name(parent->object, "children-changed::remove", static_cast<guint>(index), node->object);
  }
  std::vector<Node*> gone;
  Collect(node, &gone);
  for (Node* n : gone) {
    DetachAccessible(n);
    TheTree().nodes.erase({n->window, n->part});
  }
}

void NotifyState(Node* node, AtkStateType state, bool on) { atk_object_notify_state_change(node->object, state, on); }

// A single-line text changes in one place: what went and what came, as a toolkit's entry reports them.
void TextReplaced(Node* node, const std::string& text) {
  const std::string old = node->text;
  const glong oldLength = g_utf8_strlen(old.c_str(), -1), newLength = g_utf8_strlen(text.c_str(), -1);
  glong prefix = 0;
  while (prefix < oldLength && prefix < newLength &&
         g_utf8_get_char(g_utf8_offset_to_pointer(old.c_str(), prefix)) ==
             g_utf8_get_char(g_utf8_offset_to_pointer(text.c_str(), prefix))) {
    ++prefix;
  }
  glong suffix = 0;
  while (suffix < oldLength - prefix && suffix < newLength - prefix &&
         g_utf8_get_char(g_utf8_offset_to_pointer(old.c_str(), oldLength - 1 - suffix)) ==
             g_utf8_get_char(g_utf8_offset_to_pointer(text.c_str(), newLength - 1 - suffix))) {
    ++suffix;
  }
  const glong removed = oldLength - prefix - suffix, inserted = newLength - prefix - suffix;
  if (removed > 0) {
    gchar* gone = g_utf8_substring(old.c_str(), prefix, prefix + removed);
    g_signal_emit_by_name(node->object, "text-remove", static_cast<gint>(prefix), static_cast<gint>(removed), gone);
    g_free(gone);
  }
  node->text = text;
  if (inserted > 0) {
    gchar* came = g_utf8_substring(text.c_str(), prefix, prefix + inserted);
    g_signal_emit_by_name(node->object, "text-insert", static_cast<gint>(prefix), static_cast<gint>(inserted), came);
    g_free(came);
  }
}

void Focused(Node* node, bool on) {
  node->focused = on;
  NotifyState(node, ATK_STATE_FOCUSED, on);
  if (on) {
    // The bridge's "focus:" event still comes from the focus tracker, which ATK keeps for it.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    atk_focus_tracker_notify(node->object);
    G_GNUC_END_IGNORE_DEPRECATIONS
  }
}

Node* FocusedIn(Node* node) {
  if (node->focused) return node;
  for (Node* c : node->children) {
    if (Node* f = FocusedIn(c)) return f;
  }
  return nullptr;
}

void Activated(Node* node, bool on) {
  node->active = on;
  NotifyState(node, ATK_STATE_ACTIVE, on);
  g_signal_emit_by_name(node->object, on ? "activate" : "deactivate");
  // The focus is told again inside the window that has just come to the front, as a toolkit does.
  if (Node* f = on ? FocusedIn(node) : nullptr; f != nullptr && f != node) Focused(f, true);
}

void Minimized(Node* node, bool on) {
  node->minimized = on;
  NotifyState(node, ATK_STATE_ICONIFIED, on);
  NotifyState(node, ATK_STATE_SHOWING, !on);
  g_signal_emit_by_name(node->object, on ? "minimize" : "restore");
}

void Enabled(Node* node, bool on) {
  node->enabled = on;
  NotifyState(node, ATK_STATE_ENABLED, on);
  NotifyState(node, ATK_STATE_SENSITIVE, on);
  if (!IsTopLevel(node) && node->kind != Kind::Pane) NotifyState(node, ATK_STATE_FOCUSABLE, on);
}

void CaretMoved(Node* node, int caret, int anchor) {
  const int oldFrom = std::min(node->caret, node->anchor), oldTo = std::max(node->caret, node->anchor);
  const bool moved = caret != node->caret;
  node->caret = caret;
  node->anchor = anchor;
  if (moved) g_signal_emit_by_name(node->object, "text-caret-moved", static_cast<gint>(caret));
  if (std::min(caret, anchor) != oldFrom || std::max(caret, anchor) != oldTo) {
    g_signal_emit_by_name(node->object, "text-selection-changed");
  }
}

void TextChanged(Node* node, const std::string& text) {
  if (node->kind == Kind::Entry) {
    TextReplaced(node, text);
    return;
  }
  node->text = text;
  atk_object_set_name(node->object, DisplayedName(node).c_str());
}

void PartChanged(const AccessNote& note) {
  Node* owner = FindNode(note.window);
  if (owner == nullptr) return;
  Node* node = FindNode(note.window, note.part);
  if (node == nullptr) {
    node = Make(note, KindOf(note.role), owner);
    return;
  }
  node->box = note.box;
  if (node->text != note.text) {
    node->text = note.text;
    atk_object_set_name(node->object, DisplayedName(node).c_str());
  }
  if (node->description != note.description) {
    node->description = note.description;
    atk_object_set_description(node->object, node->description.c_str());
  }
}

}  // namespace

Node* Root() {
  Tree& t = TheTree();
  if (!t.root) {
    t.root = std::make_unique<Node>();
    t.root->kind = Kind::Application;
    t.root->text = program_invocation_short_name;
    t.root->object = NewAccessible(t.root.get());
  }
  return t.root.get();
}

Node* FindNode(HWND window, int part) {
  const auto& nodes = TheTree().nodes;
  const auto it = nodes.find({window, part});
  return it == nodes.end() ? nullptr : it->second.get();
}

Node* TopOf(const Node* node) {
  while (node != nullptr && node->parent != nullptr && node->parent->kind != Kind::Application) node = node->parent;
  return node != nullptr && node->kind != Kind::Application ? const_cast<Node*>(node) : nullptr;
}

std::string DisplayedName(const Node* node) {
  if (!node->name.empty() || node->kind == Kind::Entry) return node->name;
  return node->text;
}

bool IsShowing(const Node* node) {
  const Node* top = TopOf(node);
  return top != nullptr && !top->minimized;
}

void ApplyNote(const AccessNote& note) {
  if (note.change == AccessChange::Created) return Created(note);
  if (note.change == AccessChange::Part) return PartChanged(note);
  Node* node = FindNode(note.window);
  if (node == nullptr) return;
  switch (note.change) {
    case AccessChange::Destroyed:
      return Remove(node);
    case AccessChange::Text:
      return TextChanged(node, note.text);
    case AccessChange::Name:
      node->name = note.text;
      atk_object_set_name(node->object, DisplayedName(node).c_str());
      return;
    case AccessChange::Enabled:
      return Enabled(node, note.on);
    case AccessChange::Focus:
      return Focused(node, note.on);
    case AccessChange::Checked:
      node->checked = note.on;
      return NotifyState(node, ATK_STATE_CHECKED, note.on);
    case AccessChange::Caret:
      return CaretMoved(node, note.caret, note.anchor);
    case AccessChange::Active:
      return Activated(node, note.on);
    case AccessChange::Minimized:
      return Minimized(node, note.on);
    case AccessChange::Created:
    case AccessChange::Part:
      return;
  }
}

void AnnounceActiveWindows() {
  const Tree& t = TheTree();
  if (!t.root) return;
  for (Node* top : t.root->children) {
    if (top->active) Activated(top, true);
  }
}

void ClearTree() {
  Tree& t = TheTree();
  if (!t.root) return;
  while (!t.root->children.empty()) Remove(t.root->children.back());
  t.nodes.clear();
  DetachAccessible(t.root.get());
  t.root.reset();
}

}  // namespace atk_access
