// Writes the program's icon as the desktop's PNG files, from the same drawing the window shows:
//   write_icons OUTDIR APP_ID SIZE...   makes OUTDIR/NxN/apps/APP_ID.png for every size N
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "drawing/main_icon_png.h"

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
    if (!WriteMainIconPng(dir / (appId + ".png"), size)) return 1;
  }
  return 0;
}
