// What every kind of object shares: its node, its children and place among its parent's, its states, where
// it lies on the screen; the application object at the root.
#include "platform/atk/access_objects.h"

// The base type of all the objects here. Its class functions reach the subclasses by inheritance,
// which is why their own class initialisers are empty.
G_DEFINE_TYPE(VexAccessible, vex_accessible, ATK_TYPE_OBJECT)

namespace atk_access {

namespace {

gint ChildCount(AtkObject* object) {
  const Node* node = NodeOf(object);
  return node != nullptr ? static_cast<gint>(node->children.size()) : 0;
}

// Returns a new reference, which the caller must release; null for an index out of range or an
// object without a node.
AtkObject* RefChild(AtkObject* object, gint index) {
  const Node* node = NodeOf(object);
  if (node == nullptr || index < 0 || index >= static_cast<gint>(node->children.size())) return nullptr;
  return ATK_OBJECT(g_object_ref(node->children[static_cast<std::size_t>(index)]->object));
}

// Searches the parent's list on each call, so the answer follows any change of order there. -1
// stands for a root, a detached object or a node its parent does not list.
gint IndexInParent(AtkObject* object) {
  const Node* node = NodeOf(object);
  if (node == nullptr || node->parent == nullptr) return -1;
  const auto& siblings = node->parent->children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i] == node) return static_cast<gint>(i);
  }
  return -1;
}

bool TakesFocus(Kind kind) { return kind == Kind::PushButton || kind == Kind::CheckBox || kind == Kind::Entry; }

// The states a toolkit gives the same widget: enabled ones are also sensitive, and only they are focusable.
AtkStateSet* RefStates(AtkObject* object) {
  // The set is new on each call and belongs to the caller.
  AtkStateSet* set = atk_state_set_new();
  const Node* node = NodeOf(object);
  // The bridge may still hold a reference after DetachAccessible; all that such an object reports
  // is that it is defunct.
  if (node == nullptr) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  // The application is no window, so none of the states below apply to it.
  if (node->kind == Kind::Application) return set;
  atk_state_set_add_state(set, ATK_STATE_VISIBLE);
  if (IsShowing(node)) atk_state_set_add_state(set, ATK_STATE_SHOWING);
  if (node->enabled) {
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    if (TakesFocus(node->kind)) atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
  }
  if (node->focused) atk_state_set_add_state(set, ATK_STATE_FOCUSED);
  switch (node->kind) {
    case Kind::Alert:
      // A message box is a window too: it adds only the modal state, then falls through to those
      // of a frame.
      atk_state_set_add_state(set, ATK_STATE_MODAL);
      [[fallthrough]];
    case Kind::Frame:
      if (node->active) atk_state_set_add_state(set, ATK_STATE_ACTIVE);
      if (node->minimized) atk_state_set_add_state(set, ATK_STATE_ICONIFIED);
      break;
    case Kind::CheckBox:
      atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
      if (node->checked) atk_state_set_add_state(set, ATK_STATE_CHECKED);
      break;
    case Kind::Entry:
      atk_state_set_add_state(set, ATK_STATE_SINGLE_LINE);
      atk_state_set_add_state(set, ATK_STATE_SELECTABLE_TEXT);
      // A disabled entry box keeps its text selectable for readers but is not reported as
      // editable.
      if (node->enabled) atk_state_set_add_state(set, ATK_STATE_EDITABLE);
      break;
    default:
      break;
  }
  return set;
}

// The caller frees the list together with its strings, so the name and value must be heap copies
// and never literals.
AtkAttributeSet* Attributes(AtkObject*) {
  auto* toolkit = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  toolkit->name = g_strdup("toolkit");
  toolkit->value = g_strdup("Vexlora");
  return g_slist_prepend(nullptr, toolkit);
}

// Without a default case the compiler can warn when a new Kind has no role; the return after the
// switch covers a value outside the enumeration. TypeOf is built the same way and must be extended
// along with it.
AtkRole RoleOf(Kind kind) {
  switch (kind) {
    case Kind::Application:
      return ATK_ROLE_APPLICATION;
    case Kind::Frame:
      return ATK_ROLE_FRAME;
    case Kind::Alert:
      return ATK_ROLE_ALERT;
    case Kind::Pane:
      return ATK_ROLE_PANEL;
    case Kind::PushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case Kind::CheckBox:
      return ATK_ROLE_CHECK_BOX;
    case Kind::Entry:
      return ATK_ROLE_ENTRY;
    case Kind::Label:
      return ATK_ROLE_LABEL;
    case Kind::Image:
      return ATK_ROLE_IMAGE;
  }
  return ATK_ROLE_UNKNOWN;
}

GType TypeOf(Kind kind) {
  switch (kind) {
    case Kind::Application:
      return ApplicationType();
    case Kind::Frame:
    case Kind::Alert:
      return WindowType();
    case Kind::Pane:
      return PaneType();
    case Kind::PushButton:
    case Kind::CheckBox:
      return ButtonType();
    case Kind::Entry:
      return EntryType();
    case Kind::Label:
      return LabelType();
    case Kind::Image:
      return ImageType();
  }
  return PaneType();
}

void ComponentExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  const Node* node = NodeOf(component);
  // Extents of -1 are ATK's way to say that they could not be obtained.
  if (node == nullptr) {
    *x = *y = *width = *height = -1;
    return;
  }
  NodeExtents(node, x, y, width, height, coords);
}

