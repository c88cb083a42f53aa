// The desktop's font provider: a request is matched by fontconfig to an installed face, whose glyphs FreeType
// renders; the same for every backend (the headless one has no SDL, so no SDL text library is involved).
#include "platform/freetype/freetype_fonts.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

using core::FontMetrics;
using core::FontProvider;
using core::FontRequest;
using core::GlyphBitmap;

namespace {

// "MS Sans Serif" is a bitmap face whose smallest size is 8 points: a 13-pixel cell, 11 pixels of character
// height at 96 dpi. Smaller requests for it get that size, so small control text stays legible.
constexpr char BitmapFaceName[] = "ms sans serif";
constexpr int BitmapFaceMinCell = 13;
constexpr int BitmapFaceMinCharHeight = 11;
// Height 0 asks for the default size: 8 points.
constexpr int DefaultCharHeight = 11;

// Glyphs are hinted for black-and-white rendering: crisp like the bitmap face the toy was drawn with, and every
// text pixel is exactly the font colour or left as it was (no blended colours appear in an image).
constexpr FT_Int32 GlyphLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO;
constexpr FT_Render_Mode GlyphRenderMode = FT_RENDER_MODE_MONO;

struct Glyph {
  bool ready = false;
  int advance = 0;  // pixels to the next character cell
  int left = 0;     // bitmap's left edge relative to the pen position
  int top = 0;      // bitmap's top edge above the baseline
  int width = 0;
  int rows = 0;
  std::vector<std::uint8_t> coverage;  // width * rows, 0..255
};

// One opened face file, shared by every font that resolves to it; each font has its own FT_Size on it.
struct SharedFace {
  FT_Face face = nullptr;
  int users = 0;
};

struct FontImpl {
  SharedFace* shared = nullptr;  // null when no face could be opened: metrics only, no glyphs
  FT_Size size = nullptr;
  bool embolden = false;  // fontconfig asks for synthetic bold when the family has no bold face
  bool hasMatrix = false;  // synthetic slant
  FT_Matrix matrix{};
  int ascent = 0;
  int descent = 0;
  int fallbackAdvance = 0;
  std::array<Glyph, 256> glyphs;
};

struct Match {
  std::string file;
  int index = 0;
  bool embolden = false;
  bool hasMatrix = false;
  FT_Matrix matrix{};
};

// Everything below is guarded by `mutex`: FreeType objects are not safe to use from two threads at once, and
// fonts may be drawn from the window's thread and the worker.
struct FontSystem {
  std::mutex mutex;
  FcConfig* config = nullptr;
  bool configTried = false;
  FT_Library library = nullptr;
  std::map<std::pair<std::string, int>, SharedFace> faces;
  std::map<std::tuple<std::string, bool, bool>, Match> matches;
};

// Never destroyed, so a font released by another object's destructor at exit still finds it; the FreeType
// library goes with the last font, and the hold on the fontconfig configuration is given up at exit below.
FontSystem& System() {
  static FontSystem* system = new FontSystem;
  return *system;
}

struct ConfigRelease {
  ~ConfigRelease() {
    FontSystem& sys = System();
    std::lock_guard lock(sys.mutex);
    if (sys.config) {
      // The process's configuration is let go of as well, so that it is freed unless another user still holds
      // it: an empty one, which fontconfig builds without reading anything, takes its place. A workaround:
      // fontconfig 2.14.1 (Debian 12) has no call that gives up the process's configuration for one user only;
      // FcFini frees it under every other user too (fontconfig work item 448,
      // https://gitlab.freedesktop.org/fontconfig/fontconfig/-/work_items/448).
      if (FcConfig* empty = FcConfigCreate()) {
        FcConfigSetCurrent(empty);
        FcConfigDestroy(empty);
      }
      FcConfigDestroy(sys.config);
    }
    sys.config = nullptr;
    sys.configTried = false;
    sys.matches.clear();
  }
} configRelease;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The installed face fontconfig picks for a family, weight class and slant; empty file when none.
Match Resolve(FontSystem& sys, const std::string& family, bool bold, bool italic) {
  const auto key = std::make_tuple(Lower(family), bold, italic);
  if (auto it = sys.matches.find(key); it != sys.matches.end()) return it->second;
  if (!sys.configTried) {
    sys.configTried = true;
    // The process's own configuration rather than a private one: other font users in the process (the text
    // of a Wayland window's decorations) load that one, and a second copy would keep its own few hundred
    // kilobytes for the life of the program.
    sys.config = FcConfigReference(nullptr);
  }
  Match m;
  if (sys.config) {
    FcPattern* pattern = FcPatternCreate();
    const std::string name = family.empty() ? "sans-serif" : family;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(sys.config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(sys.config, pattern, &result);
    if (found) {
      FcChar8* file = nullptr;
      int index = 0;
      FcBool embolden = FcFalse;
      FcMatrix* matrix = nullptr;
      if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
        m.file = reinterpret_cast<const char*>(file);
      }
      if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) m.index = index;
      if (FcPatternGetBool(found, FC_EMBOLDEN, 0, &embolden) == FcResultMatch) m.embolden = embolden;
      if (FcPatternGetMatrix(found, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix) {
        m.hasMatrix = true;
        m.matrix.xx = static_cast<FT_Fixed>(matrix->xx * 65536.0);
        m.matrix.xy = static_cast<FT_Fixed>(matrix->xy * 65536.0);
        m.matrix.yx = static_cast<FT_Fixed>(matrix->yx * 65536.0);
        m.matrix.yy = static_cast<FT_Fixed>(matrix->yy * 65536.0);
      }
      FcPatternDestroy(found);
    }
    FcPatternDestroy(pattern);
  }
  sys.matches.emplace(key, m);
  return m;
}

SharedFace* AcquireFace(FontSystem& sys, const Match& m) {
  if (m.file.empty()) return nullptr;
  if (!sys.library && FT_Init_FreeType(&sys.library) != 0) {
    sys.library = nullptr;
    return nullptr;
  }
  const auto key = std::make_pair(m.file, m.index);
  auto it = sys.faces.find(key);
  if (it == sys.faces.end()) {
    FT_Face face = nullptr;
    if (FT_New_Face(sys.library, m.file.c_str(), m.index, &face) != 0) return nullptr;
    // Text is single-byte Latin-1, whose codes are the first 256 Unicode code points.
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    it = sys.faces.emplace(key, SharedFace{face, 0}).first;
  }
  ++it->second.users;
  return &it->second;
}

void ReleaseFace(FontSystem& sys, SharedFace* shared) {
  if (!shared || --shared->users > 0) return;
  for (auto it = sys.faces.begin(); it != sys.faces.end(); ++it) {
    if (&it->second == shared) {
      FT_Done_Face(shared->face);
      sys.faces.erase(it);
      break;
    }
  }
  if (sys.faces.empty() && sys.library) {
    FT_Done_FreeType(sys.library);
    sys.library = nullptr;
  }
}

// Ascent and descent of the face in font units, as the platform measures a character cell.
void FaceVerticalUnits(FT_Face face, double* ascent, double* descent) {
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    *ascent = os2->usWinAscent;
    *descent = os2->usWinDescent;
  } else {
    *ascent = face->ascender;
    *descent = -face->descender;
  }
  if (*ascent + *descent <= 0) {  // a face without vertical metrics: a usual proportion
    *ascent = 0.8 * face->units_per_EM;
    *descent = 0.2 * face->units_per_EM;
  }
}

