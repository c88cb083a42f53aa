// Wayland under SDL's windows: the window system's function set (sdl_window_system.h).
#pragma once

#include "platform/sdl/sdl_window_system.h"
