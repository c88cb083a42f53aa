// Real top-level windows: creation with title, size, position and icon, and software presentation.
#include <algorithm>
#include <cstring>

#include "platform/core/backend.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_wake.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/sdl/sdl_x11_desktop.h"

namespace {

using sdl_state::ToArgb;

// An X11 window offers the desktop every size; SDL gives other window systems one picture, the largest.
void SetIcon(SDL_Window* window, const PlatformIcon& icon) {
  if (icon.images.empty() || sdl_x11_desktop::SetIcons(window, icon)) return;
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

// The picture enlarged for the desktop's scale: every pixel a scale x scale block, so lines stay exact. Window's
// thread only; the buffer is kept for the next frame.
const Surface& Enlarged(const Surface& client, int scale) {
  static Surface enlarged;
  enlarged.width = client.width * scale;
  enlarged.height = client.height * scale;
  enlarged.px.resize(static_cast<std::size_t>(enlarged.width) * enlarged.height);
  for (int y = 0; y < client.height; ++y) {
    const std::uint32_t* s = client.px.data() + static_cast<std::size_t>(y) * client.width;
    std::uint32_t* first = enlarged.px.data() + static_cast<std::size_t>(y) * scale * enlarged.width;
    for (int x = 0; x < client.width; ++x) std::fill_n(first + x * scale, scale, s[x]);
    for (int k = 1; k < scale; ++k) std::copy_n(first, enlarged.width, first + k * enlarged.width);
  }
  return enlarged;
}

}  // namespace

namespace backend {

NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const PlatformIcon* icon) {
  if (!sdl_state::opened) return nullptr;
  // Created hidden so the window manager sees the icon with the first map. Not resizable: the client
  // area keeps the size the layer computed. The desktop's scale enlarges the window and its place alike.
  const int scale = sdl_state::scale;
  SDL_Window* window = SDL_CreateWindow(sdl_state::Latin1ToUtf8(title).c_str(), x * scale, y * scale,
                                        std::max(clientW, 1) * scale, std::max(clientH, 1) * scale, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return nullptr;
  if (icon != nullptr) SetIcon(window, *icon);
  auto* w = new NativeWindow;
  w->window = window;
  w->id = SDL_GetWindowID(window);
  w->owner = owner;
  sdl_state::windows.push_back(w);
  if (!sdl_x11::Attach(window) && std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0) {
    sdl_wake::WaitInSdlFromNowOn();
  }
  SDL_ShowWindow(window);
  return w;
}

void DestroyNative(NativeWindow* w) {
  if (w == nullptr) return;
  auto& list = sdl_state::windows;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  sdl_wake::DestroyWindow(w->window);
  delete w;
}

void SetNativeTitle(NativeWindow* w, const char* title) {
  if (w != nullptr) SDL_SetWindowTitle(w->window, sdl_state::Latin1ToUtf8(title).c_str());
}

void Present(NativeWindow* w, const Surface& picture) {
  if (w == nullptr || picture.width <= 0 || picture.height <= 0) return;
  const Surface& client = sdl_state::scale > 1 ? Enlarged(picture, sdl_state::scale) : picture;
  // In software: the window surface is shared memory with the X server, one copy and one update.
  SDL_Surface* target = SDL_GetWindowSurface(w->window);
  if (target == nullptr) return;
  const int cw = std::min(client.width, target->w);
  const int ch = std::min(client.height, target->h);
  if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
  const Uint32 format = target->format->format;
  Uint8* dst = static_cast<Uint8*>(target->pixels);
  if (format == SDL_PIXELFORMAT_XRGB8888 || format == SDL_PIXELFORMAT_ARGB8888) {
    CopySwappingRedBlue(client.px.data(), client.width, dst, target->pitch, cw, ch);
  } else if (format == SDL_PIXELFORMAT_XBGR8888) {
    for (int y = 0; y < ch; ++y) {
      std::memcpy(dst + static_cast<std::size_t>(y) * target->pitch,
                  client.px.data() + static_cast<std::size_t>(y) * client.width, static_cast<std::size_t>(cw) * 4);
    }
  } else {
    SDL_ConvertPixels(cw, ch, SDL_PIXELFORMAT_XBGR8888, client.px.data(), client.width * 4, format, dst,
                      target->pitch);
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  w->hasFrame = true;
  if (!w->minimized) SDL_UpdateWindowSurface(w->window);
}

}  // namespace backend
