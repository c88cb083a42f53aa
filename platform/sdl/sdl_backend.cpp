// The SDL backend's entry: its table, its shared state, its lifetime (where the window system is chosen, once),
// screen size and clipboard.
#include "platform/sdl/sdl_backend.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/core/host.h"
#include "platform/sdl/sdl_backend_state.h"
#include "platform/sdl/sdl_display_link.h"
#include "platform/sdl/sdl_events.h"
#include "platform/sdl/sdl_wake.h"
#include "platform/sdl/sdl_wayland.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/sdl_window_system.h"
#include "platform/sdl/sdl_x11.h"

using core::Backend;
using core::NativeWindow;

// The backend's one shared record (sdl_backend_state.h).
SdlBackendState sdlBackend;

namespace {

constexpr const char* NoDisplay = "no graphical display: set DISPLAY or WAYLAND_DISPLAY";
// The name a desktop matches our windows to its entry by: the X11 class and the Wayland app id.
constexpr const char* AppId = "vexlora";

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

// Hints that keep the program small and well-mannered: software presentation (no OpenGL context, its
// threads and its vsync wait), our own SIGINT/SIGTERM handling, no SDL_QUIT of its own when the last
// window closes (the close box already arrives as a window event), and a desktop that may still compose
// and blank the screen as usual.
void SetHints() {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  // SDL reads these from the environment only (else it takes the program's file name); a user's own wins.
  setenv("SDL_VIDEO_X11_WMCLASS", AppId, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", AppId, 0);
}

bool Open(std::string* error) {
  if (sdlBackend.opened) return true;
  // Without a display SDL would quietly pick an invisible driver; a toy nobody can see is refused.
  if (!EnvSet("DISPLAY") && !EnvSet("WAYLAND_DISPLAY")) {
    if (error) *error = NoDisplay;
    return false;
  }
  SetHints();
  // Try only the window system the environment names; SDL's own search would go on to other drivers,
  // some of which print their complaints to the terminal. An SDL_VIDEODRIVER of the user's still wins.
  const bool x11 = EnvSet("DISPLAY");
  if (!EnvSet("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
  if (!x11) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
  sdl_display_link::Probe(x11 ? sdl_display_link::Server::X11 : sdl_display_link::Server::Wayland);
  sdl_x11::WatchForLostDisplay();  // also while SDL connects
  int initialised;
  {
    const sdl_display_link::CrashGuard guard;
    initialised = SDL_Init(SDL_INIT_VIDEO);
  }
  if (initialised != 0) {
    // A server that took our probe's connection and then went away was lost while we started.
    if (sdl_display_link::ProbeHungUp()) sdl_display_link::EndForLostDisplay();
    if (error) {
      *error = std::string("no graphical display: cannot open ") +
               (x11 ? "DISPLAY=" + std::string(std::getenv("DISPLAY")) : std::string("the Wayland display")) + " (" +
               SDL_GetError() + ")";
    }
    SDL_Quit();
    return false;
  }
  // The one place that asks which window system SDL's driver talks to. Only a desktop's own window system
  // shows a window; SDL's fall-backs (off-screen, dummy, the bare console) would run unseen or take over the
  // screen.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool onX11 = driver != nullptr && std::strcmp(driver, "x11") == 0;
  const bool onWayland = driver != nullptr && std::strcmp(driver, "wayland") == 0;
  if (!onX11 && !onWayland) {
    if (error) {
      *error = std::string("no graphical display: SDL's '") + (driver ? driver : "none") +
               "' video driver shows no window (set DISPLAY or WAYLAND_DISPLAY)";
    }
    SDL_Quit();
    return false;
  }
  sdlBackend.system = onX11 ? &sdl_x11::system : &sdl_wayland::system;
  if (!sdlBackend.system->opened(error)) {
    SDL_Quit();
    return false;
  }
  SDL_StartTextInput();
  sdl_display_link::Connected(onX11 ? sdl_display_link::Server::X11 : sdl_display_link::Server::Wayland);
  sdlBackend.opened = true;
  return true;
}

const char* Close() {
  if (!sdlBackend.opened) return nullptr;
  sdlBackend.opened = false;
  // A display lost meanwhile still ends the process at once (SDL would wait for ever on a dead X
  // connection for its windows to unmap).
  for (NativeWindow* w : sdlBackend.windows) {
    sdlBackend.system->takeDown(w);
    delete w;
  }
  sdlBackend.windows.clear();
  sdlBackend.system->closing();
  SDL_Quit();
  sdl_display_link::Closing();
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
                                 .wake = sdl_wake::Wake,
                                 .getClipboardText = GetClipboardText,
                                 .setClipboardText = SetClipboardText};
  return table;
}
