// Times a program's start as a person sees it: from the launch to the moment its window first shows the
// picture it settles on. Watches from outside, on the X server: every change of the window's contents
// arrives as a damage event, and the picture at each one is kept; once the window has been still for a
// while, the earliest kept picture equal to the settled one marks the first complete picture.
//   xvfb-run -a -s "-screen 0 1024x768x24" bash -c 'openbox --sm-disable & sleep 1;
//     build/tests/e2e_x11/first_picture_watch build/app/vexlora " Vexlora" 15'
// The program is ended with SIGTERM after each start; its exit code is reported when it is not 0.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/e2e_x11/x_watch.h"

namespace {

using Clock = WatchClock;

// How long the window must stay unchanged to count as settled, and how long a start may take at most.
constexpr auto Still = std::chrono::milliseconds(500);
constexpr auto Bound = std::chrono::seconds(10);

// One start: launch, watch, end. Returns the first complete picture's time after the launch, or -1.
double TimeOneStart(Display* d, int damageEvent, const char* program, const std::string& title, double* firstAny) {
  XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
  XSync(d, False);
  const auto launch = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (child < 0) return -1;

  Window ours = None;
  PictureLog shots;  // times after the launch
  std::vector<std::pair<Window, Damage>> watched;
  auto lastChange = launch;
  XEvent ev;
  while (MsSince(launch) < std::chrono::duration<double, std::milli>(Bound).count()) {
    if (!NextEvent(d, &ev, ours != None ? lastChange + Still : launch + Bound)) {
      if (ours != None && !shots.Empty()) break;  // settled
      continue;
    }
    if (ev.type == CreateNotify) {
      watched.emplace_back(ev.xcreatewindow.window,
                           XDamageCreate(d, ev.xcreatewindow.window, XDamageReportNonEmpty));
    } else if (ev.type == damageEvent + XDamageNotify) {
      const auto* de = reinterpret_cast<XDamageNotifyEvent*>(&ev);
      const double at = MsSince(launch);
      XDamageSubtract(d, de->damage, None, None);
      if (ours == None && NameOf(d, de->drawable) == title) ours = de->drawable;
      if (de->drawable != ours) continue;
      shots.Add(at, Grab(d, ours));
      lastChange = Clock::now();
    }
  }
  XSelectInput(d, DefaultRootWindow(d), NoEventMask);
  double complete = -1;
  if (ours != None) {
    complete = shots.FirstComplete(d, ours);
    *firstAny = shots.FirstMs();
  }
  for (auto& [w, damage] : watched) XDamageDestroy(d, damage);
  XSync(d, False);

  kill(child, SIGTERM);
  int status = 0;
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (Clock::now() > end) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      std::printf("  (the program did not end within 5 s of SIGTERM)\n");
      break;
    }
    usleep(1000);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) std::printf("  (exit code %d)\n", WEXITSTATUS(status));
  return complete;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s PROGRAM TITLE [starts=9]\n", argv[0]);
    return 2;
  }
  const int starts = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
  Display* d = XOpenDisplay(nullptr);
  if (d == nullptr) {
    std::fprintf(stderr, "no X display\n");
    return 1;
  }
  int damageEvent = 0, damageError = 0;
  if (!XDamageQueryExtension(d, &damageEvent, &damageError)) {
    std::fprintf(stderr, "the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreErrors);
  std::vector<double> times;
  for (int i = 0; i < starts; ++i) {
    double firstAny = -1;
    const double complete = TimeOneStart(d, damageEvent, argv[1], argv[2], &firstAny);
    std::printf("start %d: first picture of any kind %.1f ms, first complete picture %.1f ms after the launch\n",
                i + 1, firstAny, complete);
    std::fflush(stdout);
    if (complete >= 0) times.push_back(complete);
    usleep(200000);  // the X server and window manager finish with the last window
  }
  if (!times.empty()) {
    std::sort(times.begin(), times.end());
    std::printf("first complete picture after the launch: median %.1f ms, range %.1f-%.1f ms over %zu starts\n",
                times[times.size() / 2], times.front(), times.back(), times.size());
  }
  XCloseDisplay(d);
  return times.size() == static_cast<std::size_t>(starts) ? 0 : 1;
}
