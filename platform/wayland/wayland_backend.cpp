// The Wayland backend's entry: its table, its state, its lifetime, the wait and the screen size.
#include "platform/wayland/wayland_backend.h"

#include <cstdlib>
#include <string>

#include "platform/atk/atk_access.h"
#include "platform/core/host.h"
#include "platform/linux/event_wait.h"
#include "platform/wayland/wayland_clipboard.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_frames.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_state.h"
#include "platform/wayland/wayland_window.h"

using core::Backend;

// The backend's one shared record (wayland_state.h).
WaylandState wayland;

namespace {

// libdecor's plugin could not make or keep a window (a compositor without xdg-shell, say). While opening, the
// reason becomes open's; afterwards it ends the program in one line.
bool opening = false;
std::string decorError;

void OnDecorError(libdecor*, libdecor_error, const char* message) {
  wayland_connection::EndIfLost();
  decorError = message != nullptr ? message : "no reason given";
  if (opening) return;
  const std::string line = std::string(program_invocation_short_name) + ": the Wayland compositor cannot show the window (" +
                           decorError + ")";
  host::EndProcessNow(line.c_str(), 1);
}
// Its reserved members stay null.
libdecor_interface DecorInterface() {
  libdecor_interface callbacks{};
  callbacks.error = OnDecorError;
  return callbacks;
}

bool Open(std::string* error) {
  if (wayland.opened) return true;
  if (!wayland_connection::Open(error)) return false;
  opening = true;
  decorError.clear();
  static libdecor_interface callbacks = DecorInterface();
  wayland.decor = libdecor_new(wayland.display, &callbacks);
  opening = false;
  if (wayland.decor == nullptr || !decorError.empty()) {
    if (error) *error = "no graphical display: the Wayland compositor cannot show windows (" + decorError + ")";
    if (wayland.decor != nullptr) libdecor_unref(wayland.decor);
    wayland_connection::Close();
    return false;
  }
  wayland_input::Open();
  wayland_clipboard::Open();
  // The compositor enlarges a window that does not say it handles scaling itself.
  host::SetDesktopScale(1);
  wayland.opened = true;
  wayland_connection::Flush();
  // A Wayland client is not told where its windows are: assistive technology gets places from their corner.
  atk_access::Open({});
  return true;
}

// Only the compositor takes a window away, and it asks first (a close): the program always ended by itself.
const char* Close() {
  if (!wayland.opened) return nullptr;
  atk_access::Close();
  while (!wayland.windows.empty()) wayland_window::Destroy(wayland.windows.back());
  wayland_clipboard::Close();
  wayland_input::Close();
  libdecor_unref(wayland.decor);
  wayland_connection::Close();
  return nullptr;
}

void ScreenSize(int* width, int* height) {
  *width = wayland.opened ? wayland.screenWidth : 0;
  *height = wayland.opened ? wayland.screenHeight : 0;
}

// Reads and handles what has arrived, sends what the handlers asked, then waits on the connection, the wake and
// the other sources; what arrived meanwhile is handled before it returns. Before the backend opens only a wake
// or the timeout ends the wait.
void WaitForEvents(int timeoutMs) {
  if (!wayland.opened) {
    if (!event_wait::TakeWake() && timeoutMs != 0) event_wait::Wait(-1, 0, timeoutMs);
    return;
  }
  wayland_connection::Dispatch();
  wayland_frames::ReleaseIdleSpares();
  const bool flushed = wayland_connection::Flush();
  // Input the handlers queued woke the wait already; what waits with the connection is served all the same.
  if (event_wait::TakeWake() || timeoutMs == 0) {
    event_wait::ServeSources();
    return;
  }
  const int spare = wayland_frames::UntilSpareRelease();
  if (spare >= 0 && (timeoutMs < 0 || spare < timeoutMs)) timeoutMs = spare;
  const short events = static_cast<short>(POLLIN | (flushed ? 0 : POLLOUT));
  const event_wait::Woken woken = event_wait::Wait(wayland_connection::Fd(), events, timeoutMs);
  if (woken.connection != 0) wayland_connection::Dispatch();
  wayland_frames::ReleaseIdleSpares();
  wayland_connection::Flush();
}

bool GetClipboardText(std::string* text) { return wayland.opened && wayland_clipboard::GetText(text); }

void SetClipboardText(const std::string& text) {
  if (wayland.opened) wayland_clipboard::SetText(text);
}

}  // namespace

const Backend& WaylandBackend() {
  static constexpr Backend table{.open = Open,
                                 .close = Close,
                                 .screenSize = ScreenSize,
                                 .createNative = wayland_window::Create,
                                 .nativePosition = wayland_window::Position,
                                 .destroyNative = wayland_window::Destroy,
                                 .setNativeTitle = wayland_window::SetTitle,
                                 .present = wayland_window::Present,
                                 .waitForEvents = WaitForEvents,
                                 .wake = event_wait::Wake,
                                 .getClipboardText = GetClipboardText,
                                 .setClipboardText = SetClipboardText,
                                 .noteAccessible = atk_access::Note};
  return table;
}
