// The desktop's fonts: fontconfig and FreeType over the installed faces.
#include "platform/freetype/freetype_fonts.h"
#include "tests/app/app_fonts.h"

namespace apptest {

const core::FontProvider& ProgramFonts() { return FreetypeFonts(); }

}  // namespace apptest
