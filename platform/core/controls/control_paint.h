// Drawing the layer's controls in the classic 3-D look, into their top-level window's picture: the pieces
// every control is drawn from, and what every control does alike. (Redrawing one through its class's paint
// function is the window layer's DrawControl.)
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/surface.h"
#include "platform/core/windows/window_paint.h"
#include "platform/win32.h"

namespace core {

// A rectangle in surface pixels: columns left..right-1, rows top..bottom-1.
struct Box {
  int left, top, right, bottom;
};

struct PlatformWindow;

// The system's own font for dialogs and controls.
HFONT DialogFont();
// The font a control draws with: the one WM_SETFONT gave it, else the dialog font.
HFONT FontOfControl(const PlatformWindow& control);
// Where a control lies in its top-level window's picture.
Box ControlBox(const PlatformWindow& control);
// True when the control has its thread's keyboard focus.
bool HasFocus(const PlatformWindow& control);

void PaintFill(Surface& s, const Box& clip, const Box& r, std::uint32_t color);
// Push button at rest: white and black outer edge, grey inner shadow.
void PaintRaisedEdge(Surface& s, const Box& r);
// Push button held down: black frame with a grey one inside.
void PaintPushedEdge(Surface& s, const Box& r);
// Check box square: the two-pixel sunken edge.
void PaintSunkenEdge(Surface& s, const Box& r);
// A plain border (WS_BORDER) and the default push button's outline: one pixel of the window-frame colour.
void PaintWindowFrame(Surface& s, const Box& r);
// The dotted rectangle of keyboard focus.
void PaintFocusDots(Surface& s, const Box& clip, const Box& r);
// A control's label; a disabled one is grey, embossed with white.
void PaintLabel(HFONT font, Surface& s, const Box& clip, int x, int y, const std::string& text, bool enabled);

// What every control does alike: takes a new text or font and redraws, validates and redraws on WM_PAINT;
// everything else goes to DefWindowProcA.
LRESULT ControlDefProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace core
