// Real top-level windows: creation with title, size, position and icon, and copying a frame into SDL's window
// surface, which on X11 is shared memory with the server.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/linux/xrgb.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/sdl_x11_desktop.h"

using core::NativeWindow;
using core::PlatformIcon;
using core::Surface;

namespace {

// X11 offers the desktop every size; SDL's one picture, the largest, where that fails.
void SetIcon(SDL_Window* window, const PlatformIcon& icon) {
  if (icon.images.empty() || sdl_x11_desktop::SetIcons(window, icon)) return;
  const Surface& image = icon.images.back();
  if (image.width <= 0 || image.height <= 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return;
  CopyToXrgb(image.px.data(), image.width, static_cast<Uint8*>(s->pixels), s->pitch, image.width, image.height);
  SDL_SetWindowIcon(window, s);  // SDL keeps its own copy
  SDL_FreeSurface(s);
}

SdlWindow* Of(NativeWindow* w) { return static_cast<SdlWindow*>(w); }

}  // namespace

namespace sdl_window {

NativeWindow* Create(HWND owner, const char* title, int x, int y, int clientW, int clientH, const PlatformIcon* icon,
                     NativeWindow* ownedBy) {
  if (!sdlBackend.opened) return nullptr;
  // Created hidden so the window manager sees the icon and, for a dialog, its kind and owner with the first
  // map. Not resizable: the client area keeps the size the layer computed. SDL 2.26 has no dialog window of its
  // own: the window type comes from its hint, the modal state from ours (sdl_x11_desktop::MarkDialog).
  const int width = std::max(clientW, 1), height = std::max(clientH, 1);
  if (ownedBy != nullptr) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
  SDL_Window* window = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_HIDDEN);
  if (ownedBy != nullptr) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  if (window == nullptr) {
    // With the display gone the program cannot even close its other windows in order.
    if (sdl_display_link::ProbeHungUp()) sdl_display_link::EndForLostDisplay();
    return nullptr;
  }
  auto* w = new SdlWindow;
  w->window = window;
  w->id = SDL_GetWindowID(window);
  w->owner = owner;
  w->dialog = ownedBy != nullptr;
  if (!sdl_x11::Attach(w)) {
    SDL_DestroyWindow(window);
    delete w;
    return nullptr;
  }
  if (icon != nullptr) SetIcon(window, *icon);
  if (ownedBy != nullptr) {
    // Kept above its owner and given the keyboard instead of it.
    SDL_SetWindowModalFor(window, Of(ownedBy)->window);
    sdl_x11_desktop::MarkDialog(window);
  }
  sdlBackend.windows.push_back(w);
  SDL_ShowWindow(window);
  return w;
}

void Destroy(NativeWindow* native) {
  SdlWindow* w = Of(native);
  if (w == nullptr) return;
  std::erase(sdlBackend.windows, w);
  sdl_x11::TakeDown(w);
  delete w;
}

// SDL reports where the client area stands; the window manager placed the frame's corner where Create asked,
// so the frame's left and top are taken off again.
bool Position(NativeWindow* native, int* x, int* y) {
  if (native == nullptr) return false;
  SDL_Window* window = Of(native)->window;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(window, x, y);
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    *x -= left;
    *y -= top;
  }
  return true;
}

void SetTitle(NativeWindow* native, const char* title) {
  if (native != nullptr) SDL_SetWindowTitle(Of(native)->window, title);
}

// In software: one copy into the window surface, and one update.
void Present(NativeWindow* native, const Surface& picture) {
  SdlWindow* w = Of(native);
  if (w == nullptr || picture.width <= 0 || picture.height <= 0) return;
  SDL_Surface* target = SDL_GetWindowSurface(w->window);
  if (target == nullptr || (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0)) return;
  const int cw = std::min(picture.width, target->w);
  const int ch = std::min(picture.height, target->h);
  auto* dst = static_cast<Uint8*>(target->pixels);
  const Uint32 format = target->format->format;
  if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    CopyToXrgb(picture.px.data(), picture.width, dst, target->pitch, cw, ch);
  } else if (format == SDL_PIXELFORMAT_XBGR8888) {
    for (int y = 0; y < ch; ++y) {
      std::memcpy(dst + static_cast<std::size_t>(y) * target->pitch,
                  picture.px.data() + static_cast<std::size_t>(y) * picture.width, static_cast<std::size_t>(cw) * 4);
    }
  } else {
    SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_XBGR8888, picture.px.data(), picture.width * 4, format, dst,
                      target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  w->hasFrame = true;
  SDL_UpdateWindowSurface(w->window);
}

}  // namespace sdl_window
