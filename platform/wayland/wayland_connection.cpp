// The connection to the Wayland compositor and its globals.
//
// libwayland writes its complaints (no XDG_RUNTIME_DIR, a protocol error) to stderr itself unless the program
// takes them: they are kept here, and folded into the one line the program says.
#include "platform/wayland/wayland_connection.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/core/host.h"
#include "platform/linux/display_lost.h"
#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_state.h"

namespace wayland_connection {

namespace {

// libwayland's last message, without its "error: " and its full stop.
std::string lastLog;

extern "C" void OnLog(const char* format, va_list args) {
  char text[512];
  std::vsnprintf(text, sizeof text, format, args);
  std::string line = text;
  while (!line.empty() && (line.back() == '\n' || line.back() == '.')) line.pop_back();
  if (line.rfind("error: ", 0) == 0) line.erase(0, 7);
  lastLog = line;
}

void OnOutputGeometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t, const char*, const char*,
                      int32_t) {}
void OnOutputMode(void*, wl_output*, uint32_t flags, int32_t width, int32_t height, int32_t) {
  if ((flags & WL_OUTPUT_MODE_CURRENT) == 0) return;
  wayland.screenWidth = width;
  wayland.screenHeight = height;
}
void OnOutputDone(void*, wl_output*) {}
void OnOutputScale(void*, wl_output*, int32_t) {}
const wl_output_listener OutputListener = {.geometry = OnOutputGeometry,
                                           .mode = OnOutputMode,
                                           .done = OnOutputDone,
                                           .scale = OnOutputScale,
                                           .name = nullptr,
                                           .description = nullptr};

template <typename T>
T* Bind(wl_registry* registry, uint32_t name, const wl_interface& interface, uint32_t offered, uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, offered < wanted ? offered : wanted));
}

// The first of each kind; the versions are the lowest whose requests and events the backend uses.
void OnGlobal(void*, wl_registry* registry, uint32_t name, const char* interface, uint32_t version) {
  const std::string kind = interface;
  if (kind == wl_compositor_interface.name && wayland.compositor == nullptr) {
    wayland.compositorVersion = version < 4 ? version : 4;  // 4: damage in buffer coordinates
    wayland.compositor = Bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4);
  } else if (kind == wl_shm_interface.name && wayland.shm == nullptr) {
    wayland.shm = Bind<wl_shm>(registry, name, wl_shm_interface, version, 1);
  } else if (kind == wl_seat_interface.name && wayland.seat == nullptr) {
    wayland.seat = Bind<wl_seat>(registry, name, wl_seat_interface, version, 5);  // 5: pointer frames
    wayland_input::Listen(wayland.seat);
  } else if (kind == wl_output_interface.name && wayland.output == nullptr) {
    wayland.output = Bind<wl_output>(registry, name, wl_output_interface, version, 2);
    wl_output_add_listener(wayland.output, &OutputListener, nullptr);
  } else if (kind == wl_data_device_manager_interface.name && wayland.dataDeviceManager == nullptr) {
    wayland.dataDeviceManager =
        Bind<wl_data_device_manager>(registry, name, wl_data_device_manager_interface, version, 3);
  }
}
// An output or seat unplugged keeps its proxy until the program ends; nothing is asked of it that would fail.
void OnGlobalRemove(void*, wl_registry*, uint32_t) {}
const wl_registry_listener RegistryListener = {.global = OnGlobal, .global_remove = OnGlobalRemove};

std::string DisplayName() {
  const char* name = std::getenv("WAYLAND_DISPLAY");
  return name != nullptr && *name != '\0' ? name : "wayland-0";
}

// A round trip that fails has lost the compositor while the program started.
void RoundTrip() {
  if (wl_display_roundtrip(wayland.display) < 0) EndIfLost();
}

}  // namespace

bool Open(std::string* error) {
  wl_log_set_handler_client(OnLog);
  lastLog.clear();
  errno = 0;
  wayland.display = wl_display_connect(nullptr);
  if (wayland.display == nullptr) {
    const std::string reason = !lastLog.empty() ? lastLog : errno != 0 ? std::strerror(errno) : "no reason given";
    if (error) *error = "no graphical display: cannot open the Wayland display " + DisplayName() + " (" + reason + ")";
    return false;
  }
  wayland.registry = wl_display_get_registry(wayland.display);
  wl_registry_add_listener(wayland.registry, &RegistryListener, nullptr);
  RoundTrip();  // the globals
  RoundTrip();  // what they say when bound (the output's mode)
  if (wayland.compositor == nullptr || wayland.shm == nullptr) {
    if (error) *error = "no graphical display: the Wayland compositor offers no surfaces in shared memory";
    Close();
    return false;
  }
  return true;
}

void Close() {
  if (wayland.display == nullptr) return;
  if (wayland.dataDeviceManager != nullptr) wl_data_device_manager_destroy(wayland.dataDeviceManager);
  if (wayland.output != nullptr) wl_output_destroy(wayland.output);
  if (wayland.seat != nullptr) wl_seat_destroy(wayland.seat);
  if (wayland.shm != nullptr) wl_shm_destroy(wayland.shm);
  if (wayland.compositor != nullptr) wl_compositor_destroy(wayland.compositor);
  wl_registry_destroy(wayland.registry);
  wl_display_disconnect(wayland.display);
  wayland = WaylandState{};
}

void Dispatch() {
  if (libdecor_dispatch(wayland.decor, 0) < 0) EndIfLost();
  EndIfLost();
}

bool Flush() {
  if (wl_display_flush(wayland.display) >= 0) return true;
  if (errno == EAGAIN) return false;
  EndIfLost();
  return true;
}

int Fd() { return wl_display_get_fd(wayland.display); }

void EndIfLost() {
  const int failure = wl_display_get_error(wayland.display);
  if (failure == 0) return;
  if (failure == EPROTO) {
    // A fault of the program's, not of the display: the line names what the compositor refused.
    const wl_interface* interface = nullptr;
    uint32_t id = 0;
    const uint32_t code = wl_display_get_protocol_error(wayland.display, &interface, &id);
    const std::string line = std::string(program_invocation_short_name) + ": the Wayland compositor refused a request (" +
                             (interface != nullptr ? interface->name : "unknown object") + " error " +
                             std::to_string(code) + ")";
    host::EndProcessNow(line.c_str(), 1);
  }
  display_lost::End();
}

}  // namespace wayland_connection
