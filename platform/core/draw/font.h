// The layer's fonts: each made by the chosen font provider (platform/core/fonts.h) for a request, lines of
// single-byte text measured and drawn from its glyphs.
#pragma once

#include <string>

#include "platform/core/fonts.h"
#include "platform/core/surface.h"
#include "platform/win32.h"

namespace core {

// The layer's font object, behind HFONT. Thread-safe to use once made.
struct PlatformFont {
  FontRequest request;
  const FontProvider* provider = nullptr;  // the one that made it; null: no provider was chosen
  void* impl = nullptr;                    // the provider's own font
  FontMetrics metrics;
};

HFONT FontCreate(const FontRequest& request);
// Destroys a live font; anything else (null, a font destroyed already, another object) is left alone and
// gives false.
bool FontDestroy(HFONT font);
// Metrics in pixels.
int FontCellHeight(HFONT font);   // ascent + descent, the height of a character cell
int FontAscent(HFONT font);
int FontTextWidth(HFONT font, const std::string& text);  // single-byte text, Latin-1
// The family and style of the installed face the request resolved to ("DejaVu Sans, Bold"); empty when
// no face was found.
std::string FontFaceName(HFONT font);
// Draws text with the top-left of its first cell at (x, y), clipped to [clipL, clipR) x [clipT, clipB).
// bg_opaque: fill each character cell with bg first.
void FontDrawText(HFONT font, Surface& s, int x, int y, const std::string& text, std::uint32_t fg,
                  bool bg_opaque, std::uint32_t bg, int clipL, int clipT, int clipR, int clipB);
// The screen's logical pixels per inch.
constexpr int ScreenLogPixels = 96;

}  // namespace core
