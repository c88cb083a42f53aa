// The main window's procedure: dispatch of its messages, the minimum size and the shutdown.
#pragma once

#include "platform/win32.h"

constexpr const char* MainClassName = "MyWKlass";
constexpr const char* MainTitle = " Vexlora";  // the leading blank belongs to the title

LRESULT MainWndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
