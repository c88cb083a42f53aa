// The ATK objects of the mirror's nodes: one GObject subclass of AtkObject per kind (access_*.cpp), each
// reading its node; what every kind shares is here.
#pragma once

#include "platform/atk/access_atk.h"

#include "platform/atk/access_tree.h"

// The instance every kind extends: the AtkObject and the node it shows (null once the node is gone).
struct VexAccessible {
  AtkObject parent;
  atk_access::Node* node;
};
struct VexAccessibleClass {
  AtkObjectClass parent;
};
extern "C" GType vex_accessible_get_type();

namespace atk_access {

// A new object of the node's kind with its role and name; the caller gives it its parent.
AtkObject* NewAccessible(Node* node);
// The node an object shows; null once the node is gone.
Node* NodeOf(gpointer object);
// The node is gone: the object says it is defunct from now on, and the mirror lets go of it.
void DetachAccessible(Node* node);

// Where the backend says a top-level window's client area begins on the screen (atk_access.cpp); false
// where it does not know.
bool ClientOriginOf(HWND top, int* x, int* y);

// Where a node lies, in the given coordinates (AtkComponent).
void NodeExtents(const Node* node, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords);
// AtkComponent over NodeExtents, for every kind but the application.
void InitComponent(AtkComponentIface* iface);

// The types, one per kind.
GType ApplicationType();
GType WindowType();  // frames and alerts
GType PaneType();
GType ButtonType();  // push buttons and check boxes
GType EntryType();
GType LabelType();
GType ImageType();

}  // namespace atk_access
