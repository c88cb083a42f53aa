// The browser's fonts: glyphs that the desktop's font code rendered at build time (font_atlas.h). A program
// hands it to UseFonts.
#pragma once

#include "platform/core/fonts.h"

const core::FontProvider& WebFonts();
