// Glyphs built into a program: rendered at build time by the desktop's own font code (FreeType over the
// installed faces) for the fonts the program asks for, so that text drawn from them has the desktop's pixels.
// The browser has no other fonts; the desktop falls back on them where no installed face can be found. The
// data is generated (write_font_atlas, atlas_writer.cpp); this header only describes it.
#pragma once

#include <cstdint>

namespace font_atlas {

struct Glyph {
  std::int16_t advance;  // pixels to the next character cell
  std::int16_t left;     // bitmap's left edge relative to the pen position
  std::int16_t top;      // bitmap's top edge above the baseline
  std::int16_t width;
  std::int16_t rows;
  std::uint32_t offset;  // of its width * rows coverage bytes in Coverage
};

// One request as the program makes it (CreateFontA, a canvas font), with the face it resolved to.
struct Font {
  int height;        // as FontRequest::height
  bool bold;         // weight 600 or more
  bool italic;
  const char* face;  // the requested face, lower case
  const char* faceName;  // family and style of the face found ("DejaVu Sans, Bold"); empty when none
  int ascent;
  int descent;
  Glyph glyphs[256];  // Latin-1
};

extern const Font Fonts[];
extern const int FontCount;
extern const std::uint8_t Coverage[];

}  // namespace font_atlas
