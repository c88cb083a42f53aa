// Watching a program's windows from outside, on the X server.
#include "tests/e2e_x11/x_watch.h"

#include <X11/Xutil.h>
#include <poll.h>

#include <cstddef>

// Copies window pixels and names out of Xlib's buffers, and waits for events up to a deadline. A
// failed read gives an empty result. PictureLog::FirstComplete takes a fresh Grab and returns the
// time of the earliest logged picture with the same bytes.
double MsSince(WatchClock::time_point t) {
  return std::chrono::duration<double, std::milli>(WatchClock::now() - t).count();
}

std::vector<char> Grab(Display* d, Window w) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return {};
  XImage* image = XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
  if (image == nullptr) return {};
  // Copied before XDestroyImage frees the data; bytes_per_line includes any row padding.
  std::vector<char> pixels(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * image->height);
  XDestroyImage(image);
  return pixels;
}

std::string NameOf(Display* d, Window w) {
  const Atom netName = XInternAtom(d, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string name;
  if (XGetWindowProperty(d, w, netName, 0, 256, False, utf8, &type, &format, &count, &after, &data) == Success &&
      data != nullptr) {
    name.assign(reinterpret_cast<char*>(data), count);
  }
  if (data) XFree(data);
  return name;
}

bool NextEvent(Display* d, XEvent* ev, WatchClock::time_point until) {
  // XPending also counts events Xlib has already read from the socket, which poll would not
  // report.
  while (XPending(d) == 0) {
    // Rounded up, so 0.3 ms left polls for 1 ms instead of giving up early.
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - WatchClock::now()).count();
    if (left <= 0) return false;
    pollfd p{ConnectionNumber(d), POLLIN, 0};
    poll(&p, 1, static_cast<int>(left));
  }
  XNextEvent(d, ev);
  return true;
}

int IgnoreErrors(Display*, XErrorEvent*) { return 0; }


double PictureLog::FirstComplete(Display* d, Window w) const {
  const std::vector<char> settled = Grab(d, w);
  for (const Shot& s : shots_) {
    // An unreadable window must not match an empty logged picture.
    if (!settled.empty() && s.pixels == settled) return s.ms;
  }
  return -1;
}
