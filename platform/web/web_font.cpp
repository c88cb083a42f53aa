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

std::uint8_t Mix(std::uint32_t fg, std::uint32_t bg, int shift, unsigned cov) {
  const unsigned f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
  return static_cast<std::uint8_t>((f * cov + b * (255 - cov) + 127) / 255);
}

std::uint32_t Blend(std::uint32_t fg, std::uint32_t bg, unsigned cov) {
  if (cov == 255) return fg;
  return static_cast<std::uint32_t>(Mix(fg, bg, 0, cov)) | static_cast<std::uint32_t>(Mix(fg, bg, 8, cov)) << 8 |
         static_cast<std::uint32_t>(Mix(fg, bg, 16, cov)) << 16;
}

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
  clipL = std::max(clipL, 0);
  clipT = std::max(clipT, 0);
  clipR = std::min(clipR, s.width);
  clipB = std::min(clipB, s.height);
  if (clipL >= clipR || clipT >= clipB) return;
  fg &= 0xFFFFFF;
  bg &= 0xFFFFFF;
  const int cell = f->ascent + f->descent;
  // All cells first, then all glyphs, so a glyph reaching into its neighbour's cell is not painted over.
  if (bg_opaque) {
    long long pen = x;
    for (char c : text) {
      const int advance = f->glyphs[static_cast<unsigned char>(c)].advance;
      const long long l = std::max<long long>(pen, clipL), r = std::min<long long>(pen + advance, clipR);
      const int t = std::max(y, clipT), b = static_cast<int>(std::min<long long>(1LL * y + cell, clipB));
      for (int row = t; row < b; ++row) {
        std::uint32_t* line = s.px.data() + static_cast<std::size_t>(row) * s.width;
        for (long long col = l; col < r; ++col) line[col] = bg;
      }
      pen += advance;
    }
  }
  long long pen = x;
  const long long baseline = 1LL * y + f->ascent;
  for (char c : text) {
    const font_atlas::Glyph& g = f->glyphs[static_cast<unsigned char>(c)];
    const long long gx = pen + g.left, gy = baseline - g.top;
    for (int row = 0; row < g.rows; ++row) {
      const long long py = gy + row;
      if (py < clipT || py >= clipB) continue;
      std::uint32_t* line = s.px.data() + static_cast<std::size_t>(py) * s.width;
      const std::uint8_t* cov = font_atlas::Coverage + g.offset + static_cast<std::size_t>(row) * g.width;
      for (int col = 0; col < g.width; ++col) {
        const long long px = gx + col;
        if (px < clipL || px >= clipR || cov[col] == 0) continue;
        line[px] = Blend(fg, line[px], cov[col]);
      }
    }
    pen += g.advance;
  }
}

}  // namespace core
