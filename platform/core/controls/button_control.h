// The "BUTTON" class: push buttons and check boxes, their procedure and their picture.
#pragma once

#include "platform/core/surface.h"
#include "platform/win32.h"

namespace core {

LRESULT ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The class's paint function; called with the picture's guard held.
void PaintButton(HWND hWnd, Surface& s);

}  // namespace core
