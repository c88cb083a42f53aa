// What a program tells assistive technology (a screen reader) beyond its windows' own texts: the name of a
// window that shows none, and a picture the program draws itself. Beside the system's calls (win32.h): a
// screen reader reads a control's label and a window's title by itself, but not these.
#pragma once

#include "platform/win32.h"

// The name a screen reader gives `window` in place of its text: an entry box's purpose, which the box does
// not show. Any thread; FALSE for a window that does not exist.
BOOL SetAccessibleName(HWND window, const char* name);
// The picture `window` draws at `area` of its client area, as a screen reader presents it: its name and a
// description of what it shows now. A second call for the same window changes both. Any thread.
BOOL SetAccessibleImage(HWND window, const RECT* area, const char* name, const char* description);
