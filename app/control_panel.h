// The control panel left of the frame: its four controls and the commands they give.
#pragma once

#include <optional>

#include "extended/real.h"
#include "platform/win32.h"

// WM_CREATE: Reset, Go/Stop, Visible (ticked) and the speed box, children of hWnd, in the control font.
void BuildControlPanel(HWND hWnd);

// WM_COMMAND with notification code 0: the command of the control whose handle is `control`.
void HandleCommand(HWND control);

// The speed divisor typed into the speed box, its first "." read as a comma; empty when the text is not a
// number (TextBuffer then holds the text as it was read).
std::optional<Real> ReadSpeed();

// The message shown for a speed text that is not a number.
constexpr const char* NotANumberFormat = "'%s' is not a valid floating point value";
constexpr const char* NotANumberCaption = "Error";
