// Apart from the rest of the X11 code: Xlib's private header, which lists the extensions initialised on a
// connection, declares names (BOOL) that the window layer's header declares too.
#include "platform/sdl/sdl_x11_request.h"

#include <X11/Xlibint.h>
// Xlib's private header defines these as macros.
#undef min
#undef max

namespace sdl_x11_request {

std::string Name(Display* display, const XErrorEvent& error) {
  char name[128] = "";
  if (error.request_code < 128) {
    XGetErrorDatabaseText(display, "XRequest", std::to_string(error.request_code).c_str(), "", name, sizeof name);
    return *name != '\0' ? name : "request " + std::to_string(error.request_code);
  }
  // Extensions a library of ours initialised on this connection; Xlib's report looks them up the same way.
  std::string extension = "extension " + std::to_string(error.request_code);
  for (const _XExtension* ext = display->ext_procs; ext != nullptr; ext = ext->next) {
    if (ext->codes.major_opcode == error.request_code && ext->name != nullptr) extension = ext->name;
  }
  const std::string key = extension + "." + std::to_string(error.minor_code);
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
  return *name != '\0' ? extension + " " + name : extension + " request " + std::to_string(error.minor_code);
}

}  // namespace sdl_x11_request
