// The objects behind icon, cursor and module handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/surface.h"

namespace core {

// One picture in the sizes a window offers the desktop, smallest (16 x 16) first.
struct PlatformIcon {
  std::vector<Surface> images;  // 0x00BBGGRR pixels
  // Per image, per pixel: 0 where what lies under the icon shows through. Empty: every image is opaque.
  std::vector<std::vector<std::uint8_t>> opaque;
};

struct PlatformCursor {
  int id;
};

struct PlatformModule {
  int id;
};

}  // namespace core
