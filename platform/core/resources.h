// The objects behind icon, cursor and module handles.
#pragma once

#include <vector>

#include "platform/core/surface.h"

// One picture in the sizes a window offers the desktop, smallest (16 x 16) first.
struct PlatformIcon {
  std::vector<Surface> images;  // 0x00BBGGRR pixels
};

struct PlatformCursor {
  int id;
};

struct PlatformModule {
  int id;
};
