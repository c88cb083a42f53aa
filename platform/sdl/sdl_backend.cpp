// The SDL backend's entry: its table, its shared state, its lifetime, screen size and clipboard.
#include "platform/sdl/sdl_backend.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/host.h"
#include "platform/atk/atk_access.h"
#include "platform/linux/event_wait.h"
#include "platform/sdl/sdl_access.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_x11.h"

using core::Backend;

// The backend's one shared record (sdl_backend_state.h).
SdlBackendState sdlBackend;

namespace {

constexpr const char* NoDisplay = "no graphical display: set DISPLAY";
// The name a desktop matches our windows to its entry by: the X11 class.
constexpr const char* AppId = "vexlora";

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Hints that keep the program small and well-mannered: software presentation (no OpenGL context, its
// threads and its vsync wait), our own SIGINT/SIGTERM handling, no SDL_QUIT of its own when the last
// window closes (the close box already arrives as a window event), a desktop that may still compose
// and blank the screen as usual, and a click that brings a window to the front and also reaches it, as on
// Windows (SDL's X11 driver drops a click that comes within 10 ms of the window's focus, which under a
// click-to-focus window manager is the very click that gave it the focus).
void SetHints() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // A click that activates a window also acts on it, as on Windows: SDL 2.26 otherwise drops a click that it
  // reads within 10 ms of the window's focus, which a busy program does with the click that focused it.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // SDL 2.26 reads this from the environment only (else it takes the program's file name); a user's own wins.
  setenv("SDL_VIDEO_X11_WMCLASS", AppId, 0);
}

bool Open(std::string* error) {
  if (sdlBackend.opened) return true;
  // Without a display SDL would quietly pick an invisible driver; a toy nobody can see is refused.
  if (!EnvSet("DISPLAY")) {
    if (error) *error = NoDisplay;
    return false;
  }
  SetHints();
  // Only X11: SDL's own search would go on to other drivers (off-screen, dummy, the bare console), which run
  // unseen or take over the screen, and some of which print their complaints to the terminal.
  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "x11", SDL_HINT_OVERRIDE);
  sdl_display_link::Probe();
  sdl_x11::WatchForLostDisplay();  // also while SDL connects
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    // A server that took our probe's connection and then went away was lost while we started.
    if (sdl_display_link::ProbeHungUp()) sdl_display_link::EndForLostDisplay();
    if (error) {
      *error = std::string("no graphical display: cannot open DISPLAY=") + std::getenv("DISPLAY") + " (" +
               SDL_GetError() + ")";
    }
    SDL_Quit();
    return false;
  }
  sdl_x11::Opened();
  SDL_StartTextInput();
  sdl_display_link::Connected();
  sdlBackend.opened = true;
  sdl_access::Open();
  return true;
}

const char* Close() {
  if (!sdlBackend.opened) return nullptr;
  atk_access::Close();
  sdlBackend.opened = false;
  // A display lost meanwhile still ends the process at once (SDL would wait for ever on a dead X
  // connection for its windows to unmap).
  for (SdlWindow* w : sdlBackend.windows) {
    sdl_x11::TakeDown(w);
    delete w;
  }
  sdlBackend.windows.clear();
  if (sdl_x11::Closing()) SDL_Quit();
  // The shutdown ran as for a close; the program's end still tells that the window was taken away.
  return sdlBackend.mainDestroyedElsewhere ? "the window was destroyed by another program" : nullptr;
}

void ScreenSize(int* width, int* height) {
  SDL_DisplayMode mode{};
  if (sdlBackend.opened && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    *width = mode.w;
    *height = mode.h;
  } else {
    *width = 0;
    *height = 0;
  }
}

bool GetClipboardText(std::string* text) {
  if (!sdlBackend.opened || !SDL_HasClipboardText()) return false;
  char* got = SDL_GetClipboardText();
  if (got == nullptr) return false;
  *text = got;
  SDL_free(got);
  return true;
}

void SetClipboardText(const std::string& text) {
  if (sdlBackend.opened) SDL_SetClipboardText(text.c_str());
}

}  // namespace

const Backend& SdlBackend() {
  static constexpr Backend table{.open = Open,
                                 .close = Close,
                                 .screenSize = ScreenSize,
                                 .createNative = sdl_window::Create,
                                 .nativePosition = sdl_window::Position,
                                 .destroyNative = sdl_window::Destroy,
                                 .setNativeTitle = sdl_window::SetTitle,
                                 .present = sdl_window::Present,
                                 .waitForEvents = sdl_events::WaitForEvents,
                                 .wake = event_wait::Wake,
                                 .getClipboardText = GetClipboardText,
                                 .setClipboardText = SetClipboardText,
                                 .noteAccessible = atk_access::Note};
  return table;
}
