// The SDL2 backend: real windows on an X11 or Wayland desktop. A program hands it to UseBackend.
#pragma once

#include "platform/core/backend.h"

const core::Backend& SdlBackend();
