// The main window's procedure: dispatch of its messages, the minimum size and the shutdown.
#pragma once

#include "platform/win32.h"

constexpr const char* MainClassName = "MyWKlass";

LRESULT MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
