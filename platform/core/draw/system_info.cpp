// System colours, the program's module, its icon resources, the system's error icon and the arrow cursor.
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/draw/icons.h"
#include "platform/core/resources.h"
#include "platform/module_resources.h"
#include "platform/win32.h"

namespace core {

namespace {

PlatformModule programModule{0};
PlatformCursor arrowCursor{IDC_ARROW_ID};

// Docks and task switchers pick the size that suits them, so a window offers its icon in several.
constexpr int WindowIconSizes[] = {16, 24, 32, 48, 64, 128};

struct IconResource {
  IconPainter paint = nullptr;
  std::unique_ptr<PlatformIcon> loaded;  // drawn at the first LoadIconA; the handle stays the same after that
};

std::mutex resourcesMutex;
std::map<std::string, IconResource>& IconResources() {
  static std::map<std::string, IconResource> resources;  // filled before main() by the program's resources
  return resources;
}

std::unique_ptr<PlatformIcon> DrawIcon(IconPainter paint) {
  auto icon = std::make_unique<PlatformIcon>();
  for (int size : WindowIconSizes) {
    Surface image;
    image.Resize(size, size);
    std::vector<std::uint32_t> px = paint(size);
    if (px.size() == image.px.size()) image.px = std::move(px);
    icon->images.push_back(std::move(image));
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
  Surface image;
  image.Resize(size, size);
  std::vector<std::uint8_t> opaque(static_cast<std::size_t>(size) * size, 0);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const double dx = x - middle, dy = y - middle;
      const double distance = std::hypot(dx, dy);
      if (distance > 15.0) continue;
      std::uint32_t colour = distance > 14.0 ? rim : red;
      // The cross: two strokes about three pixels wide along the diagonals, 7 pixels from the middle each way.
      const bool onStroke = std::fabs(dx - dy) < 2.2 || std::fabs(dx + dy) < 2.2;
      if (onStroke && std::fabs(dx) <= 7.0 && std::fabs(dy) <= 7.0) colour = white;
      image.px[static_cast<std::size_t>(y) * size + x] = colour;
      opaque[static_cast<std::size_t>(y) * size + x] = 1;
    }
  }
  icon.images.push_back(std::move(image));
  icon.opaque.push_back(std::move(opaque));
  return icon;
}

// Resource names below 0x10000 are numbers, not pointers to text.
bool IsTextName(const char* name) { return reinterpret_cast<std::uintptr_t>(name) > 0xFFFF; }

}  // namespace

void DrawIconPixels(Surface& s, int x, int y, const PlatformIcon& icon) {
  if (icon.images.empty()) return;
  const Surface& image = icon.images.front();
  const std::vector<std::uint8_t>* opaque = icon.opaque.empty() ? nullptr : &icon.opaque.front();
  for (int row = 0; row < image.height; ++row) {
    for (int col = 0; col < image.width; ++col) {
      const std::size_t at = static_cast<std::size_t>(row) * image.width + col;
      if (opaque != nullptr && (*opaque)[at] == 0) continue;
      SurfaceFill(s, x + col, y + row, x + col + 1, y + row + 1, image.px[at]);
    }
  }
}

}  // namespace core

using namespace core;

HINSTANCE GetModuleHandleA(const char* name) { return name == nullptr ? &programModule : nullptr; }

bool AddIconResource(const char* name, IconPainter paint) {
  if (!IsTextName(name) || paint == nullptr) return false;
  std::lock_guard<std::mutex> lock(resourcesMutex);
  return IconResources().emplace(name, IconResource{paint, nullptr}).second;
}

HICON LoadIconA(HINSTANCE instance, const char* name) {
  static PlatformIcon errorIcon = MakeErrorIcon();
  if (instance == nullptr && name == IDI_ERROR) return &errorIcon;  // the system's own icons need no module
  if (!IsTextName(name)) return nullptr;  // the program's icons are named, not numbered
  std::lock_guard<std::mutex> lock(resourcesMutex);
  auto found = IconResources().find(name);
  if (found == IconResources().end()) return nullptr;
  IconResource& resource = found->second;
  if (!resource.loaded) resource.loaded = DrawIcon(resource.paint);
  return resource.loaded.get();
}

HCURSOR LoadCursorA(HINSTANCE /*instance*/, const char* name) { return name == IDC_ARROW ? &arrowCursor : nullptr; }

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
