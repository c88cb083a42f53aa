// A block of 32-bit pixels (0x00BBGGRR) and the primitives every image and window surface shares.
#pragma once

#include <cstdint>
#include <vector>

namespace core {

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> px;  // row after row, width * height entries

  void Resize(int w, int h);  // negative sizes count as 0
  std::uint32_t At(int x, int y) const;  // 0 outside
};

// Columns left..right-1, rows top..bottom-1, clipped to the surface.
void SurfaceFill(Surface& s, int left, int top, int right, int bottom, std::uint32_t color);
// Platform line rule: start pixel drawn, end pixel not; exact for horizontal, vertical and diagonal lines.
void SurfaceLine(Surface& s, int x0, int y0, int x1, int y1, std::uint32_t color);
// Copies w x h pixels from (sx, sy) of src to (dx, dy) of dst, clipped at every edge of both, negatives included.
// src and dst may be the same surface.
void SurfaceCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy);

}  // namespace core
