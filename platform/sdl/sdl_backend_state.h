// The SDL backend's shared state: one record, owned by the backend's entry file (sdl_backend.cpp), and the
// native window the table hands out.
#pragma once

#include <SDL.h>

#include <atomic>
#include <vector>

#include "platform/linux/native_window.h"

// One real top-level window.
struct SdlWindow : core::NativeWindow {
  SDL_Window* window = nullptr;
  Uint32 id = 0;          // SDL's window identifier, as events name it
  bool hasFrame = false;  // a frame has been shown
};

struct SdlBackendState {
  // True between a successful Open and Close.
  std::atomic<bool> opened{false};
  // Live windows in creation order; the first one is the main window. Window's thread only.
  std::vector<SdlWindow*> windows;
  // Another client destroyed the main window: the program shuts down as for a close, but did not choose to
  // end, and Close says so.
  std::atomic<bool> mainDestroyedElsewhere{false};

  SdlWindow* FindWindow(Uint32 id) const {
    for (SdlWindow* w : windows) {
      if (w->id == id) return w;
    }
    return nullptr;
  }
};

extern SdlBackendState sdlBackend;
