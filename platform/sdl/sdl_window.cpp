// Real top-level windows: creation with title, size, position and icon, and software presentation.
#include "platform/sdl/sdl_window.h"

#include <algorithm>
#include <cstring>

#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_wake.h"
#include "platform/sdl/sdl_wayland.h"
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

// SDL on Wayland leaves a destroyed window's decoration frame and toplevel behind, still pointing at the
// freed window: the compositor's next configure of that toplevel (a click on another window sends one)
// crashes the program. A window taken down there is hidden instead and kept until SDL goes down.
bool KeepInsteadOfDestroying() { return std::strcmp(SDL_GetCurrentVideoDriver(), "wayland") == 0; }

// A kept dialog window, titled and sized anew; null when there is none.
SDL_Window* TakeKeptDialog(const char* title, int width, int height) {
  auto& kept = sdl_state::keptWindows;
  for (auto it = kept.begin(); it != kept.end(); ++it) {
    if (!it->dialog) continue;
    SDL_Window* window = it->window;
    kept.erase(it);
    SDL_SetWindowTitle(window, title);
    SDL_SetWindowSize(window, width, height);
    return window;
  }
  return nullptr;
}

}  // namespace

namespace sdl_window {

NativeWindow* Create(HWND owner, const char* title, int x, int y, int clientW, int clientH, const PlatformIcon* icon,
                     NativeWindow* ownedBy) {
  if (!sdl_state::opened) return nullptr;
  // Created hidden so the window manager sees the icon and, for a dialog, its kind and owner with the first
  // map. Not resizable: the client area keeps the size the layer computed. The desktop's scale enlarges the
  // window and its place alike.
  const sdl_display_link::CrashGuard guard;
  const int scale = sdl_state::scale;
  const int width = std::max(clientW, 1) * scale, height = std::max(clientH, 1) * scale;
  SDL_Window* window = ownedBy != nullptr ? TakeKeptDialog(title, width, height) : nullptr;
  if (window == nullptr) {
    if (ownedBy != nullptr) SDL_SetHint(SDL_HINT_X11_WINDOW_TYPE, "_NET_WM_WINDOW_TYPE_DIALOG");
    window = SDL_CreateWindow(title, x * scale, y * scale, width, height,
                              SDL_WINDOW_HIDDEN | sdl_state::windowFlags);
    if (ownedBy != nullptr) SDL_ResetHint(SDL_HINT_X11_WINDOW_TYPE);
  }
  if (window == nullptr) {
    // With the display gone the program cannot even close its other windows in order.
    if (sdl_display_link::ProbeHungUp() || sdl_wayland::Lost()) sdl_display_link::EndForLostDisplay();
    return nullptr;
  }
  if (icon != nullptr) SetIcon(window, *icon);
  if (ownedBy != nullptr) {
    // Kept above its owner and given the keyboard instead of it (X11: transient and modal, before the map).
    SDL_SetWindowModalFor(window, ownedBy->window);
    sdl_x11::MarkDialog(window);
  }
  auto* w = new NativeWindow;
  w->window = window;
  w->id = SDL_GetWindowID(window);
  w->owner = owner;
  w->dialog = ownedBy != nullptr;
  sdl_state::windows.push_back(w);
  const bool x11 = std::strcmp(SDL_GetCurrentVideoDriver(), "x11") == 0;
  if (x11 ? !sdl_x11::Attach(window) : !sdl_wayland::Attach(w)) {
    if (!x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");  // SDL's own way: an OpenGL renderer
    sdl_wake::WaitInSdlFromNowOn();
  }
  SDL_ShowWindow(window);
  // A Wayland window has its toplevel, which names the parent, only once it is shown.
  if (ownedBy != nullptr && !x11) SDL_SetWindowModalFor(window, ownedBy->window);
  return w;
}

void Destroy(NativeWindow* w) {
  if (w == nullptr) return;
  auto& list = sdl_state::windows;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  if (KeepInsteadOfDestroying()) {
    SDL_HideWindow(w->window);
    sdl_wayland::Detach(w);
    sdl_state::keptWindows.push_back({w->window, w->dialog});
  } else {
    sdl_wayland::Detach(w);
    sdl_wake::DestroyWindow(w->window);
  }
  delete w;
}

// SDL reports where the client area stands; the window manager placed the frame's corner where Create asked,
// so the frame's left and top are taken off again, and the desktop's scale comes off as well.
bool Position(NativeWindow* w, int* x, int* y) {
  if (w == nullptr) return false;
  int top = 0, left = 0, bottom = 0, right = 0;
  SDL_GetWindowPosition(w->window, x, y);
  if (SDL_GetWindowBordersSize(w->window, &top, &left, &bottom, &right) == 0) {
    *x -= left;
    *y -= top;
  }
  *x /= sdl_state::scale;
  *y /= sdl_state::scale;
  return true;
}

void SetTitle(NativeWindow* w, const char* title) {
  if (w != nullptr) SDL_SetWindowTitle(w->window, title);
}

void Present(NativeWindow* w, const Surface& picture) {
  if (w == nullptr || picture.width <= 0 || picture.height <= 0) return;
  const Surface& client = sdl_state::scale > 1 ? Enlarged(picture, sdl_state::scale) : picture;
  // In software: on X11 the window surface is shared memory with the server, on Wayland a buffer of ours;
  // one copy and one update either way.
  SDL_Surface* target = nullptr;
  Uint8* dst = nullptr;
  int targetW = 0, targetH = 0, pitch = 0;
  Uint32 format = SDL_PIXELFORMAT_XRGB8888;
  if (w->wayland != nullptr) {
    dst = sdl_wayland::FrameToFill(w, &targetW, &targetH, &pitch);
  } else if ((target = SDL_GetWindowSurface(w->window)) != nullptr) {
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    dst = static_cast<Uint8*>(target->pixels);
    targetW = target->w;
    targetH = target->h;
    pitch = target->pitch;
    format = target->format->format;
  }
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
  if (w->wayland != nullptr) {
    sdl_wayland::ShowFrame(w);
    return;
  }
  if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  if (!w->minimized) SDL_UpdateWindowSurface(w->window);
}

}  // namespace sdl_window
