// The fonts the whole program's tests draw with, as the program draws with them where it runs: the desktop's,
// or in the browser build the glyphs that the desktop's fonts rendered at build time (the same pixels). Each
// build links the one file that gives them.
#pragma once

#include "platform/core/fonts.h"

namespace apptest {

const core::FontProvider& ProgramFonts();

}  // namespace apptest
