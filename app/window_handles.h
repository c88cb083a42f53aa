// Handles of the main window and its controls, the control font and the text buffer of the program.
#pragma once

#include "platform/win32.h"

extern HWND MainWnd;  // 0 until CreateWindowExA has returned
extern HWND ResetButton;
extern HWND GoButton;
extern HWND VisibleCheck;
extern HWND SpeedEdit;
extern HFONT ControlFont;

// The speed text is read through this buffer with a limit of 256: at most 255 characters and a NUL.
constexpr int TextBufferSize = 256;
extern char TextBuffer[TextBufferSize];
