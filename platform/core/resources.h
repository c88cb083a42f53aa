// The objects behind icon, cursor and module handles.
#pragma once

#include "platform/core/surface.h"

struct PlatformIcon {
  Surface image;  // 0x00BBGGRR pixels
};

struct PlatformCursor {
  int id;
};

struct PlatformModule {
  int id;
};
