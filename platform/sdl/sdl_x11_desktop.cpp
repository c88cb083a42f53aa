// What an X desktop says to our windows beyond SDL: its scale for programs unaware of it, icons in every size,
// and the kind of a dialog.
#include "platform/sdl/sdl_x11_desktop.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/linux/xrgb.h"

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
      data.push_back(ToXrgb(c));
    }
  }
  Display* display = info.info.x11.display;
  XChangeProperty(display, info.info.x11.window, XInternAtom(display, "_NET_WM_ICON", False), XA_CARDINAL, 32,
                  PropModeReplace, reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
  return true;
}

// The window manager then gives it the keyboard whenever that window is activated, and offers to move and
// close it, nothing else (no minimise or maximise box). Before the first map both are plain properties, which
// the window manager reads when it takes the window.
void MarkDialog(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  Display* d = info.info.x11.display;
  const Window w = info.info.x11.window;
  const Atom state = XInternAtom(d, "_NET_WM_STATE", False);
  const Atom modal = XInternAtom(d, "_NET_WM_STATE_MODAL", False);
  XChangeProperty(d, w, state, XA_ATOM, 32, PropModeAppend, reinterpret_cast<const unsigned char*>(&modal), 1);
  // The Motif hints: flags (functions and decorations given), functions (move, close), decorations (border,
  // title, window menu), input mode, status.
  const long motif[5] = {1 | 2, 4 | 32, 2 | 8 | 16, 0, 0};
  const Atom hints = XInternAtom(d, "_MOTIF_WM_HINTS", False);
  XChangeProperty(d, w, hints, hints, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
}

}  // namespace sdl_x11_desktop
