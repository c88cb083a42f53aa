// The desktop program's fonts: the installed faces through fontconfig and FreeType (freetype_fonts.h), and
// where fontconfig finds no face at all for a request (no fonts installed, a configuration that lists none),
// the glyphs built into the program (platform/atlas/), which FreeType rendered from the same faces at build
// time. The toy's text looks the same either way, and is never blank. A program hands it to UseFonts.
#pragma once

#include "platform/core/fonts.h"

const core::FontProvider& DesktopFonts();
