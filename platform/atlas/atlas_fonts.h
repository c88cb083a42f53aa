// A font provider over the glyphs built into the program (font_atlas.h): the browser's fonts, and the desktop's
// where no installed face can be found. A program hands it to UseFonts, or DesktopFonts() falls back on it.
#pragma once

#include "platform/core/fonts.h"

const core::FontProvider& AtlasFonts();
