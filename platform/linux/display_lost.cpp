// The end of a program whose display server went away.
#include "platform/linux/display_lost.h"

#include "platform/core/host.h"

namespace display_lost {

void End() { host::EndProcessNow("vexlora: lost the connection to the display", 1); }

}  // namespace display_lost
