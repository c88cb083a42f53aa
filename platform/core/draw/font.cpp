// The layer's fonts over the chosen font provider: which provider makes a font, which fonts are live, and lines
// of text measured and drawn from the provider's glyphs.
#include "platform/core/draw/font.h"

#include <atomic>
#include <mutex>
#include <unordered_set>

#include "platform/core/draw/glyph_run.h"

namespace core {

namespace {

std::atomic<const FontProvider*> chosenFonts{nullptr};

// Never destroyed: a font may be released by another object's destructor at exit.
struct LiveFonts {
  std::mutex lock;
  std::unordered_set<const PlatformFont*> fonts;
};
LiveFonts& Live() {
  static auto* live = new LiveFonts;
  return *live;
}

GlyphBitmap GlyphOf(HFONT font, unsigned char c) {
  return font->provider != nullptr ? font->provider->glyph(font->impl, c) : GlyphBitmap{};
}

}  // namespace

void UseFonts(const FontProvider& fonts) { chosenFonts.store(&fonts); }

HFONT FontCreate(const FontRequest& request) {
  auto* font = new PlatformFont{request, chosenFonts.load(), nullptr, {}};
  if (font->provider != nullptr) {
    font->impl = font->provider->open(request);
    font->metrics = font->provider->metrics(font->impl);
  }
  LiveFonts& live = Live();
  std::lock_guard<std::mutex> lock(live.lock);
  live.fonts.insert(font);
  return font;
}

bool FontDestroy(HFONT font) {
  {
    LiveFonts& live = Live();
    std::lock_guard<std::mutex> lock(live.lock);
    if (font == nullptr || live.fonts.erase(font) == 0) return false;
  }
  if (font->provider != nullptr) font->provider->close(font->impl);
  delete font;
  return true;
}

int FontCellHeight(HFONT font) { return font != nullptr ? font->metrics.ascent + font->metrics.descent : 0; }

int FontAscent(HFONT font) { return font != nullptr ? font->metrics.ascent : 0; }

std::string FontFaceName(HFONT font) { return font != nullptr ? font->metrics.faceName : std::string(); }

int FontTextWidth(HFONT font, const std::string& text) {
  if (font == nullptr) return 0;
  int width = 0;
  for (char c : text) width += GlyphOf(font, static_cast<unsigned char>(c)).advance;
  return width;
}

void FontDrawText(HFONT font, Surface& s, int x, int y, const std::string& text, std::uint32_t fg,
                  bool bg_opaque, std::uint32_t bg, int clipL, int clipT, int clipR, int clipB) {
  if (font == nullptr) return;
  const auto glyphOf = [font](unsigned char c) { return GlyphOf(font, c); };
  DrawGlyphRun(s, x, y, font->metrics.ascent, font->metrics.descent, text, glyphOf, fg, bg_opaque, bg, clipL, clipT,
               clipR, clipB);
}

}  // namespace core
