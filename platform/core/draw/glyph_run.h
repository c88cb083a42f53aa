// Drawing a line of text from glyph bitmaps, whichever font provider made them: the desktop's (rendered by
// FreeType as they are asked for) and the browser's (rendered at build time) thus give the same pixels.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/fonts.h"
#include "platform/core/surface.h"

namespace core {

// fg over bg at coverage cov (0 to 255), each channel rounded.
inline std::uint32_t BlendCoverage(std::uint32_t fg, std::uint32_t bg, unsigned cov) {
  if (cov == 255) return fg;
  std::uint32_t out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const unsigned f = (fg >> shift) & 0xFF, b = (bg >> shift) & 0xFF;
    out |= static_cast<std::uint32_t>((f * cov + b * (255 - cov) + 127) / 255) << shift;
  }
  return out;
}

// Draws single-byte `text` with its cells' top-left at (x, y) in colour fg, inside the clip rectangle; with
// bg_opaque each character's cell (advance x ascent + descent) is filled with bg first. glyphOf(c) gives the
// glyph of character c.
template <class GlyphOf>
void DrawGlyphRun(Surface& s, int x, int y, int ascent, int descent, const std::string& text, GlyphOf glyphOf,
                  std::uint32_t fg, bool bg_opaque, std::uint32_t bg, int clipL, int clipT, int clipR, int clipB) {
  clipL = std::max(clipL, 0);
  clipT = std::max(clipT, 0);
  clipR = std::min(clipR, s.width);
  clipB = std::min(clipB, s.height);
  if (clipL >= clipR || clipT >= clipB) return;
  fg &= 0xFFFFFF;
  bg &= 0xFFFFFF;
  const int cell = ascent + descent;
  // All cells first, then all glyphs, so a glyph reaching into its neighbour's cell is not painted over.
  if (bg_opaque) {
    long long pen = x;
    for (char c : text) {
      const int advance = glyphOf(static_cast<unsigned char>(c)).advance;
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
  const long long baseline = 1LL * y + ascent;
  for (char c : text) {
    const GlyphBitmap g = glyphOf(static_cast<unsigned char>(c));
    const long long gx = pen + g.left, gy = baseline - g.top;
    for (int row = 0; row < g.rows; ++row) {
      const long long py = gy + row;
      if (py < clipT || py >= clipB) continue;
      std::uint32_t* line = s.px.data() + static_cast<std::size_t>(py) * s.width;
      const std::uint8_t* cov = g.coverage + static_cast<std::size_t>(row) * g.width;
      for (int col = 0; col < g.width; ++col) {
        const long long px = gx + col;
        if (px < clipL || px >= clipR || cov[col] == 0) continue;
        line[px] = BlendCoverage(fg, line[px], cov[col]);
      }
    }
    pen += g.advance;
  }
}

}  // namespace core
