// The vexlora program: no command line, no settings; a real window on the desktop, everything else in VexloraMain.
#include "app/startup.h"
#include "platform/desktop/desktop_backend.h"

int main() {
  core::UseBackend(DesktopBackend());
  return VexloraMain();
}
