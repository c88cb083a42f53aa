// Times the message box as a person meets it, watched from outside on the X server: from the click on Go
// with a speed that is no number to the box's first complete picture, and the program's CPU while the box is
// up and nobody touches anything. Clicks and keys come through the XTEST extension, as from a real mouse and
// keyboard; the box's pictures are found as in first_picture_watch.
//   xvfb-run -a -s "-screen 0 1024x768x24" bash -c 'openbox --sm-disable & sleep 1;
//     build/tests/e2e_x11/message_box_watch build/app/vexlora 15 10'
//   message_box_watch PROGRAM [boxes=15] [idle-seconds=10]
// Each box is answered with Return; the program is ended with SIGTERM at the end.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <dirent.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/e2e_x11/x_drive.h"
#include "tests/e2e_x11/x_watch.h"

namespace {

using namespace std::chrono_literals;
using Clock = WatchClock;

constexpr auto Still = 300ms;  // unchanged this long, the box has settled
constexpr auto Bound = DriveBound;

// Client points of the main window: the speed box and the Go button.
constexpr int SpeedX = 47, SpeedY = 150, GoX = 47, GoY = 76;

// The CPU time all the program's threads have had so far, and how often they went to sleep and woke again.
struct TCpu {
  std::uint64_t ns = 0;
  std::uint64_t wakeUps = 0;
  int threads = 0;
};

TCpu ReadCpu(pid_t pid) {
  TCpu cpu;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return cpu;
  while (dirent* e = readdir(dir)) {
    if (e->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + e->d_name;
    std::ifstream sched(task + "/schedstat");
    std::uint64_t ns = 0;
    if (sched >> ns) cpu.ns += ns;
    std::ifstream status(task + "/status");
    std::string line;
    while (std::getline(status, line)) {
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) cpu.wakeUps += std::strtoull(line.c_str() + 24, nullptr, 10);
    }
    ++cpu.threads;
  }
  closedir(dir);
  return cpu;
}

// One click on Go and the box it brings: returns the box's first complete picture after the click in ms,
// or -1; *box is the box's window.
double TimeOneBox(Display* d, int damageEvent, Window main, Window* box, double* firstAny) {
  const Window root = DefaultRootWindow(d);
  XSelectInput(d, root, SubstructureNotifyMask);
  XSync(d, False);
  std::vector<std::pair<Window, Damage>> watched;
  Click(d, main, GoX, GoY);
  const auto click = Clock::now();
  *box = None;
  PictureLog shots;  // times after the click
  auto lastChange = click;
  XEvent ev;
  while (Clock::now() < click + Bound) {
    if (!NextEvent(d, &ev, *box != None ? lastChange + Still : click + Bound)) {
      if (*box != None && !shots.Empty()) break;  // settled
      continue;
    }
    if (ev.type == CreateNotify) {
      watched.emplace_back(ev.xcreatewindow.window, XDamageCreate(d, ev.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (ev.type == damageEvent + XDamageNotify) {
      const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
      const double at = MsSince(click);
      XDamageSubtract(d, de->damage, None, None);
      if (*box == None && NameOf(d, de->drawable) == "Error") *box = de->drawable;
      if (de->drawable != *box) continue;
      shots.Add(at, Grab(d, *box));
      lastChange = Clock::now();
    }
  }
  XSelectInput(d, root, NoEventMask);
  for (auto& [w, damage] : watched) XDamageDestroy(d, damage);
  XSync(d, False);
  *firstAny = shots.FirstMs();
  return *box != None ? shots.FirstComplete(d, *box) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PROGRAM [boxes=15] [idle-seconds=10]\n", argv[0]);
    return 2;
  }
  const int boxes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  const int idleSeconds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 10;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  int damageEvent = 0, damageError = 0, testEvent = 0, testError = 0, major = 0, minor = 0;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError) ||
      !XTestQueryExtension(d, &testEvent, &testError, &major, &minor)) {
    std::fprintf(stderr, "the X server lacks the DAMAGE or the XTEST extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);

  pid_t child = 0;
  const Window main = StartWithMainWindow(d, argv[1], &child);
  if (main == None) return 1;
  std::this_thread::sleep_for(500ms);  // start-up settles
  if (!ClickForKeyboard(d, main, SpeedX, SpeedY)) {
    std::printf("the window never got the keyboard\n");
    EndProgram(child);
    return 1;
  }
  Key(d, XK_Home);
  Key(d, XK_End, XK_Shift_L);
  for (KeySym k : {XK_a, XK_b, XK_c}) Key(d, k);
  XSync(d, False);
  std::this_thread::sleep_for(300ms);

  std::vector<double> times;
  for (int i = 0; i < boxes; ++i) {
    Window box = None;
    double firstAny = -1;
    const double complete = TimeOneBox(d, damageEvent, main, &box, &firstAny);
    std::printf("box %d: first picture of any kind %.1f ms, first complete picture %.1f ms after the click\n", i + 1,
                firstAny, complete);
    std::fflush(stdout);
    if (box == None) break;
    if (complete >= 0) times.push_back(complete);
    if (i == 0) {
      const TCpu before = ReadCpu(child);
      const auto start = Clock::now();
      std::this_thread::sleep_for(std::chrono::seconds(idleSeconds));
      const TCpu after = ReadCpu(child);
      const double seconds = MsSince(start) / 1000;
      const double cpuMs = static_cast<double>(after.ns - before.ns) / 1e6;
      std::printf("with the box up for %.1f s: CPU %.3f ms = %.4f %% of a core; %llu wake-ups over %d threads\n",
                  seconds, cpuMs, cpuMs / 10 / seconds, static_cast<unsigned long long>(after.wakeUps - before.wakeUps),
                  after.threads);
    }
    Key(d, XK_Return);
    if (!WaitGone(d, box)) {
      std::printf("the box did not go away on Return\n");
      break;
    }
    std::this_thread::sleep_for(200ms);  // the window manager finishes with the last box
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    std::printf("the box's first complete picture after the click on Go: median %.1f ms, range %.1f-%.1f ms over %zu "
                "boxes\n",
                times[times.size() / 2], times.front(), times.back(), times.size());
  }
  const int ended = EndProgram(child);
  XCloseDisplay(d);
  return times.size() == static_cast<std::size_t>(boxes) && ended == 0 ? 0 : 1;
}
