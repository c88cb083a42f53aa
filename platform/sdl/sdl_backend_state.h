// The SDL backend's shared state: one record, owned by the backend's entry file (sdl_backend.cpp), and the
// native window the table hands out.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/core/backend.h"
#include "platform/win32.h"

struct WindowSystem;
struct WindowSystemFrames;

// One real top-level window.
struct core::NativeWindow {
  SDL_Window* window = nullptr;
  Uint32 id = 0;          // SDL's window identifier, as events name it
  HWND owner = nullptr;   // handed back with every input event of this window
  bool hasFrame = false;  // a frame has been shown
  bool dialog = false;    // owned by another window
  WindowSystemFrames* frames = nullptr;  // the window system's own record of the window, if it keeps one
};

struct SdlBackendState {
  // True between a successful Open and Close.
  std::atomic<bool> opened{false};
  // The window system SDL's driver talks to, chosen once by Open.
  const WindowSystem* system = nullptr;
  // Live windows in creation order; the first one is the main window. Window's thread only.
  std::vector<core::NativeWindow*> windows;
  // Another client destroyed the main window: the program shuts down as for a close, but did not choose to
  // end, and Close says so.
  std::atomic<bool> mainDestroyedElsewhere{false};

  core::NativeWindow* FindWindow(Uint32 id) const {
    for (core::NativeWindow* w : windows) {
      if (w->id == id) return w;
    }
    return nullptr;
  }
};

extern SdlBackendState sdlBackend;

// 0x00BBGGRR to SDL's and X's ARGB8888 (and XRGB8888), opaque.
inline Uint32 ToArgb(std::uint32_t c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
