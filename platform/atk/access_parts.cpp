// What a window draws itself and describes: a label (a message box's message, read as its name) and an
// image (the program's picture, with its description).
#include "platform/atk/access_objects.h"

namespace {

using atk_access::Node;
using atk_access::NodeOf;

const gchar* ImageDescription(AtkImage* image) {
  const Node* node = NodeOf(image);
  return node != nullptr ? node->description.c_str() : "";
}

void ImageSize(AtkImage* image, gint* width, gint* height) {
  const Node* node = NodeOf(image);
  *width = node != nullptr ? node->box.width : -1;
  *height = node != nullptr ? node->box.height : -1;
}

void ImagePosition(AtkImage* image, gint* x, gint* y, AtkCoordType coords) {
  const Node* node = NodeOf(image);
  if (node == nullptr) {
    *x = *y = -1;
    return;
  }
  gint width, height;
  atk_access::NodeExtents(node, x, y, &width, &height, coords);
}

void InitImage(AtkImageIface* iface) {
  iface->get_image_description = ImageDescription;
  iface->get_image_size = ImageSize;
  iface->get_image_position = ImagePosition;
}

}  // namespace

struct VexLabel {
  VexAccessible parent;
};
struct VexLabelClass {
  VexAccessibleClass parent;
};
G_DEFINE_TYPE_WITH_CODE(VexLabel, vex_label, vex_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, atk_access::InitComponent))
static void vex_label_init(VexLabel*) {}
static void vex_label_class_init(VexLabelClass*) {}

struct VexImage {
  VexAccessible parent;
};
struct VexImageClass {
  VexAccessibleClass parent;
};
G_DEFINE_TYPE_WITH_CODE(VexImage, vex_image, vex_accessible_get_type(),
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_COMPONENT, atk_access::InitComponent)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_IMAGE, InitImage))
static void vex_image_init(VexImage*) {}
static void vex_image_class_init(VexImageClass*) {}

namespace atk_access {

GType LabelType() { return vex_label_get_type(); }
GType ImageType() { return vex_image_get_type(); }

}  // namespace atk_access
