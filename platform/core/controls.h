// The layer's own controls as the rest of the core sees them: their procedures, redrawing, the caret blink.
#pragma once

#include "platform/core/thread_queue.h"
#include "platform/win32.h"

LRESULT ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Redraws a control into its top-level's picture; window's thread only.
void DrawControl(HWND hWnd);
// What every control does alike: takes a new text or font and redraws, validates and redraws on WM_PAINT;
// everything else goes to DefWindowProcA.
LRESULT ControlDefProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Advances the focused edit box's caret blink; milliseconds until its next change, or -1 when none blinks.
int CaretBlinkTick(ThreadQueue& q);
