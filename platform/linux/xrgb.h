// The layer's colours (0x00BBGGRR) as the 32-bit pixels X11 and Wayland show (ARGB8888 and XRGB8888: red in
// bits 16..23), opaque.
#pragma once

#include <cstddef>
#include <cstdint>

inline std::uint32_t ToXrgb(std::uint32_t c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

// Copies w x h pixels of 0x00BBGGRR (rows `srcStride` pixels apart) into rows `dstPitch` bytes apart.
void CopyToXrgb(const std::uint32_t* src, int srcStride, std::uint8_t* dst, int dstPitch, int w, int h);
