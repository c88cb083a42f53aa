// The vexlora program in a browser: the same program as on the desktop, its windows shown on the page, its text
// drawn from the desktop's glyphs built into it.
#include "app/entry/run_on_backend.h"
#include "platform/atlas/atlas_fonts.h"
#include "platform/web/web_backend.h"

int main() { return RunOnBackend(WebBackend(), AtlasFonts()); }
