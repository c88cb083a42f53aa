// Writes the program's icon as the desktop's PNG files, from the same drawing the window shows:
//   write_icons OUTDIR APP_ID SIZE...   makes OUTDIR/NxN/apps/APP_ID.png for every size N
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/main_icon.h"

namespace {

bool WriteIcon(const std::filesystem::path& file, int size) {
  const std::vector<std::uint32_t> px = MainIconPixels(size);
  std::vector<png_byte> rgb;  // 0x00BBGGRR to bytes R, G, B
  rgb.reserve(px.size() * 3);
  for (std::uint32_t c : px) {
    rgb.push_back(static_cast<png_byte>(c & 0xFF));
    rgb.push_back(static_cast<png_byte>((c >> 8) & 0xFF));
    rgb.push_back(static_cast<png_byte>((c >> 16) & 0xFF));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(size);
  image.height = static_cast<png_uint_32>(size);
  image.format = PNG_FORMAT_RGB;
  const bool written = png_image_write_to_file(&image, file.c_str(), 0, rgb.data(), 0, nullptr) != 0;
  if (!written) std::fprintf(stderr, "write_icons: %s: %s\n", file.c_str(), image.message);
  png_image_free(&image);
  return written;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fputs("usage: write_icons OUTDIR APP_ID SIZE...\n", stderr);
    return 2;
  }
  const std::filesystem::path outdir = argv[1];
  const std::string appId = argv[2];
  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size <= 0 || size > 1024) {
      std::fprintf(stderr, "write_icons: not an icon size: %s\n", argv[i]);
      return 2;
    }
    const std::string square = std::to_string(size) + "x" + std::to_string(size);
    const std::filesystem::path dir = outdir / square / "apps";
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) {
      std::fprintf(stderr, "write_icons: %s: %s\n", dir.c_str(), error.message().c_str());
      return 1;
    }
    if (!WriteIcon(dir / (appId + ".png"), size)) return 1;
  }
  return 0;
}
