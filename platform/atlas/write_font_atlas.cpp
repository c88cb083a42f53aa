// Writes the glyphs built into the program from the desktop's own fonts, at build time:
//   write_font_atlas FILE
#include <cstdio>
#include <string>

#include "platform/atlas/atlas_writer.h"
#include "platform/freetype/freetype_fonts.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: write_font_atlas FILE\n", stderr);
    return 2;
  }
  std::string error;
  if (!WriteFontAtlas(FreetypeFonts(), argv[1], &error)) {
    std::fprintf(stderr, "write_font_atlas: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
