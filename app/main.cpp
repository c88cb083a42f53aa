// The vexlora program: no command line, no settings; a real window on the desktop, everything else in VexloraMain.
#include "app/startup.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  core::UseBackend(SdlBackend());
  return VexloraMain();
}
