// Writing the program's icon as a PNG file with libpng's simplified API.
#include "drawing/main_icon_png.h"

#include <png.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "drawing/main_icon.h"

// Converts the whole picture in memory first, so libpng gets one finished buffer of size * size *
// 3 bytes.
bool WriteMainIconPng(const std::filesystem::path& file, int size) {
  const std::vector<std::uint32_t> px = MainIconPixels(size);
  std::vector<png_byte> rgb;  // 0x00BBGGRR to bytes R, G, B
  rgb.reserve(px.size() * 3);
  for (std::uint32_t c : px) {
    // Red is the lowest byte: the ring's 0x0000FF becomes FF 00 00, a tile's 0x00FFFF becomes FF
    // FF 00.
    rgb.push_back(static_cast<png_byte>(c & 0xFF));
    rgb.push_back(static_cast<png_byte>((c >> 8) & 0xFF));
    rgb.push_back(static_cast<png_byte>((c >> 16) & 0xFF));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  // The row stride of 0 means rows packed without padding, width * 3 bytes each, as the loop
  // filled them.
  const bool written = png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  if (!written) std::fprintf(stderr, "%s: %s\n", file.c_str(), image.message);
  png_image_free(&image);
  return written;
}
