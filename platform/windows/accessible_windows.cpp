// On Windows the system's own controls reach screen readers with their labels and states; the two things a
// program says beyond them (platform/accessible.h) have no part in that yet and are refused.
#include "platform/accessible.h"

BOOL SetAccessibleName(HWND, const char*) { return FALSE; }

BOOL SetAccessibleImage(HWND, const RECT*, const char*, const char*) { return FALSE; }
