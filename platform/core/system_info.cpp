// System metrics and colours, the program's module, its icon resources and the arrow cursor.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/resources.h"
#include "platform/core/window_metrics.h"
#include "platform/core/window_state.h"
#include "platform/module_resources.h"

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

// Resource names below 0x10000 are numbers, not pointers to text.
bool IsTextName(const char* name) { return reinterpret_cast<std::uintptr_t>(name) > 0xFFFF; }

}  // namespace

HINSTANCE GetModuleHandleA(const char* name) { return name == nullptr ? &programModule : nullptr; }

bool AddIconResource(const char* name, IconPainter paint) {
  if (!IsTextName(name) || paint == nullptr) return false;
  std::lock_guard<std::mutex> lock(resourcesMutex);
  return IconResources().emplace(name, IconResource{paint, nullptr}).second;
}

HICON LoadIconA(HINSTANCE /*instance*/, const char* name) {
  if (!IsTextName(name)) return nullptr;  // the program's icons are named, not numbered
  std::lock_guard<std::mutex> lock(resourcesMutex);
  auto found = IconResources().find(name);
  if (found == IconResources().end()) return nullptr;
  IconResource& resource = found->second;
  if (!resource.loaded) resource.loaded = DrawIcon(resource.paint);
  return resource.loaded.get();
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
