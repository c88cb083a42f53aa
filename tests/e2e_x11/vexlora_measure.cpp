// Measures the real program on its real backend: time to the first picture, steps per second with Visible
// ticked and unticked, and the wall time from a fresh deal to the goal. Run on a display:
//   xvfb-run -a -s "-screen 0 1024x768x24" ./vexlora_measure [launch-time-ns [start-up]]
// launch-time-ns: CLOCK_REALTIME in ns just before the launch (date +%s%N), to count process start-up too;
// "start-up" after it measures only the time to the first picture and closes, for repeated timing.
// The first picture counts when the first paint of the field is complete; the window shows it within a
// millisecond. In the full run the driver is a second thread from the start, which alone slows the
// libraries' start-up by several ms (they take locks once a process has threads); the start-up mode
// therefore runs the program in a child process, as single-threaded as the real one, and watches it from
// the parent.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include "app/startup.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "board/random.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "platform/desktop/desktop_backend.h"
#include "platform/freetype/freetype_fonts.h"
#include "platform/win32.h"
#include "tests/wait_for.h"

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t RealtimeNs() {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Polls finer than the tests do: these waits are part of what is measured.
constexpr std::chrono::microseconds Poll{200};

void Click(HWND control) { PostMessageA(MainWnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(control)); }

std::string Text(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

void SetVisible(bool ticked) {
  SendMessageA(VisibleCheck, BM_SETCHECK, ticked ? BST_CHECKED : BST_UNCHECKED, 0);
  Click(VisibleCheck);
  WaitFor([ticked] { return ShowMotion.load() == ticked; }, std::chrono::seconds(5), Poll);
}

// A layout and ten velocity draws whose run at speed 0.5 never passes the goal.
void StageEndlessRun() {
  static constexpr int Cells[5] = {2, 5, 4, 1, 3};
  static constexpr std::uint32_t Draws[10] = {0xd3c8e51fu, 0xa4df9725u, 0x821bd0f2u, 0xeb2d30f3u, 0x8100b650u,
                                              0x589e8573u, 0x9667605bu, 0x6afa0b6bu, 0x1e966e5eu, 0xe95f456bu};
  StateGuard guard;
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = 100 + (Cells[n - 1] - 1) % 3 * TileSize;
    Tiles[n].Y = 100 + (Cells[n - 1] - 1) / 3 * TileSize;
  }
  ScriptRandomWords(Draws, 10);
}

double StepsPerSecond(double seconds) {
  const std::uint64_t s0 = StepsTaken.load();
  const auto t0 = Clock::now();
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
  const std::uint64_t s1 = StepsTaken.load();
  return (s1 - s0) / std::chrono::duration<double>(Clock::now() - t0).count();
}

void ReportFirstPicture(std::int64_t launchNs, std::int64_t mainNs, std::int64_t pictureNs) {
  std::printf("first picture: %.1f ms after main()", (pictureNs - mainNs) / 1e6);
  if (launchNs > 0) std::printf(", %.1f ms after the launch", (pictureNs - launchNs) / 1e6);
  std::printf("\n");
  std::fflush(stdout);
}

// The child's paint count, read from its memory: the same address as ours, since it is a fork of us.
long ChildPaints(pid_t child) {
  long paints = 0;
  iovec local{&paints, sizeof paints};
  iovec remote{const_cast<std::atomic<long>*>(&FramePaints), sizeof paints};
  static_assert(sizeof(std::atomic<long>) == sizeof(long));
  return process_vm_readv(child, &local, 1, &remote, 1, 0) == static_cast<ssize_t>(sizeof paints) ? paints : 0;
}

int MeasureStartUp(std::int64_t launchNs, std::int64_t mainNs) {
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) _exit(VexloraMain());
  const bool painted =
      WaitFor([child] { return ChildPaints(child) >= 1; }, std::chrono::seconds(10), std::chrono::microseconds(50));
  if (painted) ReportFirstPicture(launchNs, mainNs, RealtimeNs());
  kill(child, SIGTERM);  // closes the window as the window manager would
  int status = 0;
  waitpid(child, &status, 0);
  return painted && WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

void Measure(std::int64_t launchNs, std::int64_t mainNs) {
  WaitFor([] { return FramePaints.load() >= 1; }, std::chrono::seconds(10), std::chrono::microseconds(50));
  ReportFirstPicture(launchNs, mainNs, RealtimeNs());

  // Steps per second in one endless run, alternating Visible ticked and unticked.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  StageEndlessRun();
  Click(GoButton);
  WaitFor([] { return Moving.load(); }, std::chrono::seconds(5), Poll);
  std::vector<double> ticked, unticked;
  long draws0 = 0;
  double drawsPerSecond = 0;
  for (int round = 0; round < 3; ++round) {
    SetVisible(true);
    draws0 = FieldDraws.load();
    ticked.push_back(StepsPerSecond(1.5));
    drawsPerSecond = (FieldDraws.load() - draws0) / 1.5;
    SetVisible(false);
    unticked.push_back(StepsPerSecond(1.5));
  }
  Click(GoButton);  // Stop
  WaitFor([] { return !Moving.load(); }, std::chrono::seconds(5), Poll);
  std::sort(ticked.begin(), ticked.end());
  std::sort(unticked.begin(), unticked.end());
  std::printf("steps per second, Visible ticked:   %.0f (median of 3; about %.0f field draws per second)\n", ticked[1],
              drawsPerSecond);
  std::printf("steps per second, Visible unticked: %.0f (median of 3)\n", unticked[1]);
  std::printf("ticked / unticked: %.1f%%\n", 100.0 * ticked[1] / unticked[1]);

  // Wall time to the goal from fresh deals, Visible unticked.
  constexpr int Runs = 101;
  constexpr int Bound = 10;  // seconds
  std::vector<double> times;
  int never = 0;
  for (int run = 0; run < Runs; ++run) {
    Click(ResetButton);
    WaitFor([] { return Text(MainWnd) == " Vexlora"; }, std::chrono::seconds(5));
    const std::uint64_t steps = StepsTaken.load();
    const auto start = Clock::now();
    Click(GoButton);
    // The first batch (40 steps) is counted before any goal test, so a run is always seen to start.
    const bool started =
        WaitFor([steps] { return StepsTaken.load() > steps; }, std::chrono::seconds(5), std::chrono::microseconds(20));
    const bool reached =
        started && WaitFor([] { return !Moving.load(); }, std::chrono::seconds(Bound), std::chrono::microseconds(50));
    if (reached) {
      times.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    } else {
      ++never;
      times.push_back(1e9);
      Click(GoButton);  // Stop
      WaitFor([] { return !Moving.load(); }, std::chrono::seconds(5), Poll);
    }
    WaitFor([] { return Text(GoButton) == "Go"; }, std::chrono::seconds(5));
  }
  std::sort(times.begin(), times.end());
  std::printf("wall time to the goal from a fresh deal, Visible unticked: median %.1f ms, 90th percentile %.1f ms "
              "over %d runs; %d runs did not reach it within %d s\n",
              times[Runs / 2] * 1e3, times[Runs * 9 / 10] < 1e8 ? times[Runs * 9 / 10] * 1e3 : -1.0, Runs, never, Bound);
  std::fflush(stdout);
  PostMessageA(MainWnd, WM_CLOSE, 0, 0);
}

}  // namespace

int main(int argc, char** argv) {
  const std::int64_t mainNs = RealtimeNs();
  const std::int64_t launchNs = argc > 1 ? std::atoll(argv[1]) : 0;
  core::UseBackend(DesktopBackend());
  core::UseFonts(FreetypeFonts());
  if (argc > 2 && std::string(argv[2]) == "start-up") return MeasureStartUp(launchNs, mainNs);
  // The driver waits for the first paint, after MainWnd is set.
  std::thread driver([=] { Measure(launchNs, mainNs); });
  const int code = VexloraMain();
  driver.join();
  return code;
}
