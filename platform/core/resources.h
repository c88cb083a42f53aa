// The objects behind icon, cursor and module handles.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/surface.h"

struct PlatformIcon {
  Surface image;                     // 0x00BBGGRR pixels
  std::vector<std::uint8_t> opaque;  // per pixel, 0 where what lies under the icon shows; empty: all opaque
};

// Draws an icon with its top-left at (x, y), leaving the surface as it was under its transparent pixels.
void DrawIconPixels(Surface& s, int x, int y, const PlatformIcon& icon);

struct PlatformCursor {
  int id;
};

struct PlatformModule {
  int id;
};
