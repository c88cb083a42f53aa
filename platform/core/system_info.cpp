// System metrics and colours, the program's module, its icon and the arrow cursor.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/core/backend.h"
#include "platform/core/resources.h"
#include "platform/core/window_metrics.h"
#include "platform/core/window_state.h"

namespace {

PlatformModule programModule{0};
PlatformCursor arrowCursor{IDC_ARROW_ID};

// The program's icon, 16 x 16 in 16 colours: five yellow tiles and a gap on black, the puzzle at rest.
PlatformIcon MakeMainIcon() {
  constexpr std::uint32_t black = 0x000000, yellow = 0x00FFFF;
  PlatformIcon icon;
  icon.image.Resize(16, 16);
  SurfaceFill(icon.image, 0, 0, 16, 16, black);
  for (int tile = 0; tile < 5; ++tile) {  // cells 1..5 of the 3 x 2 board, cell 6 stays the gap
    const int left = 1 + (tile % 3) * 5;
    const int top = 3 + (tile / 3) * 5;
    SurfaceFill(icon.image, left, top, left + 4, top + 4, yellow);
  }
  return icon;
}

// The system's error icon, 32 x 32: a red disc with a dark rim and a white diagonal cross; the corners
// outside the disc are transparent.
PlatformIcon MakeErrorIcon() {
  constexpr int size = 32;
  constexpr double middle = (size - 1) / 2.0;
  constexpr std::uint32_t red = 0x0000FF, rim = 0x000080, white = 0xFFFFFF;
  PlatformIcon icon;
  icon.image.Resize(size, size);
  icon.opaque.assign(static_cast<std::size_t>(size) * size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x - middle, dy = y - middle;
      const double distance = std::hypot(dx, dy);
      if (distance > 15.0) continue;
      std::uint32_t colour = distance > 14.0 ? rim : red;
      // The cross: two strokes about three pixels wide along the diagonals, 7 pixels from the middle each way.
      const bool onStroke = std::fabs(dx - dy) < 2.2 || std::fabs(dx + dy) < 2.2;
      if (onStroke && std::fabs(dx) <= 7.0 && std::fabs(dy) <= 7.0) colour = white;
      icon.image.px[static_cast<std::size_t>(y) * size + x] = colour;
      icon.opaque[static_cast<std::size_t>(y) * size + x] = 1;
    }
  }
  return icon;
}

bool IsName(const char* name, const char* expected) {
  return reinterpret_cast<std::uintptr_t>(name) > 0xFFFF && std::strcmp(name, expected) == 0;
}

}  // namespace

HINSTANCE GetModuleHandleA(const char* name) { return name == nullptr ? &programModule : nullptr; }

HICON LoadIconA(HINSTANCE instance, const char* name) {
  static PlatformIcon mainIcon = MakeMainIcon();
  static PlatformIcon errorIcon = MakeErrorIcon();
  if (instance == nullptr && name == IDI_ERROR) return &errorIcon;  // the system's own icons need no module
  return IsName(name, "MAINICON") ? &mainIcon : nullptr;
}

void DrawIconPixels(Surface& s, int x, int y, const PlatformIcon& icon) {
  const Surface& image = icon.image;
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * image.width + col;
      if (!icon.opaque.empty() && icon.opaque[at] == 0) continue;
      SurfaceFill(s, x + col, y + row, x + col + 1, y + row + 1, image.px[at]);
    }
  }
}

HCURSOR LoadCursorA(HINSTANCE /*instance*/, const char* name) { return name == IDC_ARROW ? &arrowCursor : nullptr; }

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      EnsureBackend();
      int w = 0, h = 0;
      backend::ScreenSize(&w, &h);
      return index == SM_CXSCREEN ? w : h;
    }
    case SM_CYCAPTION:
      return WindowCaptionHeight;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return WindowBorderWidth;
    case SM_CXFIXEDFRAME:
    case SM_CYFIXEDFRAME:
      return WindowFrameWidth;
    default:
      return 0;
  }
}

// The classic grey desktop scheme.
DWORD GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOWTEXT:
    case COLOR_WINDOWFRAME:
    case COLOR_BTNTEXT:
    case COLOR_3DDKSHADOW:
      return 0x000000;
    case COLOR_BTNFACE:
    case COLOR_3DLIGHT:
      return 0xC0C0C0;
    case COLOR_BTNSHADOW:
    case COLOR_GRAYTEXT:
      return 0x808080;
    case COLOR_BTNHIGHLIGHT:
    case COLOR_WINDOW:
    case COLOR_HIGHLIGHTTEXT:
      return 0xFFFFFF;
    case COLOR_HIGHLIGHT:
      return 0x800000;
    default:
      return 0x000000;
  }
}

bool BackgroundColor(HBRUSH background, DWORD* color) {
  // Only system colour indices stand in for brushes here: the layer makes no brush objects.
  const auto index = reinterpret_cast<std::uintptr_t>(background);
  if (index == 0 || index > 31) return false;
  *color = GetSysColor(static_cast<int>(index) - 1);
  return true;
}
