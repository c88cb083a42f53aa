// What both desktop backends keep of a top-level window. A program links both (the choice is made when it
// opens), so the layer's native window is defined once, here, and each backend derives its own record from it.
#pragma once

#include "platform/core/backend.h"
#include "platform/win32.h"

struct core::NativeWindow {
  HWND owner = nullptr;  // handed back with every input event of this window
  bool dialog = false;   // owned by another window
};