// Sizes the font: its em in pixels, and the integer ascent and descent that make up the cell.
void SizeFont(FontImpl* impl, const FontRequest& request) {
  const bool bitmapFace = Lower(request.face) == BitmapFaceName;
  double unitsAscent = 0.8, unitsDescent = 0.2, unitsPerEm = 1.0;
  FT_Face face = impl->shared ? impl->shared->face : nullptr;
  if (face && face->units_per_EM > 0) {
    FaceVerticalUnits(face, &unitsAscent, &unitsDescent);
    unitsPerEm = face->units_per_EM;
  }
  const double cellPerEm = (unitsAscent + unitsDescent) / unitsPerEm;
  double em = 0;
  int height = request.height == 0 ? -DefaultCharHeight : request.height;
  if (height < 0) {
    // Character height: the em size, with the leading above it added to make the cell.
    em = std::max(-static_cast<double>(height), bitmapFace ? BitmapFaceMinCharHeight : 1.0);
    impl->ascent = static_cast<int>(std::lround(em * unitsAscent / unitsPerEm));
    impl->descent = static_cast<int>(std::lround(em * unitsDescent / unitsPerEm));
  } else {
    // Cell height: exactly the cell asked for, the em scaled to fill it.
    const int cell = std::max(height, bitmapFace ? BitmapFaceMinCell : 1);
    em = cell / cellPerEm;
    impl->ascent = static_cast<int>(std::lround(cell * unitsAscent / (unitsAscent + unitsDescent)));
    impl->descent = cell - impl->ascent;
  }
  impl->fallbackAdvance = std::max(1, static_cast<int>(std::lround(em / 2)));
  if (face) {
    if (FT_New_Size(face, &impl->size) == 0) {
      FT_Activate_Size(impl->size);
      const auto em64 = static_cast<FT_F26Dot6>(std::lround(em * 64));
      if (FT_Set_Char_Size(face, 0, em64, 72, 72) != 0 && face->num_fixed_sizes > 0) FT_Select_Size(face, 0);
    } else {
      impl->size = nullptr;
    }
  }
}

