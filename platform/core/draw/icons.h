// Drawing an icon into a picture.
#pragma once

#include "platform/core/resources.h"
#include "platform/core/surface.h"

namespace core {

// Draws an icon's first (smallest) image with its top-left at (x, y), leaving the surface as it was under its
// transparent pixels.
void DrawIconPixels(Surface& s, int x, int y, const PlatformIcon& icon);

}  // namespace core
