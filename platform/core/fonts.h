// What draws the layer's text: a font provider, chosen by the program before its first text, as it chooses
// its backend. The layer asks the provider for a font per request and for the glyphs of single-byte (Latin-1)
// characters; measuring and drawing a line from those glyphs is the layer's own, so that every provider's text
// is laid out alike. FreetypeFonts() (platform/freetype/) finds installed faces with fontconfig and renders them
// with FreeType; AtlasFonts() (platform/atlas/) draws from glyphs that FreeType rendered at build time, and
// DesktopFonts() takes the installed faces where there are any and those glyphs where there are none.
#pragma once

#include <cstdint>
#include <string>

namespace core {

// What CreateFontA and TCanvas::Font ask for. height < 0: character height in pixels (no internal leading);
// height > 0: cell height; 0: a default size.
struct FontRequest {
  int height = 0;
  int weight = 0;
  bool italic = false;
  std::string face;
};

// One character's glyph: its advance and its coverage bitmap (0 to 255, width * rows bytes, row after row),
// placed `left` pixels right of the pen and `top` pixels above the baseline.
struct GlyphBitmap {
  int advance = 0;
  int left = 0;
  int top = 0;
  int width = 0;
  int rows = 0;
  const std::uint8_t* coverage = nullptr;
};

// A font's character cell (ascent above the baseline, descent below it, in pixels) and the installed face the
// request resolved to ("DejaVu Sans, Bold"; empty when none was found).
struct FontMetrics {
  int ascent = 0;
  int descent = 0;
  std::string faceName;
};

struct FontProvider {
  // The provider's own font for a request: the nearest it has, or one with metrics and no ink when it has no
  // face at all. Any thread.
  void* (*open)(const FontRequest& request);
  // Gives back a font that open made; nothing of it is used afterwards.
  void (*close)(void* font);
  FontMetrics (*metrics)(void* font);
  // The glyph of Latin-1 character c. Its coverage stays valid and unchanged for as long as the font is open.
  // Any thread, several at once.
  GlyphBitmap (*glyph)(void* font, unsigned char c);
};

// The provider the layer draws text with from now on; fonts made before keep theirs. Until the program
// chooses one, text has no glyphs: it is drawn as nothing and measured as 0.
void UseFonts(const FontProvider& fonts);

}  // namespace core