// Renders one Latin-1 character into the font's cache on first use. Caller holds the system mutex.
const Glyph& GlyphOf(FontImpl* impl, unsigned char c) {
  Glyph& g = impl->glyphs[c];
  if (g.ready) return g;
  g.ready = true;
  g.advance = impl->fallbackAdvance;
  if (!impl->shared || !impl->size) return g;
  FT_Face face = impl->shared->face;
  FT_Activate_Size(impl->size);
  FT_Set_Transform(face, impl->hasMatrix ? &impl->matrix : nullptr, nullptr);
  const FT_UInt index = FT_Get_Char_Index(face, c);
  if (FT_Load_Glyph(face, index, GlyphLoadFlags) != 0) return g;
  FT_GlyphSlot slot = face->glyph;
  if (impl->embolden) FT_GlyphSlot_Embolden(slot);
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, GlyphRenderMode) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bm.width);
  g.rows = static_cast<int>(bm.rows);
  g.coverage.assign(static_cast<std::size_t>(g.width) * g.rows, 0);
  for (int y = 0; y < g.rows; ++y) {
    const unsigned char* row = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
    for (int x = 0; x < g.width; ++x) {
      std::uint8_t v = 0;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
        v = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
      } else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const int levels = bm.num_grays > 1 ? bm.num_grays - 1 : 255;
        v = static_cast<std::uint8_t>(row[x] * 255 / levels);
      }
      g.coverage[static_cast<std::size_t>(y) * g.width + x] = v;
    }
  }
  return g;
}

void* Open(const FontRequest& request) {
  FontSystem& sys = System();
  std::lock_guard lock(sys.mutex);
  auto* impl = new FontImpl;
  const Match m = Resolve(sys, request.face, request.weight >= 600, request.italic);
  impl->shared = AcquireFace(sys, m);
  impl->embolden = m.embolden;
  impl->hasMatrix = m.hasMatrix;
  impl->matrix = m.matrix;
  SizeFont(impl, request);
  return impl;
}

void Close(void* font) {
  FontSystem& sys = System();
  std::lock_guard lock(sys.mutex);
  auto* impl = static_cast<FontImpl*>(font);
  if (impl->size) FT_Done_Size(impl->size);
  ReleaseFace(sys, impl->shared);
  delete impl;
}

FontMetrics Metrics(void* font) {
  const auto* impl = static_cast<const FontImpl*>(font);
  FontMetrics m{impl->ascent, impl->descent, {}};
  if (!impl->shared) return m;
  std::lock_guard lock(System().mutex);
  const FT_Face face = impl->shared->face;
  m.faceName = face->family_name ? face->family_name : "";
  if (face->style_name) m.faceName += std::string(", ") + face->style_name;
  if (impl->embolden) m.faceName += ", synthetic bold";
  return m;
}

// Rendered on first use under the lock; a glyph once made never changes, so its bitmap may be read without it.
GlyphBitmap GlyphFor(void* font, unsigned char c) {
  std::lock_guard lock(System().mutex);
  const Glyph& g = GlyphOf(static_cast<FontImpl*>(font), c);
  return GlyphBitmap{g.advance, g.left, g.top, g.width, g.rows, g.coverage.data()};
}

}  // namespace

const FontProvider& FreetypeFonts() {
  static constexpr FontProvider provider{.open = Open, .close = Close, .metrics = Metrics, .glyph = GlyphFor};
  return provider;
}
