// The browser's fonts: the glyphs the desktop's fonts rendered at build time.
#include "platform/atlas/atlas_fonts.h"
#include "tests/app/app_fonts.h"

namespace apptest {

const core::FontProvider& ProgramFonts() { return AtlasFonts(); }

}  // namespace apptest
