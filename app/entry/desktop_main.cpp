// The vexlora program on a Linux desktop: no command line, no settings; a real window on X11 or Wayland, text
// in the desktop's fonts (its own glyphs of them where none is installed), everything else in VexloraMain.
#include "app/entry/run_on_backend.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/desktop/desktop_fonts.h"

int main() { return RunOnBackend(DesktopBackend(), DesktopFonts()); }
