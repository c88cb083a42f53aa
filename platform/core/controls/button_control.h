// The "BUTTON" class: push buttons and check boxes, their procedure and their picture.
#pragma once

#include "platform/win32.h"

namespace core {

// Adds the class to the layer's own classes.
void RegisterButtonClass();
LRESULT ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace core
