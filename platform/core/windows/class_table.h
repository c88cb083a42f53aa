// Window classes: the program's registered ones and the layer's own, which the controls register themselves.
#pragma once

#include "platform/core/accessibility.h"
#include "platform/core/windows/window_record.h"

namespace core {

// A class's table entry: its procedure and, for the layer's controls, the function that draws one.
struct WindowClassInfo {
  WNDPROC proc = nullptr;
  ControlPaint paint = nullptr;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
  // What a window of the class is to assistive technology, by its style; null: a frame, or a pane for a child.
  AccessRole (*accessRole)(DWORD style) = nullptr;
};

// Adds one of the layer's own classes ("BUTTON", "EDIT", the message box's); a name taken already keeps its
// first entry. The program cannot unregister these, and ResetClassTable keeps them.
void RegisterSystemClass(const char* name, const WindowClassInfo& info);
bool FindWindowClass(const char* name, WindowClassInfo* info);
// Back to the layer's own classes alone (tests only).
void ResetClassTable();

}  // namespace core
