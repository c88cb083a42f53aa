// Writes the program's icon as a Windows icon file, from the same drawing the window shows on Linux:
//   write_ico FILE SIZE...   one 32-bit image per size (at most 256), opaque
// Built for the machine that builds, and run there while the Windows program is being built.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "drawing/main_icon.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One icon image: a bitmap header of twice the height (colour rows, then the mask's), the colour rows bottom
// up as blue, green, red, alpha, and an all-clear mask of one bit per pixel, rows padded to 4 bytes.
std::vector<std::uint8_t> IconImage(int size) {
  const std::vector<std::uint32_t> px = MainIconPixels(size);
  std::vector<std::uint8_t> out;
  const int maskStride = ((size + 31) / 32) * 4;
  Put32(out, 40);
  Put32(out, static_cast<std::uint32_t>(size));
  Put32(out, static_cast<std::uint32_t>(size * 2));
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // no compression
  Put32(out, static_cast<std::uint32_t>(size * size * 4 + maskStride * size));
  for (int i = 0; i < 4; ++i) Put32(out, 0);
  for (int y = size - 1; y >= 0; --y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t c = px[static_cast<std::size_t>(y) * size + x];  // 0x00BBGGRR
      out.push_back(static_cast<std::uint8_t>((c >> 16) & 0xFF));
      out.push_back(static_cast<std::uint8_t>((c >> 8) & 0xFF));
      out.push_back(static_cast<std::uint8_t>(c & 0xFF));
      out.push_back(0xFF);
    }
  }
  out.insert(out.end(), static_cast<std::size_t>(maskStride * size), 0);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: write_ico FILE SIZE...\n", stderr);
    return 2;
  }
  std::vector<int> sizes;
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 256) {
      std::fprintf(stderr, "write_ico: not an icon size: %s\n", argv[i]);
      return 2;
    }
    sizes.push_back(size);
  }
  std::vector<std::vector<std::uint8_t>> images;
  for (int size : sizes) images.push_back(IconImage(size));
  std::vector<std::uint8_t> file;
  Put16(file, 0);
  Put16(file, 1);  // an icon
  Put16(file, static_cast<unsigned>(sizes.size()));
  std::uint32_t offset = static_cast<std::uint32_t>(6 + 16 * sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    file.push_back(static_cast<std::uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));  // 0 stands for 256
    file.push_back(static_cast<std::uint8_t>(sizes[i] == 256 ? 0 : sizes[i]));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16(file, 1);
    Put16(file, 32);
    Put32(file, static_cast<std::uint32_t>(images[i].size()));
    Put32(file, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const auto& image : images) file.insert(file.end(), image.begin(), image.end());
  std::FILE* out = std::fopen(argv[1], "wb");
  if (out == nullptr || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
    std::fprintf(stderr, "write_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
