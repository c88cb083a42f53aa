// The vexlora program in a browser: the same program as on the desktop, its windows shown on the page.
#include "app/startup.h"
#include "platform/web/web_backend.h"

int main() {
  core::UseBackend(WebBackend());
  return VexloraMain();
}
