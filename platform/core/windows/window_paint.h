// Painting what the layer draws itself: class backgrounds (the colour a background names, erasing part of a
// client area with it) and the layer's controls.
#pragma once

#include "platform/win32.h"

namespace core {

// The colour a class background names (a system colour index + 1); false when it names none.
bool BackgroundColor(HBRUSH background, DWORD* color);
// Fills part of a top-level client area with its class background and redraws the controls it covers.
void EraseClientArea(HWND top, const RECT& area);
// Redraws one of the layer's controls into its top-level window's picture with its class's paint function;
// window's thread only.
void DrawControl(HWND hWnd);

}  // namespace core
