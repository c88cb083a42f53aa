// Extreme speed divisors typed into the box and started with Go, as a person would: the program keeps
// drawing and answering, Stop stops, and Reset deals the tiles back onto the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <thread>

#include "app/speed_text.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "motion/simulation_worker.h"
#include "platform/headless/headless.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"
#include "tests/board/board_test_support.h"
#include "tests/real_values.h"
#include "tests/stress/settled_panel.h"
#include "tests/stress/worker_watch.h"

namespace stresstest {
namespace {

using apptest::GoPoint;
using apptest::ResetPoint;
using apptest::VisiblePoint;

// What a click on Go makes of the divisor d: each velocity component is (0.5 - r) / d, r in [0, 1).
enum class Velocities {
  None,      // d reads as 0: the click is ignored
  Infinite,  // 0.5 / d overflows for every draw but r = 0.5: components are +-inf (or 0)
  Mixed,     // overflows for draws far from 0.5 only: some components infinite, the others huge
  Huge,      // finite, far beyond the field: the tiles leave it for good
  Crawl,     // so small that adding them to a position changes nothing
};

struct TExtreme {
  const char* name;
  const char* typed;
  Velocities velocities;
};

const TExtreme Extremes[] = {
    // Below half the least subnormal extended real (about 1.8e-4951), a text reads as 0.
    {"BelowLeastSubnormal", "1e-4952", Velocities::None},
    {"QuarterOfLeastSubnormal", "1e-4951", Velocities::None},
    // 1e-4950 is about 2.7 times the least subnormal: it reads as 3 times it, greater than 0, and runs.
    {"ThreeLeastSubnormals", "1e-4950", Velocities::Infinite},
    {"LeastSubnormal", "3,6e-4951", Velocities::Infinite},
    // 0.5 / 2e-4933 is about twice the largest extended real: about half the components overflow.
    {"EdgeOfOverflow", "2e-4933", Velocities::Mixed},
    // 0.5 / 1e-4900 = 5e4899 still fits an 80-bit real (up to 1.19e4932): no overflow.
    {"TinyNormal", "1e-4900", Velocities::Huge},
    {"Tiny", "1e-300", Velocities::Huge},
    {"Huge", "1e4900", Velocities::Crawl},
};

void PrintTo(const TExtreme& c, std::ostream* out) { *out << c.typed; }

constexpr int SomeLayout[5] = {2, 5, 4, 1, 3};  // not the goal: a crawling run never ends by itself

class ExtremeSpeedTest : public apptest::AppTest, public ::testing::WithParamInterface<TExtreme> {
 protected:
  // Time for the window's thread to handle what was just queued; a hang fails the bounded wait.
  double HandledWithinMs() {
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(headless::WaitInputHandled(10000)) << "the window did not answer";
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    slowest_ = std::max(slowest_, ms);
    return ms;
  }

  void ExpectVelocities(const apptest::TTileSnapshot& t, Velocities kind, Real divisor) {
    const Real bound = Real(0.5) / divisor;  // inf when it overflows
    int infinite = 0, finite = 0;
    for (int n = 1; n <= TileCount; ++n) {
      for (Real v : {t.vx[n], t.vy[n]}) {
        ASSERT_FALSE(IsNaN(v)) << "velocities are only ever exchanged or negated";
        if (RealIsInfinite(v)) {
          ++infinite;
        } else {
          ++finite;
          EXPECT_LE(Fabs(v), bound);
        }
      }
    }
    switch (kind) {
      case Velocities::Infinite:
        EXPECT_GE(infinite, 9) << "only a draw of exactly 0.5 gives a finite (zero) component";
        break;
      case Velocities::Mixed:
        EXPECT_GT(infinite, 0);
        EXPECT_GT(finite, 0);
        break;
      case Velocities::Huge:
      case Velocities::Crawl:
        EXPECT_EQ(infinite, 0);
        break;
      case Velocities::None:
        break;
    }
  }

