// Push buttons and check boxes: one action, "click", which reaches the button as a person's click would.
#include "platform/atk/access_input.h"
#include "platform/atk/access_objects.h"

namespace {

using atk_access::Kind;
using atk_access::NodeOf;

// One action, at index 0: the functions below accept that index alone and answer FALSE or null for
// others.
gint ActionCount(AtkAction*) { return 1; }

// TRUE means that the mouse press and release were queued for the window's thread, not that the
// button has reacted yet. FALSE comes back for a wrong index, for an object whose node is gone,
// and when ClickNode refuses a control that takes no input now.
gboolean DoAction(AtkAction* action, gint index) {
  const atk_access::Node* node = NodeOf(action);
  return index == 0 && node != nullptr && atk_access::ClickNode(node) ? TRUE : FALSE;
}

const gchar* ActionName(AtkAction*, gint index) { return index == 0 ? "click" : nullptr; }

const gchar* ActionDescription(AtkAction* action, gint index) {
  const atk_access::Node* node = NodeOf(action);
  if (index != 0 || node == nullptr) return nullptr;
  return node->kind == Kind::CheckBox ? "Ticks or unticks the check box" : "Presses the button";
}

void InitAction(AtkActionIface* iface) {
  iface->get_n_actions = ActionCount;
  iface->do_action = DoAction;
  iface->get_name = ActionName;
  iface->get_localized_name = ActionName;
  iface->get_description = ActionDescription;
}

}  // namespace

struct VexButton {
  VexAccessible parent;
};
struct VexButtonClass {
  VexAccessibleClass parent;
};

// Push buttons and check boxes share this type; TypeOf gives it to both kinds, and role, states
// and the description above tell them apart by node->kind.
G_DEFINE_TYPE_WITH_CODE(VexButton, vex_button, vex_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, atk_access::InitComponent)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_ACTION, InitAction))

static void vex_button_init(VexButton*) {}
static void vex_button_class_init(VexButtonClass*) {}

namespace atk_access {

GType ButtonType() { return vex_button_get_type(); }

}  // namespace atk_access
