// The SDL2 backend: real windows on an X11 desktop (the desktop backend, platform/desktop/, chooses it when
// DISPLAY is set). A program hands it, or the desktop backend, to UseBackend.
#pragma once

#include "platform/core/backend.h"

const core::Backend& SdlBackend();
