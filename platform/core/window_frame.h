// The fixed frame of a top-level window, the one place its caption and border sizes are defined: the core
// sizes windows by it, and a backend that draws the frame itself (the page) draws it by the same numbers.
#pragma once

namespace core {

// Every machine gets the same client area for the same outer size, with or without a window manager,
// because the layer uses these numbers instead of asking the desktop.
constexpr int WindowCaptionHeight = 19;  // SM_CYCAPTION
constexpr int WindowFrameWidth = 3;      // SM_CXFIXEDFRAME / SM_CYFIXEDFRAME, each side
constexpr int WindowBorderWidth = 1;     // SM_CXBORDER / SM_CYBORDER

// Client size of an overlapped (captioned) top-level window of the given outer size.
constexpr int ClientWidthOf(int outerWidth) { return outerWidth - 2 * WindowFrameWidth; }
constexpr int ClientHeightOf(int outerHeight) { return outerHeight - 2 * WindowFrameWidth - WindowCaptionHeight; }

// Smallest outer size the layer gives a top-level window.
constexpr int WindowMinTrackWidth = 112;
constexpr int WindowMinTrackHeight = 27;
// Largest outer size it gives one, the same on every screen: a window keeps the size it asks for on a screen
// smaller than itself (and lies partly off it), while its picture, held in memory, stays within bounds.
constexpr int WindowMaxTrackWidth = 8192;
constexpr int WindowMaxTrackHeight = 8192;

}  // namespace core
