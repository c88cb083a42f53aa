// Fonts in the browser: the same interface as the desktop's font module, drawn from glyphs that the desktop's
// font code rendered at build time (font_atlas.h). The page has no fontconfig and no installed faces, and the
// text must show the desktop's pixels.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string>

#include "platform/core/draw/font.h"
#include "platform/core/draw/glyph_run.h"
#include "platform/web/font_atlas.h"

namespace core {

namespace {

std::mutex liveMutex;
std::set<PlatformFont*>& Live() {
  static auto* live = new std::set<PlatformFont*>;  // never destroyed: fonts may be released at exit
  return *live;
}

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

const font_atlas::Font* AtlasOf(HFONT font) { return font ? static_cast<const font_atlas::Font*>(font->impl) : nullptr; }

}  // namespace

HFONT FontCreate(const FontRequest& request) {
  auto* font = new PlatformFont{request, const_cast<font_atlas::Font*>(Lookup(request))};
  std::lock_guard lock(liveMutex);
  Live().insert(font);
  return font;
}

bool FontDestroy(HFONT font) {
  std::lock_guard lock(liveMutex);
  if (!font || Live().erase(font) == 0) return false;
  delete font;
  return true;
}

int FontCellHeight(HFONT font) {
  const font_atlas::Font* f = AtlasOf(font);
  return f ? f->ascent + f->descent : 0;
}

int FontAscent(HFONT font) {
  const font_atlas::Font* f = AtlasOf(font);
  return f ? f->ascent : 0;
}

std::string FontFaceName(HFONT font) {
  const font_atlas::Font* f = AtlasOf(font);
  return f ? f->faceName : "";
}

int FontTextWidth(HFONT font, const std::string& text) {
  const font_atlas::Font* f = AtlasOf(font);
  if (!f) return 0;
  int width = 0;
  for (char c : text) width += f->glyphs[static_cast<unsigned char>(c)].advance;
  return width;
}

void FontDrawText(HFONT font, Surface& s, int x, int y, const std::string& text, std::uint32_t fg,
                  bool bg_opaque, std::uint32_t bg, int clipL, int clipT, int clipR, int clipB) {
  const font_atlas::Font* f = AtlasOf(font);
  if (!f) return;
  const auto glyphOf = [f](unsigned char c) {
    const font_atlas::Glyph& g = f->glyphs[c];
    return GlyphBitmap{g.advance, g.left, g.top, g.width, g.rows, font_atlas::Coverage + g.offset};
  };
  DrawGlyphRun(s, x, y, f->ascent, f->descent, text, glyphOf, fg, bg_opaque, bg, clipL, clipT, clipR, clipB);
}

}  // namespace core
