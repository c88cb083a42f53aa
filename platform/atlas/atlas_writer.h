// Writes the glyphs built into a program (font_atlas.h) as C++ data: every font the program and its window
// layer ask for, rendered by a font provider at build time.
#pragma once

#include <string>

#include "platform/core/fonts.h"

// Writes `file` (rewritten only when its contents change, so that a build after this one compiles nothing
// again); false with the reason when a request finds no face or the file cannot be written.
bool WriteFontAtlas(const core::FontProvider& fonts, const std::string& file, std::string* error);
