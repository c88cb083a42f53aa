// Copying a picture into what X11 or Wayland shows.
#include "platform/linux/xrgb.h"

// Runs of eight let the compiler use vector instructions at -O2 (about half the time of a plain loop).
void CopyToXrgb(const std::uint32_t* __restrict src, int srcStride, std::uint8_t* __restrict dst, int dstPitch, int w,
                int h) {
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* __restrict s = src + static_cast<std::size_t>(y) * srcStride;
    auto* __restrict d = reinterpret_cast<std::uint32_t*>(dst + static_cast<std::size_t>(y) * dstPitch);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      for (int k = 0; k < 8; ++k) d[x + k] = ToXrgb(s[x + k]);
    }
    for (; x < w; ++x) d[x] = ToXrgb(s[x]);
  }
}
