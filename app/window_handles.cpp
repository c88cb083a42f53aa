// Definitions of the window handles, the control font and the text buffer.
#include "app/window_handles.h"

HWND MainWnd = nullptr;
HWND ResetButton = nullptr;
HWND GoButton = nullptr;
HWND VisibleCheck = nullptr;
HWND SpeedEdit = nullptr;
HFONT ControlFont = nullptr;
char TextBuffer[TextBufferSize];
