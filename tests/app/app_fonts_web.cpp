// The browser's fonts: the atlas the desktop's fonts rendered at build time.
#include "platform/web/web_fonts.h"
#include "tests/app/app_fonts.h"

namespace apptest {

const core::FontProvider& ProgramFonts() { return WebFonts(); }

}  // namespace apptest
