// Programs that draw text without a window (tile pictures, fonts, canvases) draw it with the desktop's fonts, as
// the program does: linked into such a program, this file chooses them before main.
#include "platform/freetype/freetype_fonts.h"

namespace {

const bool desktopFontsChosen = (core::UseFonts(FreetypeFonts()), true);

}  // namespace
