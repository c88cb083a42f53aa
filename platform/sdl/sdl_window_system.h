// What differs between the window systems under SDL (X11, Wayland): one set of these functions each, in one
// file each (sdl_x11.cpp, sdl_wayland.cpp). The backend's entry file picks one when SDL has opened its video
// driver; nothing else asks which window system it is.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>

#include "platform/core/resources.h"

namespace core {
struct NativeWindow;
}  // namespace core

struct WindowSystem {
  // SDL is up on this window system: what it needs before the first window; false with a reason when it
  // cannot be used.
  bool (*opened)(std::string* error);
  // SDL is going down (every window is gone): forgets the connection and whatever was kept.
  void (*closing)();
  // The flags SDL_CreateWindow gets for our windows.
  Uint32 (*windowFlags)();

  // A window of SDL's, made hidden: takes its connection and surface; false when it cannot be shown through
  // them (the window is then given up).
  bool (*attach)(core::NativeWindow* w);
  // Gives a window its icon in every size the window system takes; false where SDL's one picture must do.
  bool (*setIcons)(SDL_Window* window, const core::PlatformIcon& icon);
  // Before the first show, for a dialog: marks it as one where SDL does not.
  void (*markDialog)(SDL_Window* window);
  // After SDL_ShowWindow, for a dialog: what the window system needs to keep it above its owner.
  void (*shownAsDialog)(core::NativeWindow* w, core::NativeWindow* owner);
  // A window of SDL's that is to be reused as a dialog, or null (a window taken down may be kept).
  SDL_Window* (*reuseDialog)(const char* title, int width, int height);
  // Takes a window down: destroys it, or hides and keeps it where SDL cannot destroy one safely.
  void (*takeDown)(core::NativeWindow* w);
  // Another client may destroy a window of ours (on X11 any client may): the window is then gone as if
  // closed. For an SDL_SYSWMEVENT: the SDL id of a window of ours that another client destroyed, 0 for any
  // other event.
  Uint32 (*destroyedElsewhere)(const SDL_SysWMmsg& msg);

  // A buffer of the window's size to draw into, as 32-bit pixels in `format`; null when none can be had.
  std::uint8_t* (*frameToFill)(core::NativeWindow* w, int* width, int* height, int* pitch, Uint32* format);
  // Hands the filled buffer to the display server.
  void (*showFrame)(core::NativeWindow* w);
  // The window was uncovered: shows its last frame again where the server does not keep it.
  void (*exposed)(core::NativeWindow* w);
  // A window event other than a close came: hands the server what SDL set on the surface in answer to the
  // configure it came with (Wayland applies it only with a commit).
  void (*commitAfterConfigure)(core::NativeWindow* w);

  // The connection's file descriptor, to wait on; -1 when there is none.
  int (*connectionFd)();
  // Before waiting on it: sends what is buffered; false when events are already queued for SDL (the caller
  // hands them over instead of waiting).
  bool (*prepareRead)();
  // After the wait: reads what arrived (readable) or gives up the prepared read; ends the program when the
  // server has gone.
  void (*finishRead)(bool readable);
  // How long the wait may last at most while SDL has work of its own in its event pump (a held key that SDL
  // repeats itself); -1 when it has none.
  int (*pumpWithin)();
  // SDL's event pump is run after every wait that no wake ended, also when the connection stayed quiet.
  bool pumpAfterEveryWait;
  // True once the connection has failed (the server went away).
  bool (*lost)();
  // After SDL's events have been handled: reports what the window system held back until they were (X
  // errors that a destroyed window may explain).
  void (*afterEvents)();
};

namespace sdl_x11 {
extern const WindowSystem system;
}
namespace sdl_wayland {
extern const WindowSystem system;
}
