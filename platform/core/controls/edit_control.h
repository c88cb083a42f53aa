// The "EDIT" class: its procedure, its picture, the caret's blink, and its layout (how much text fits a
// single-line box without horizontal scrolling).
#pragma once

#include "platform/core/surface.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/win32.h"

namespace core {

LRESULT EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The class's paint function; called with the picture's guard held.
void PaintEdit(HWND hWnd, Surface& s);
// Advances the focused edit box's caret blink; milliseconds until its next change, or -1 when none blinks.
int CaretBlinkTick(ThreadQueue& q);

// The border on each side (WS_BORDER: one pixel of the window-frame colour), and the gap between it and
// the text.
constexpr int EditBorder = 1;
constexpr int EditMargin = 1;
// Milliseconds between the caret's appearing and disappearing.
constexpr int CaretBlinkMs = 530;

// The widest text, in pixels, an edit box of the given width takes: the room inside border and margins,
// less one column so the caret after the last character stays visible.
constexpr int EditTextRoom(int controlWidth) { return controlWidth - 2 * EditBorder - 2 * EditMargin - 1; }

}  // namespace core
