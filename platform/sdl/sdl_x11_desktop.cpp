// What an X desktop says to our windows beyond SDL: its scale for programs unaware of it, and icons in every size.
#include "platform/sdl/sdl_x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/sdl/sdl_backend_state.h"

using core::PlatformIcon;
using core::Surface;

namespace sdl_x11_desktop {

namespace {

constexpr double UnscaledDpi = 96.0;

}  // namespace

int ScaleFromResources(const char* resources) {
  if (resources == nullptr) return 1;
  XrmInitialize();
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (db == nullptr) return 1;
  char* type = nullptr;
  XrmValue value{};
  double dpi = 0;
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    dpi = std::strtod(value.addr, nullptr);
  }
  XrmDestroyDatabase(db);
  if (!std::isfinite(dpi) || dpi <= 0) return 1;
  const double factor = std::floor(dpi / UnscaledDpi + 0.5);
  return factor < 1 ? 1 : factor > MaxScale ? MaxScale : static_cast<int>(factor);
}

int ReadScale() {
  // SDL keeps its connection to itself until a window exists; the resources come with any connection.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return 1;
  const int scale = ScaleFromResources(XResourceManagerString(display));
  XCloseDisplay(display);
  return scale;
}

bool SetIcons(SDL_Window* window, const PlatformIcon& icon) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  // Width, height and ARGB pixels per picture; Xlib takes 32-bit property items in longs.
  std::vector<unsigned long> data;
  for (const Surface& image : icon.images) {
    data.push_back(static_cast<unsigned long>(image.width));
    data.push_back(static_cast<unsigned long>(image.height));
    for (std::uint32_t c : image.px) {
      data.push_back(ToArgb(c));
    }
  }
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  return true;
}

}  // namespace sdl_x11_desktop
