// The message box shown and answered many times on the real program, driven from outside as a person would,
// with the program's resident memory read as it goes:
//   many_boxes_probe PROGRAM BOXES LIMIT_KB
// Types "abc" into the speed box, then BOXES times clicks Go, waits for the box titled "Error", presses Return
// and waits for it to go. Prints the resident memory after the first 100 boxes (the caches warm by then) and
// after the last; fails when it grew by more than LIMIT_KB in between, when a box did not come or go, or when
// the program did not end with exit code 0 on SIGTERM.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "tests/e2e_x11/x_drive.h"
#include "tests/e2e_x11/x_watch.h"

namespace {

using namespace std::chrono_literals;

// Client points of the main window: the speed box and the Go button.
constexpr int SpeedX = 47, SpeedY = 150, GoX = 47, GoY = 76;
constexpr int WarmBoxes = 100;

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  return -1;
}

// True when the speed box shows its text selected (the highlight's navy behind it).
bool SpeedTextShowsSelected(Display* d, Window main) {
  XImage* image = XGetImage(d, main, SpeedX - 37, SpeedY - 10, 75, 20, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  int navy = 0;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < image->width; ++x) navy += (XGetPixel(image, x, y) & 0xFFFFFF) == 0x000080 ? 1 : 0;
  }
  XDestroyImage(image);
  return navy > 20;
}

// Selects the speed box's text with the keyboard, clicking into the box again as a person would when the
// program has not yet taken the keys (until its window is shown whole and has the keyboard, they reach no
// control); false when the selection never showed.
bool SelectSpeedText(Display* d, Window main) {
  const auto end = WatchClock::now() + DriveBound;
  while (WatchClock::now() < end) {
    Click(d, main, SpeedX, SpeedY);
    Key(d, XK_Home);
    Key(d, XK_End, XK_Shift_L);
    for (int i = 0; i < 50; ++i) {
      if (SpeedTextShowsSelected(d, main)) return true;
      std::this_thread::sleep_for(10ms);
    }
  }
  return false;
}

// One box: Go, the box, Return, the box gone; false, saying why, when it went otherwise.
bool OneBox(Display* d, Window main, int n) {
  Click(d, main, GoX, GoY);
  const Window box = WaitForMapped(d, "Error");
  if (box == None) {
    std::printf("box %d did not come\n", n);
    return false;
  }
  Key(d, XK_Return);
  if (!WaitGone(d, box)) {
    std::printf("box %d did not go on Return\n", n);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s PROGRAM BOXES LIMIT_KB\n", argv[0]);
    return 2;
  }
  const int boxes = std::max(WarmBoxes + 1, std::atoi(argv[2]));
  const long limitKb = std::atol(argv[3]);
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  pid_t child = 0;
  const Window main = StartWithMainWindow(d, argv[1], &child);
  if (main == None) return 1;
  if (!ClickForKeyboard(d, main, SpeedX, SpeedY) || !SelectSpeedText(d, main)) {
    std::printf("the speed box never took the keyboard\n");
    EndProgram(child);
    return 1;
  }
  for (KeySym k : {XK_a, XK_b, XK_c}) Key(d, k);
  XSync(d, False);

  long warmKb = -1, lastKb = -1;
  const auto start = WatchClock::now();
  bool ok = true;
  for (int n = 1; n <= boxes && ok; ++n) {
    ok = OneBox(d, main, n);
    if (n == WarmBoxes) warmKb = ResidentKb(child);
  }
  if (ok) {
    std::this_thread::sleep_for(200ms);  // the last box's end settles
    lastKb = ResidentKb(child);
    std::printf("resident memory after %d boxes %ld kB, after %d boxes %ld kB: %+ld kB (%.1f s)\n", WarmBoxes, warmKb,
                boxes, lastKb, lastKb - warmKb, MsSince(start) / 1000);
    if (warmKb < 0 || lastKb < 0) {
      std::printf("the program's resident memory could not be read\n");
      ok = false;
    } else if (lastKb - warmKb > limitKb) {
      std::printf("it grew by more than %ld kB\n", limitKb);
      ok = false;
    }
  }
  const int ended = EndProgram(child);
  XCloseDisplay(d);
  return ok && ended == 0 ? 0 : 1;
}
