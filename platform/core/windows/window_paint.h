// Class backgrounds: the colour a background names, and erasing part of a client area with it.
#pragma once

#include "platform/win32.h"

namespace core {

// The colour a class background names (a system colour index + 1); false when it names none.
bool BackgroundColor(HBRUSH background, DWORD* color);
// Fills part of a top-level client area with its class background and redraws the controls it covers.
void EraseClientArea(HWND top, const RECT& area);

}  // namespace core
