// The program's backend on a Linux desktop: X11 through SDL when DISPLAY is set, else Wayland when
// WAYLAND_DISPLAY is. A program hands it to UseBackend.
#pragma once

#include "platform/core/backend.h"

const core::Backend& DesktopBackend();
