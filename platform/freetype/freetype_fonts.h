// The desktop's fonts: fontconfig finds the installed face a request names (or the nearest), FreeType renders
// its glyphs. A program hands it to UseFonts.
#pragma once

#include "platform/core/fonts.h"

const core::FontProvider& FreetypeFonts();
