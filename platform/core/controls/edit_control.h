// The "EDIT" class: its registration, and its layout (how much text fits a single-line box without horizontal
// scrolling) and the caret's blink.
#pragma once

#include "platform/win32.h"

namespace core {

// Adds the class to the layer's own classes.
void RegisterEditClass();

// The border on each side (WS_BORDER: one pixel of the window-frame colour), and the gap between it and
// the text.
constexpr int EditBorder = 1;
constexpr int EditMargin = 1;
// Milliseconds between the caret's appearing and disappearing: the period of the box's timer while it has the
// keyboard.
constexpr UINT CaretBlinkMs = 530;

// The widest text, in pixels, an edit box of the given width takes: the room inside border and margins,
// less one column so the caret after the last character stays visible.
constexpr int EditTextRoom(int controlWidth) { return controlWidth - 2 * EditBorder - 2 * EditMargin - 1; }

}  // namespace core
