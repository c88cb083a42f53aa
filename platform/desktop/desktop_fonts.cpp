// The installed faces first, the built-in glyphs where there is none: each font remembers which provider made it.
#include "platform/desktop/desktop_fonts.h"

#include "platform/atlas/atlas_fonts.h"
#include "platform/freetype/freetype_fonts.h"

using core::FontMetrics;
using core::FontProvider;
using core::FontRequest;
using core::GlyphBitmap;

namespace {

struct Font {
  const FontProvider* from;
  void* font;
};

Font& Of(void* font) { return *static_cast<Font*>(font); }

void* Open(const FontRequest& request) {
  const FontProvider& installed = FreetypeFonts();
  void* font = installed.open(request);
  // FreeType's font for a request without a face has metrics but no ink.
  if (!installed.metrics(font).faceName.empty()) return new Font{&installed, font};
  installed.close(font);
  const FontProvider& builtIn = AtlasFonts();
  return new Font{&builtIn, builtIn.open(request)};
}

void Close(void* font) {
  Font* f = &Of(font);
  f->from->close(f->font);
  delete f;
}

FontMetrics Metrics(void* font) { return Of(font).from->metrics(Of(font).font); }

GlyphBitmap GlyphFor(void* font, unsigned char c) { return Of(font).from->glyph(Of(font).font, c); }

}  // namespace

const FontProvider& DesktopFonts() {
  static constexpr FontProvider provider{.open = Open, .close = Close, .metrics = Metrics, .glyph = GlyphFor};
  return provider;
}
