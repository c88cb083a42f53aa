// The program's resources, linked into its module as a resource compiler would: the icon MAINICON.
#include "drawing/main_icon.h"
#include "platform/module_resources.h"

namespace {

[[maybe_unused]] const bool mainIconAdded = AddIconResource("MAINICON", MainIconPixels);

}  // namespace