  double slowest_ = 0;
};

TEST_P(ExtremeSpeedTest, GoStopAndResetRecover) {
  const TExtreme& c = GetParam();
  TTestClock clock(4711);
  StartProgram();
  WatchWorker();
  apptest::TypeSpeed(c.typed);
  Real divisor = 0;
  ASSERT_TRUE(ParseSpeedText(c.typed, &divisor)) << "the text is a number";
  if (std::string(c.name) == "LeastSubnormal") {
    EXPECT_EQ(divisor, RealDenormMin());
  }
  apptest::StageTiles(SomeLayout);
  const apptest::TTileSnapshot before = apptest::SnapshotTiles();
  const std::uint64_t steps = StepsUnderLock();

  apptest::Click(GoPoint);
  if (c.velocities == Velocities::None) {
    EXPECT_EQ(divisor, 0);
    EXPECT_TRUE(Idle()) << "a divisor that reads as 0 starts nothing";
    EXPECT_TRUE(headless::MessageBoxes().empty()) << "0 is a number: nothing to tell";
    EXPECT_EQ(headless::Title(), " Vexlora");
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(StepsUnderLock(), steps);
    EXPECT_TRUE(apptest::SameTiles(before, apptest::SnapshotTiles()));
    ASSERT_TRUE(CloseProgram());  // while the test's clock still stands in for the system's
    EXPECT_EQ(exitCode_, 0);
    return;
  }
  ASSERT_GT(divisor, 0);
  ASSERT_TRUE(InRun());
  ExpectVelocities(apptest::SnapshotTiles(), c.velocities, divisor);
  ASSERT_TRUE(WaitForSteps(500 * StepsPerFrame));

  // The window keeps answering during the run: paints, Visible off and on, minimise and restore.
  InvalidateRect(MainWnd, nullptr, FALSE);
  HandledWithinMs();
  PostMessageA(MainWnd, WM_PAINT, 0, 0);
  HandledWithinMs();
  headless::Click(VisiblePoint.x, VisiblePoint.y);
  HandledWithinMs();
  ASSERT_TRUE(WaitForSteps(200 * StepsPerFrame));
  headless::Click(VisiblePoint.x, VisiblePoint.y);
  HandledWithinMs();
  headless::Minimize();
  HandledWithinMs();
  headless::Restore();
  HandledWithinMs();
  ASSERT_TRUE(WaitForSteps(200 * StepsPerFrame));
  EXPECT_TRUE(InRun());
  const apptest::TTileSnapshot during = apptest::SnapshotTiles();
  ExpectVelocities(during, c.velocities, divisor);
  if (c.velocities == Velocities::Crawl) {
    for (int n = 1; n <= TileCount; ++n) {
      // A move of about 1e-4900 pixels is far below the last bit of a position near 100.
      EXPECT_EQ(during.x[n], before.x[n]) << "tile " << n;
      EXPECT_EQ(during.y[n], before.y[n]) << "tile " << n;
    }
  }

  // Stop stops: the step count stands still from then on.
  headless::Click(GoPoint.x, GoPoint.y);
  HandledWithinMs();
  ASSERT_TRUE(Idle());
  const std::uint64_t stopped = StepsUnderLock();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(StepsUnderLock(), stopped);

  // Reset deals the tiles back onto the board and shows them there; a rebuilt frame shows all of it clean.
  headless::Click(ResetPoint.x, ResetPoint.y);
  HandledWithinMs();
  EXPECT_EQ(headless::Title(), " Vexlora");
  EXPECT_EQ(apptest::CheckDealtField(apptest::TakePicture()), "");
  headless::Minimize();
  HandledWithinMs();
  headless::Restore();
  HandledWithinMs();
  const apptest::TClientPicture picture = apptest::TakePicture();
  EXPECT_EQ(apptest::CheckFrameBackground(picture), "");
  EXPECT_EQ(apptest::CheckDealtField(picture), "");

  // And an ordinary run works as ever.
  apptest::TypeSpeed("0,5");
  apptest::StageEndlessRun();
  apptest::Click(GoPoint);
  ASSERT_TRUE(InRun());
  ASSERT_TRUE(WaitForSteps(200 * StepsPerFrame));
  apptest::Click(GoPoint);
  EXPECT_TRUE(Idle());

  const TWatchReport report = WatchReport();
  EXPECT_EQ(report.failure, "");
  EXPECT_GT(report.replays, 0);
  std::cout << "[ figures  ] " << c.typed << ": slowest answer " << slowest_ << " ms, worker pictures " << report.draws
            << ", confirmed by replay " << report.replays << ", steps " << StepsTaken.load() << "\n";
  ASSERT_TRUE(CloseProgram());
  EXPECT_EQ(exitCode_, 0);
}

INSTANTIATE_TEST_SUITE_P(Divisors, ExtremeSpeedTest, ::testing::ValuesIn(Extremes),
                         [](const ::testing::TestParamInfo<TExtreme>& info) { return info.param.name; });

}  // namespace
}  // namespace stresstest
