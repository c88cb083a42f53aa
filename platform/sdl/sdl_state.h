// State the SDL backend's files share: the native windows, the wake event, the desktop's scale, colours.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

struct WaylandFrames;

// One real top-level window.
struct NativeWindow {
  SDL_Window* window = nullptr;
  Uint32 id = 0;          // SDL's window identifier, as events name it
  HWND owner = nullptr;   // handed back with every input event of this window
  bool minimized = false;
  bool hasFrame = false;  // the window surface holds a presented frame
  WaylandFrames* wayland = nullptr;  // our own frame buffers on Wayland
  bool dialog = false;               // owned by another window
};

// A window taken down on Wayland: hidden, not destroyed (see DestroyNative).
struct KeptWindow {
  SDL_Window* window;
  bool dialog;
};

namespace sdl_state {

// True between a successful Open and Close.
extern std::atomic<bool> opened;
// Live windows in creation order; the first one is the main window. Window's thread only.
extern std::vector<NativeWindow*> windows;
// Windows taken down on Wayland, until SDL goes down; a dialog's is shown again for the next dialog.
extern std::vector<KeptWindow> keptWindows;
// The registered event type of a wake in SDL's queue, and whether a wake is pending.
extern Uint32 wakeEventType;
extern std::atomic<bool> wakePending;

NativeWindow* FindWindow(Uint32 id);

// The desktop's scale for programs unaware of it: every pixel of ours shows as scale x scale pixels of the
// screen, and the screen's pixels are counted in ours. Set by Open; 1 where the compositor scales for us.
extern int scale;
// Added to every SDL_CreateWindow's flags (the wayland driver's Vulkan stand-in); set by Open.
extern Uint32 windowFlags;
// A screen coordinate relative to a window, in the program's pixels (rounded down, also left of or above it).
inline int Unscaled(int screenCoordinate) {
  return screenCoordinate >= 0 ? screenCoordinate / scale : -((-screenCoordinate + scale - 1) / scale);
}

// 0x00BBGGRR to SDL's and X's ARGB8888 (and XRGB8888), opaque.
inline Uint32 ToArgb(std::uint32_t c) {
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

}  // namespace sdl_state
