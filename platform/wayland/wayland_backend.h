// The Wayland backend: real windows on a Wayland compositor, over libwayland-client and libdecor, presented from
// shared memory. The desktop backend (platform/desktop/) chooses it when only WAYLAND_DISPLAY is set.
#pragma once

#include "platform/core/backend.h"

const core::Backend& WaylandBackend();
