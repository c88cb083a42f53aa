// Writes what the browser build takes from the desktop at build time:
//   site_assets OUTDIR
// OUTDIR/font_atlas.cpp: the glyphs of every font the program asks for, rendered by the desktop's font code
//   (platform/atlas/), so the page's text has the desktop's pixels (the browser has neither fontconfig nor the
//   installed faces);
// OUTDIR/favicon.png and OUTDIR/icon-192.png, OUTDIR/icon-512.png: the program's icon for the page and its
//   manifest, from the same drawing as the window's icon;
// OUTDIR/tiles.json: the five tile pictures as the desktop draws them (0x00BBGGRR, row after row), which the
//   page's test looks for on the page's canvas.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "drawing/main_icon_png.h"
#include "drawing/tile_images.h"
#include "board/game_state.h"
#include "platform/atlas/atlas_writer.h"
#include "platform/freetype/freetype_fonts.h"
#include "platform/win32.h"

namespace {

bool WriteTiles(const std::filesystem::path& file) {
  std::ofstream out(file);
  out << "{\"size\": " << TileSize << ", \"tiles\": [";
  for (int n = 1; n <= TileCount; ++n) {
    TBitmap image;
    DrawTileImage(image, n, RECT{0, 0, TileSize - 1, TileSize - 1});
    out << (n > 1 ? ",\n" : "\n") << "[";
    for (int y = 0; y < TileSize; ++y) {
      for (int x = 0; x < TileSize; ++x) {
        out << (x + y > 0 ? "," : "") << (static_cast<std::uint32_t>(image.Canvas->Pixel(x, y)) & 0xFFFFFFu);
      }
    }
    out << "]";
  }
  out << "]}\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: site_assets OUTDIR\n", stderr);
    return 2;
  }
  core::UseFonts(FreetypeFonts());  // the desktop's own, whose pixels the page is to show
  const std::filesystem::path outdir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(outdir, error);
  if (error) {
    std::fprintf(stderr, "site_assets: %s: %s\n", outdir.c_str(), error.message().c_str());
    return 1;
  }
  std::string atlasError;
  if (!WriteFontAtlas(FreetypeFonts(), outdir / "font_atlas.cpp", &atlasError)) {
    std::fprintf(stderr, "site_assets: %s\n", atlasError.c_str());
    return 1;
  }
  const bool ok = WriteMainIconPng(outdir / "favicon.png", 32) &&
                  WriteMainIconPng(outdir / "icon-192.png", 192) && WriteMainIconPng(outdir / "icon-512.png", 512) && WriteTiles(outdir / "tiles.json");
  return ok ? 0 : 1;
}
