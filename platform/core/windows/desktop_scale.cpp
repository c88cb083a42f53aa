// The desktop's scale: the arithmetic between the program's pixels and the screen's, and the enlarged picture.
#include "platform/core/windows/desktop_scale.h"

#include <algorithm>
#include <atomic>

#include "platform/core/active_backend.h"
#include "platform/core/host.h"

namespace core {

namespace {

// Converts between the program's pixels and the screen's by one whole-number factor. Places and
// sizes sent to the backend are multiplied, those it reports are divided, and a picture is
// enlarged just before it is shown. Each conversion reads the factor once, so a change made
// meanwhile cannot mix two factors within one call.
std::atomic<int> factor{1};

}  // namespace

namespace desktop_scale {

int Factor() { return factor.load(std::memory_order_relaxed); }

// Plain division rounds towards zero, which would put a point just left of the window inside it.
// At scale 2, -1 gives -((1 + 1) / 2) = -1 and -3 gives -2, while 3 gives 1.
int Unscaled(int screenCoordinate) {
  const int scale = Factor();
  return screenCoordinate >= 0 ? screenCoordinate / scale : -((-screenCoordinate + scale - 1) / scale);
}

void ScreenSize(int* width, int* height) {
  ChosenBackend().screenSize(width, height);
  const int scale = Factor();
  *width /= scale;
  *height /= scale;
}

// The desktop's scale enlarges the window and its place alike.
NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* icon, NativeWindow* ownedBy) {
  const int scale = Factor();
  if (scale > 1) {
    x *= scale;
    y *= scale;
    // Raised to 1 before scaling, so an empty client area becomes one whole program pixel: 0 at
    // scale 3 gives 3.
    clientW = std::max(clientW, 1) * scale;
    clientH = std::max(clientH, 1) * scale;
  }
  return ChosenBackend().createNative(owner, title, x, y, clientW, clientH, icon, ownedBy);
}

bool NativePosition(NativeWindow* w, int* x, int* y) {
  if (!ChosenBackend().nativePosition(w, x, y)) return false;
  const int scale = Factor();
  *x /= scale;
  *y /= scale;
  return true;
}

void Present(NativeWindow* w, const Surface& client) {
  const int scale = Factor();
  if (scale == 1) {
    ChosenBackend().present(w, client);
    return;
  }
  // Kept for the next frame of this thread's windows.
  thread_local Surface enlarged;
  enlarged.width = client.width * scale;
  enlarged.height = client.height * scale;
  // The cast comes first so that the product is computed as size_t and not as int.
  enlarged.px.resize(static_cast<std::size_t>(enlarged.width) * enlarged.height);
  for (int y = 0; y < client.height; ++y) {
    const std::uint32_t* s = client.px.data() + static_cast<std::size_t>(y) * client.width;
    // Source row y starts at enlarged row y * scale: with scale 2 and a client 3 wide, row 1
    // starts at 1 * 2 * 6 = 12.
    std::uint32_t* first = enlarged.px.data() + static_cast<std::size_t>(y) * scale * enlarged.width;
    for (int x = 0; x < client.width; ++x) std::fill_n(first + x * scale, scale, s[x]);
    // The first enlarged row is complete by now, so the other scale - 1 rows of the block are
    // copies of it.
    for (int k = 1; k < scale; ++k) std::copy_n(first, enlarged.width, first + k * enlarged.width);
  }
  ChosenBackend().present(w, enlarged);
}

}  // namespace desktop_scale

}  // namespace core

using namespace core;

// Held to at least 1 because the conversions divide by it.
void host::SetDesktopScale(int scale) { factor = std::max(scale, 1); }
