// Choosing the desktop's window system once, when the backend opens, and handing every call to the backend
// chosen.
#include "platform/desktop/desktop_backend.h"

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/linux/event_wait.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/wayland/wayland_backend.h"

using core::Backend;
using core::NativeWindow;

namespace {

// Null until open has chosen; written once.
std::atomic<const Backend*> chosen{nullptr};

bool EnvSet(const char* name) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0';
}

bool Open(std::string* error) {
  if (chosen.load() == nullptr) {
    // Where both are set (a Wayland desktop with XWayland), X11, as most programs still do.
    if (EnvSet("DISPLAY")) {
      chosen = &SdlBackend();
    } else if (EnvSet("WAYLAND_DISPLAY")) {
      chosen = &WaylandBackend();
    } else {
      if (error) *error = "no graphical display: set DISPLAY or WAYLAND_DISPLAY";
      return false;
    }
  }
  return chosen.load()->open(error);
}

const char* Close() {
  const Backend* b = chosen.load();
  return b != nullptr ? b->close() : nullptr;
}

void ScreenSize(int* width, int* height) {
  *width = *height = 0;
  if (const Backend* b = chosen.load()) b->screenSize(width, height);
}

NativeWindow* CreateNative(HWND owner, const char* title, int x, int y, int clientW, int clientH,
                           const core::PlatformIcon* icon, NativeWindow* ownedBy) {
  const Backend* b = chosen.load();
  return b != nullptr ? b->createNative(owner, title, x, y, clientW, clientH, icon, ownedBy) : nullptr;
}

bool NativePosition(NativeWindow* w, int* x, int* y) {
  const Backend* b = chosen.load();
  return b != nullptr && b->nativePosition(w, x, y);
}

void DestroyNative(NativeWindow* w) {
  if (const Backend* b = chosen.load()) b->destroyNative(w);
}

void SetNativeTitle(NativeWindow* w, const char* title) {
  if (const Backend* b = chosen.load()) b->setNativeTitle(w, title);
}

void Present(NativeWindow* w, const core::Surface& client) {
  if (const Backend* b = chosen.load()) b->present(w, client);
}

// Before the choice there is no connection: only a wake or the timeout ends the wait.
void WaitForEvents(int timeoutMs) {
  if (const Backend* b = chosen.load()) {
    b->waitForEvents(timeoutMs);
  } else if (!event_wait::TakeWake() && timeoutMs != 0) {
    event_wait::Wait(-1, 0, timeoutMs);
  }
}

bool GetClipboardText(std::string* text) {
  const Backend* b = chosen.load();
  return b != nullptr && b->getClipboardText(text);
}

void SetClipboardText(const std::string& text) {
  if (const Backend* b = chosen.load()) b->setClipboardText(text);
}

void NoteAccessible(const core::AccessNote& note) {
  if (const Backend* b = chosen.load(); b != nullptr && b->noteAccessible != nullptr) b->noteAccessible(note);
}

}  // namespace

const Backend& DesktopBackend() {
  // Both backends wake the same wait, from any thread, also before the choice.
  static constexpr Backend table{.open = Open,
                                 .close = Close,
                                 .screenSize = ScreenSize,
                                 .createNative = CreateNative,
                                 .nativePosition = NativePosition,
                                 .destroyNative = DestroyNative,
                                 .setNativeTitle = SetNativeTitle,
                                 .present = Present,
                                 .waitForEvents = WaitForEvents,
                                 .wake = event_wait::Wake,
                                 .getClipboardText = GetClipboardText,
                                 .setClipboardText = SetClipboardText,
                                 .noteAccessible = NoteAccessible};
  return table;
}
