// The one place where the program's end on the window layer decides its exit code.
#include "app/entry/run_on_backend.h"

#include <cstdio>

#include "app/startup.h"

int RunOnBackend(const core::Backend& backend, const core::FontProvider& fonts) {
  core::UseBackend(backend);
  core::UseFonts(fonts);
  const int code = VexloraMain();
  // Only once its windows are down does the program learn whether it was the user who closed them.
  if (const char* takenAway = core::CloseBackend()) {
    std::fprintf(stderr, "vexlora: %s\n", takenAway);
    return 1;
  }
  return code;
}
