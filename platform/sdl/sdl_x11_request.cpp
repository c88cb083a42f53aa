// The name of a request the X server refused, from Xlib's error database (XGetErrorDatabaseText), which
// knows the core requests by number and an extension's by its name and minor number.
#include "platform/sdl/sdl_x11_request.h"

#include <map>
#include <mutex>

namespace sdl_x11_request {

namespace {

// Extension names by major opcode; the error handler may run on any thread.
std::mutex extensionsLock;
std::map<int, std::string> extensions;

}  // namespace

void LearnExtensions(Display* display) {
  int count = 0;
  char** names = XListExtensions(display, &count);
  std::map<int, std::string> learnt;
  for (int i = 0; i < count; ++i) {
    int major = 0, event = 0, error = 0;
    if (XQueryExtension(display, names[i], &major, &event, &error)) learnt[major] = names[i];
  }
  if (names != nullptr) XFreeExtensionList(names);
  std::lock_guard<std::mutex> lock(extensionsLock);
  extensions = std::move(learnt);
}

std::string Name(Display* display, const XErrorEvent& error) {
  char name[128] = "";
  if (error.request_code < 128) {
    XGetErrorDatabaseText(display, "XRequest", std::to_string(error.request_code).c_str(), "", name, sizeof name);
    return *name != '\0' ? name : "request " + std::to_string(error.request_code);
  }
  std::string extension = "extension " + std::to_string(error.request_code);
  {
    std::lock_guard<std::mutex> lock(extensionsLock);
    const auto known = extensions.find(error.request_code);
    if (known != extensions.end()) extension = known->second;
  }
  const std::string key = extension + "." + std::to_string(error.minor_code);
  XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", name, sizeof name);
  return *name != '\0' ? extension + " " + name : extension + " request " + std::to_string(error.minor_code);
}

}  // namespace sdl_x11_request
