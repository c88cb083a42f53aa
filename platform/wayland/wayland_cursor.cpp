// The pointer's picture over our windows. A Wayland client draws its own pointer: a surface of its own with
// the theme's picture, handed to the compositor as the pointer's on every enter.
#include "platform/wayland/wayland_cursor.h"

#include <wayland-cursor.h>

#include <cstdlib>

#include "platform/wayland/wayland_state.h"

namespace wayland_cursor {

namespace {

// The size desktops use unless XCURSOR_SIZE says otherwise.
constexpr int DefaultSize = 24;

wl_cursor_theme* theme = nullptr;
wl_surface* surface = nullptr;
wl_cursor_image* arrow = nullptr;

// Loaded when first needed: libwayland-cursor reads the whole theme, and a program that never sees the
// pointer needs none of it.
bool Load() {
  if (arrow != nullptr) return true;
  if (theme == nullptr) {
    const char* size = std::getenv("XCURSOR_SIZE");
    const int pixels = size != nullptr && std::atoi(size) > 0 ? std::atoi(size) : DefaultSize;
    theme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), pixels, wayland.shm);
    if (theme == nullptr) return false;
  }
  wl_cursor* cursor = wl_cursor_theme_get_cursor(theme, "left_ptr");
  if (cursor == nullptr) cursor = wl_cursor_theme_get_cursor(theme, "default");
  if (cursor == nullptr || cursor->image_count == 0) return false;
  // An animated arrow shows its first picture.
  arrow = cursor->images[0];
  wl_buffer* buffer = wl_cursor_image_get_buffer(arrow);
  if (buffer == nullptr) {
    arrow = nullptr;
    return false;
  }
  surface = wl_compositor_create_surface(wayland.compositor);
  wl_surface_attach(surface, buffer, 0, 0);
  wl_surface_damage(surface, 0, 0, static_cast<int32_t>(arrow->width), static_cast<int32_t>(arrow->height));
  wl_surface_commit(surface);
  return true;
}

}  // namespace

void ShowArrow(wl_pointer* pointer, std::uint32_t serial) {
  // Without one the pointer keeps whatever picture it had.
  if (!Load()) return;
  wl_pointer_set_cursor(pointer, serial, surface, static_cast<int32_t>(arrow->hotspot_x),
                        static_cast<int32_t>(arrow->hotspot_y));
}

void Close() {
  if (surface != nullptr) wl_surface_destroy(surface);
  if (theme != nullptr) wl_cursor_theme_destroy(theme);
  surface = nullptr;
  theme = nullptr;
  arrow = nullptr;
}

}  // namespace wayland_cursor