AtkLayer ComponentLayer(AtkComponent* component) {
  const Node* node = NodeOf(component);
  return node != nullptr && (node->kind == Kind::Frame || node->kind == Kind::Alert) ? ATK_LAYER_WINDOW
                                                                                      : ATK_LAYER_WIDGET;
}

}  // namespace

// Links the object to its node but leaves node->object for the caller to set; RefChild and
// DetachAccessible reach the object through that field. Role, name and description are stored in
// the AtkObject here, so a later change to the node does not show until they are set again.
AtkObject* NewAccessible(Node* node) {
  auto* object = static_cast<VexAccessible*>(g_object_new(TypeOf(node->kind), nullptr));
  object->node = node;
  AtkObject* atk = ATK_OBJECT(object);
  atk_object_set_role(atk, RoleOf(node->kind));
  atk_object_set_name(atk, DisplayedName(node).c_str());
  if (!node->description.empty()) atk_object_set_description(atk, node->description.c_str());
  return atk;
}

// Null for a null pointer, for an object of another type and for one already detached, so callers
// test a single result. The interface functions can pass their AtkText or AtkAction pointer as it
// is, since it points at the same instance.
Node* NodeOf(gpointer object) {
  if (!G_TYPE_CHECK_INSTANCE_TYPE(object, vex_accessible_get_type())) return nullptr;
  return reinterpret_cast<VexAccessible*>(object)->node;
}

// Both links are cut before the notice goes out, so a listener that asks the object back finds it
// defunct and never reaches the node. The reference is dropped last, because the object must live
// through the signal. A second call finds no object and does nothing.
void DetachAccessible(Node* node) {
  AtkObject* object = node->object;
  if (object == nullptr) return;
  node->object = nullptr;
  reinterpret_cast<VexAccessible*>(object)->node = nullptr;
  atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  g_object_unref(object);
}

// A window's box is its client area: from its origin on the screen (0, 0 where that is not known); a
// control's and a part's from their top-level window's client area.
void NodeExtents(const Node* node, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
  *width = node->box.width;
  *height = node->box.height;
  // For a control at 30,40 in a pane at 10,10, in a window whose client area starts at 100,200:
  // screen gives 130,240, window gives 30,40 and parent gives 20,30.
  const Node* top = TopOf(node);
  int originX = 0, originY = 0;
  // Coordinates relative to the window need no origin, so the lookup is left out for them.
  if (top != nullptr && coords != ATK_XY_WINDOW) ClientOriginOf(top->window, &originX, &originY);
  *x = node->box.x;
  *y = node->box.y;
  switch (coords) {
    case ATK_XY_SCREEN:
      *x += originX;
      *y += originY;
      break;
    case ATK_XY_WINDOW:
      break;
    case ATK_XY_PARENT:
      // A top-level window has only the application above it, so its place in its parent is its
      // place on the screen. A direct child of the window needs no change, as its box is already
      // measured from there; deeper ones subtract their parent's box.
      if (node == top) {
        *x += originX;
        *y += originY;
      } else if (node->parent != top && node->parent != nullptr) {
        *x -= node->parent->box.x;
        *y -= node->parent->box.y;
      }
      break;
  }
}

// Shared by the types that have a place on the screen; each names it in its own type definition.
void InitComponent(AtkComponentIface* iface) {
  iface->get_extents = ComponentExtents;
  iface->get_layer = ComponentLayer;
}

}  // namespace atk_access

using namespace atk_access;

// The node arrives only after g_object_new returns, so until then NodeOf gives null and the object
// counts as defunct.
static void vex_accessible_init(VexAccessible* self) { self->node = nullptr; }

// Name, role and description are not overridden: ATK's own getters return what NewAccessible
// stored.
static void vex_accessible_class_init(VexAccessibleClass* klass) {
  AtkObjectClass* atk = ATK_OBJECT_CLASS(klass);
  atk->get_n_children = ChildCount;
  atk->ref_child = RefChild;
  atk->get_index_in_parent = IndexInParent;
  atk->ref_state_set = RefStates;
  atk->get_attributes = Attributes;
}

// The application: the root the bridge registers, whose children are the top-level windows.
struct VexApplication {
  VexAccessible parent;
};
struct VexApplicationClass {
  VexAccessibleClass parent;
};
// Unlike the pane below, the application does not implement AtkComponent, as it has no extents to
// report.
G_DEFINE_TYPE(VexApplication, vex_application, vex_accessible_get_type())
static void vex_application_init(VexApplication*) {}
static void vex_application_class_init(VexApplicationClass*) {}

// A child window the program draws itself.
struct VexPane {
  VexAccessible parent;
};
struct VexPaneClass {
  VexAccessibleClass parent;
};
// Adds only a place on the screen to the base type; children and states come from VexAccessible.
G_DEFINE_TYPE_WITH_CODE(VexPane, vex_pane, vex_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, atk_access::InitComponent))
static void vex_pane_init(VexPane*) {}
static void vex_pane_class_init(VexPaneClass*) {}

namespace atk_access {

GType ApplicationType() { return vex_application_get_type(); }
GType PaneType() { return vex_pane_get_type(); }

}  // namespace atk_access
