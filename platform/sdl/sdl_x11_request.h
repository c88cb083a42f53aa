// The name of a request the X server refused, as Xlib's own error report gives it.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace sdl_x11_request {

// Learns the names of the server's extensions and their major opcodes (a few round trips on `display`, any
// connection to the server: the opcodes are the server's). Until then an extension's request is named by
// its numbers.
void LearnExtensions(Display* display);
// X_ChangeProperty, or an extension's name and the request's name or minor number. Makes no request of its
// own: callable from an X error handler.
std::string Name(Display* display, const XErrorEvent& error);

}  // namespace sdl_x11_request
