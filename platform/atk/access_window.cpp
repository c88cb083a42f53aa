// Top-level windows, frames and alerts: AtkWindow, whose signals the bridge turns into window:activate and
// the other window events, and their place on the screen.
#include "platform/atk/access_objects.h"

struct VexWindow {
  VexAccessible parent;
};
struct VexWindowClass {
  VexAccessibleClass parent;
};

// AtkWindow has signals only: the tree emits them (access_tree.cpp).
static void InitWindowIface(AtkWindowIface*) {}

G_DEFINE_TYPE_WITH_CODE(VexWindow, vex_window, vex_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_WINDOW, InitWindowIface)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, atk_access::InitComponent))

static void vex_window_init(VexWindow*) {}
static void vex_window_class_init(VexWindowClass*) {}

namespace atk_access {

GType WindowType() { return vex_window_get_type(); }

}  // namespace atk_access
