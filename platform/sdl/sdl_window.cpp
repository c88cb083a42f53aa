// Real top-level windows: creation with title, size, position and icon, and copying a frame into what the
// window system gives to show it.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_window_system.h"

using core::NativeWindow;
using core::PlatformIcon;
using core::Surface;

namespace {

// The window system's own way when it has one (X11 offers the desktop every size); else SDL's one picture, the
// largest.
void SetIcon(SDL_Window* window, const PlatformIcon& icon) {
  if (icon.images.empty() || sdlBackend.system->setIcons(window, icon)) return;
  const Surface& image = icon.images.back();
  if (image.width <= 0 || image.height <= 0) return;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, image.width, image.height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return;
  for (int y = 0; y < image.height; ++y) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < image.width; ++x) row[x] = ToArgb(image.px[static_cast<std::size_t>(y) * image.width + x]);
  }
  SDL_SetWindowIcon(window, s);  // SDL keeps its own copy
  SDL_FreeSurface(s);
}

// Copies w x h pixels of 0x00BBGGRR into a 32-bit surface whose red sits in bits 16..23 (X/ARGB8888).
// Runs of eight let the compiler use vector instructions at -O2 (about half the time of a plain loop).
void CopySwappingRedBlue(const std::uint32_t* __restrict src, int srcStride, Uint8* __restrict dst, int dstPitch,
                         int w, int h) {
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* __restrict s = src + static_cast<std::size_t>(y) * srcStride;
    Uint32* __restrict d = reinterpret_cast<Uint32*>(dst + static_cast<std::size_t>(y) * dstPitch);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
      for (int k = 0; k < 8; ++k) d[x + k] = ToArgb(s[x + k]);
    }
    for (; x < w; ++x) d[x] = ToArgb(s[x]);
  }
}

}  // namespace

namespace sdl_window {

NativeWindow* Create(HWND owner, const char* title, int x, int y, int clientW, int clientH, const PlatformIcon* icon,
                     NativeWindow* ownedBy) {
  if (!sdlBackend.opened) return nullptr;
  const WindowSystem& system = *sdlBackend.system;
  // Created hidden so the window manager sees the icon and, for a dialog, its kind and owner with the first
  // map. Not resizable: the client area keeps the size the layer computed.
  const sdl_display_link::CrashGuard guard;
  const int width = std::max(clientW, 1), height = std::max(clientH, 1);
  SDL_Window* window = ownedBy != nullptr ? system.reuseDialog(title, width, height) : nullptr;
  if (window == nullptr) {
    if (ownedBy != nullptr) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    window = SDL_CreateWindow(title, x, y, width, height, SDL_WINDOW_HIDDEN | system.windowFlags());
    if (ownedBy != nullptr) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  }
  if (window == nullptr) {
    // With the display gone the program cannot even close its other windows in order.
    if (sdl_display_link::ProbeHungUp() || system.lost()) sdl_display_link::EndForLostDisplay();
    return nullptr;
  }
  auto* w = new NativeWindow;
  w->window = window;
  w->id = SDL_GetWindowID(window);
  w->owner = owner;
  w->dialog = ownedBy != nullptr;
  if (!system.attach(w)) {
    SDL_DestroyWindow(window);
    delete w;
    return nullptr;
  }
  if (icon != nullptr) SetIcon(window, *icon);
  if (ownedBy != nullptr) {
    // Kept above its owner and given the keyboard instead of it.
    SDL_SetWindowModalFor(window, ownedBy->window);
    system.markDialog(window);
  }
  sdlBackend.windows.push_back(w);
  SDL_ShowWindow(window);
  if (ownedBy != nullptr) system.shownAsDialog(w, ownedBy);
  return w;
}

void Destroy(NativeWindow* w) {
  if (w == nullptr) return;
  auto& list = sdlBackend.windows;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  sdlBackend.system->takeDown(w);
  delete w;
}

// SDL reports where the client area stands; the window manager placed the frame's corner where Create asked,
// so the frame's left and top are taken off again.
bool Position(NativeWindow* w, int* x, int* y) {
  if (w == nullptr) return false;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(w->window, x, y);
  if (SDL_GetWindowBordersSize(w->window, &top, &left, &bottom, &right) == 0) {
    *x -= left;
    *y -= top;
  }
  return true;
}

void SetTitle(NativeWindow* w, const char* title) {
  if (w != nullptr) SDL_SetWindowTitle(w->window, title);
}

void Present(NativeWindow* w, const Surface& picture) {
  if (w == nullptr || picture.width <= 0 || picture.height <= 0) return;
  const Surface& client = picture;
  // In software: one copy into what the window system shows, and one update.
  int targetW = 0, targetH = 0, pitch = 0;
  Uint32 format = SDL_PIXELFORMAT_XRGB8888;
  Uint8* dst = sdlBackend.system->frameToFill(w, &targetW, &targetH, &pitch, &format);
  if (dst == nullptr) return;
  const int cw = std::min(client.width, targetW);
  const int ch = std::min(client.height, targetH);
  if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    CopySwappingRedBlue(client.px.data(), client.width, dst, pitch, cw, ch);
  } else if (format == SDL_PIXELFORMAT_XBGR8888) {
    for (int y = 0; y < ch; ++y) {
      std::memcpy(dst + static_cast<std::size_t>(y) * pitch,
                  client.px.data() + static_cast<std::size_t>(y) * client.width, static_cast<std::size_t>(cw) * 4);
    }
  } else {
    SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_XBGR8888, client.px.data(), client.width * 4, format, dst, pitch);
  }
  w->hasFrame = true;
  sdlBackend.system->showFrame(w);
}

}  // namespace sdl_window
