// Watching a program's windows from outside, on the X server: their names, their contents, the next event.
#pragma once

#include <X11/Xlib.h>

#include <chrono>
#include <string>
#include <vector>

using WatchClock = std::chrono::steady_clock;

double MsSince(WatchClock::time_point t);
// The window's contents; empty when it cannot be read (not mapped, gone).
std::vector<char> Grab(Display* d, Window w);
// The window's _NET_WM_NAME, empty when it has none.
std::string NameOf(Display* d, Window w);
// Waits for the next X event until `until`; false on time-out.
bool NextEvent(Display* d, XEvent* ev, WatchClock::time_point until);
// An X error handler that ignores everything: windows of others may vanish under the watcher.
int IgnoreErrors(Display*, XErrorEvent*);

// The pictures a window showed, one at each change of its contents, with when it showed them.
class PictureLog {
 public:
  void Add(double ms, std::vector<char> pixels) { shots_.push_back({ms, std::move(pixels)}); }
  bool Empty() const { return shots_.empty(); }
  double FirstMs() const { return shots_.empty() ? -1 : shots_.front().ms; }
  // When the window first showed the picture it shows now (the one it settled on); -1 when it never did.
  double FirstComplete(Display* d, Window w) const;

 private:
  struct Shot {
    double ms;
    std::vector<char> pixels;
  };
  std::vector<Shot> shots_;
};
