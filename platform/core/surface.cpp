// Pixel blocks and the fill, line and copy primitives shared by images and window surfaces.
#include "platform/core/surface.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace core {

void Surface::Resize(int w, int h) {
  w = std::max(w, 0);
  h = std::max(h, 0);
  if (w == width && h == height) return;
  // Keep the part of the old picture that still fits; the rest starts black.
  std::vector<std::uint32_t> next(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
  const int keepW = std::min(w, width);
  const int keepH = std::min(h, height);
  for (int y = 0; y < keepH; ++y) {
    std::copy_n(px.begin() + static_cast<std::ptrdiff_t>(y) * width, keepW,
                next.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  px.swap(next);
  width = w;
  height = h;
}

std::uint32_t Surface::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  return px[static_cast<std::size_t>(y) * width + x];
}

void SurfaceFill(Surface& s, int left, int top, int right, int bottom, std::uint32_t color) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, s.width);
  bottom = std::min(bottom, s.height);
  if (left >= right || top >= bottom) return;
  // Runs of eight let the compiler use vector stores at -O2, where a plain fill stays one pixel at a time;
  // the worker fills the whole field this way tens of thousands of times a second.
  const int w = right - left;
  for (int y = top; y < bottom; ++y) {
    std::uint32_t* __restrict row = s.px.data() + static_cast<std::size_t>(y) * s.width + left;
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      for (int k = 0; k < 8; ++k) row[x + k] = color;
    }
    for (; x < w; ++x) row[x] = color;
  }
}

// The line visits max(|dx|, |dy|) pixels, one per step of the major axis, starting with (x0, y0); the minor
// coordinate of step i is the start's plus i * dMinor / dMajor rounded half away from the start. Because
// every pixel comes from this closed form, only the steps whose major coordinate lies on the surface are
// visited, however long the line is, and clipping never shifts a pixel.
void SurfaceLine(Surface& s, int x0, int y0, int x1, int y1, std::uint32_t color) {
  const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
  const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const std::int64_t dMajor = xMajor ? dx : dy;
  const std::int64_t dMinor = xMajor ? dy : dx;
  const std::int64_t steps = std::llabs(dMajor);
  if (steps == 0) return;  // a line to its own start draws nothing
  const std::int64_t major0 = xMajor ? x0 : y0;
  const std::int64_t minor0 = xMajor ? y0 : x0;
  const std::int64_t majorStep = dMajor > 0 ? 1 : -1;
  const std::int64_t majorSize = xMajor ? s.width : s.height;
  const std::int64_t minorSize = xMajor ? s.height : s.width;

  // Steps i whose major coordinate major0 + i * majorStep lies in [0, majorSize).
  std::int64_t first = 0, last = steps - 1;
  if (majorStep > 0) {
    first = std::max(first, -major0);
    last = std::min(last, majorSize - 1 - major0);
  } else {
    first = std::max(first, major0 - (majorSize - 1));
    last = std::min(last, major0);
  }
  const std::int64_t absMinor = std::llabs(dMinor);
  const std::int64_t minorSign = dMinor >= 0 ? 1 : -1;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t off = (2 * i * absMinor + steps) / (2 * steps);
    const std::int64_t minor = minor0 + minorSign * off;
    if (minor < 0 || minor >= minorSize) continue;
    const std::int64_t major = major0 + i * majorStep;
    const std::int64_t x = xMajor ? major : minor;
    const std::int64_t y = xMajor ? minor : major;
    s.px[static_cast<std::size_t>(y) * s.width + static_cast<std::size_t>(x)] = color;
  }
}

void SurfaceCopy(Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  // Work in 64 bits so that positions near the ends of the int range cannot overflow while clipping.
  std::int64_t dX = dx, dY = dy, sX = sx, sY = sy, W = w, H = h;
  if (W <= 0 || H <= 0) return;
  // Shift the rectangle's start right/down until both its source and destination corners are inside.
  const std::int64_t skipX = std::max<std::int64_t>({0, -dX, -sX});
  const std::int64_t skipY = std::max<std::int64_t>({0, -dY, -sY});
  dX += skipX; sX += skipX; W -= skipX;
  dY += skipY; sY += skipY; H -= skipY;
  W = std::min({W, dst.width - dX, src.width - sX});
  H = std::min({H, dst.height - dY, src.height - sY});
  if (W <= 0 || H <= 0) return;

  const std::size_t rowBytes = static_cast<std::size_t>(W) * sizeof(std::uint32_t);
  auto rowOf = [](const Surface& s, std::int64_t x, std::int64_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(s.width) + static_cast<std::size_t>(x);
  };
  // Copying within one surface: walk rows against the direction of the shift; memmove covers the columns.
  const bool upwards = (&dst == &src) && dY > sY;
  for (std::int64_t r = 0; r < H; ++r) {
    const std::int64_t row = upwards ? H - 1 - r : r;
    std::memmove(dst.px.data() + rowOf(dst, dX, dY + row), src.px.data() + rowOf(src, sX, sY + row), rowBytes);
  }
}

}  // namespace core
