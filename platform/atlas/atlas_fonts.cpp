// The font provider over the built-in glyphs: each request gets the font the desktop's font code rendered at
// build time for it (font_atlas.h), or the nearest one, so that text shows the desktop's pixels wherever there
// is no installed face to draw it with.
#include "platform/atlas/atlas_fonts.h"

#include <cstdlib>
#include <string>

#include "platform/atlas/font_atlas.h"

using core::FontMetrics;
using core::FontProvider;
using core::FontRequest;
using core::GlyphBitmap;

namespace {

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return s;
}

// The rendered font for a request: the same request if it was rendered, else the same weight and slant at
// the nearest height.
const font_atlas::Font* Lookup(const FontRequest& request) {
  const bool bold = request.weight >= 600;
  const std::string face = Lower(request.face.empty() ? "ms sans serif" : request.face);
  const font_atlas::Font* best = &font_atlas::Fonts[0];
  int bestScore = 1 << 30;
  for (int i = 0; i < font_atlas::FontCount; ++i) {
    const font_atlas::Font& f = font_atlas::Fonts[i];
    int score = std::abs(std::abs(f.height) - std::abs(request.height));
    if (f.height == request.height) score = 0;
    if (f.bold != bold) score += 1000;
    if (f.italic != request.italic) score += 1000;
    if (face != f.face) score += 1;
    if (score < bestScore) {
      best = &f;
      bestScore = score;
    }
  }
  return best;
}

const font_atlas::Font& AtlasFont(void* font) { return *static_cast<const font_atlas::Font*>(font); }

// The atlas is constant data: a font is a pointer into it, nothing to give back.
void* Open(const FontRequest& request) { return const_cast<font_atlas::Font*>(Lookup(request)); }
void Close(void*) {}

FontMetrics Metrics(void* font) {
  const font_atlas::Font& f = AtlasFont(font);
  return FontMetrics{f.ascent, f.descent, f.faceName};
}

GlyphBitmap GlyphFor(void* font, unsigned char c) {
  const font_atlas::Glyph& g = AtlasFont(font).glyphs[c];
  return GlyphBitmap{g.advance, g.left, g.top, g.width, g.rows, font_atlas::Coverage + g.offset};
}

}  // namespace

const FontProvider& AtlasFonts() {
  static constexpr FontProvider provider{.open = Open, .close = Close, .metrics = Metrics, .glyph = GlyphFor};
  return provider;
}
