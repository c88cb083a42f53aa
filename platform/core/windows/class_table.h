// Window classes: the program's registered ones and the layer's own "BUTTON", "EDIT" and message box.
#pragma once

#include "platform/core/windows/window_record.h"

namespace core {

// A class's table entry: its procedure and, for the layer's controls, the function that draws one.
struct WindowClassInfo {
  WNDPROC proc = nullptr;
  WindowKind kind = WindowKind::Custom;
  ControlPaint paint = nullptr;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
};

bool FindWindowClass(const char* name, WindowClassInfo* info);
// Back to the layer's own classes alone (tests only).
void ResetClassTable();

}  // namespace core
