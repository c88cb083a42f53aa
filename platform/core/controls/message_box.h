// The message box's window: one of the layer's own classes, with the text, an OK button and, when asked for,
// the error icon.
#pragma once

#include <string>

#include "platform/win32.h"

namespace core {

// Adds the box's class to the layer's own classes.
void RegisterMessageBoxClass();

// Makes the box, sized to its text and centred over `owner` (a top-level window of this thread, or null:
// over the screen), with the keyboard on its OK button and its picture complete. Null when it cannot be made.
HWND CreateMessageBoxWindow(HWND owner, const std::string& text, const std::string& caption, bool errorIcon);
// True once the box has been answered (its OK button, its close box), with the answer.
bool MessageBoxAnswered(HWND box, int* answer);
// The text the box shows, as the program gave it (the layer's Latin-1); false for a window that is no message box.
bool MessageBoxText(HWND window, std::string* text);

}  // namespace core
