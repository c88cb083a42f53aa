// State the SDL backend's files share: the native windows, the wake event, text conversion.
#pragma once

#include <SDL.h>

#include <atomic>
#include <string>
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

// The layer's text is single-byte Latin-1; SDL speaks UTF-8.
std::string Latin1ToUtf8(const char* text);

}  // namespace sdl_state
