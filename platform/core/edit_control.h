// The "EDIT" class's layout: how much text fits a single-line box without horizontal scrolling.
#pragma once

// The border on each side (WS_BORDER: one pixel of the window-frame colour), and the gap between it and
// the text.
constexpr int EditBorder = 1;
constexpr int EditMargin = 1;
// Milliseconds between the caret's appearing and disappearing.
constexpr int CaretBlinkMs = 530;

// The widest text, in pixels, an edit box of the given width takes: the room inside border and margins,
// less one column so the caret after the last character stays visible.
constexpr int EditTextRoom(int controlWidth) { return controlWidth - 2 * EditBorder - 2 * EditMargin - 1; }
