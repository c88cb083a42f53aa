// Whole runs without a window: a seeded run that reaches the goal, the step bound, and runs whose
// speeds overflow to infinity.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/real_values.h"
#include "board/game_state.h"
#include "board/goal.h"
#include "board/shuffle.h"
#include "motion/windowless_run.h"
#include "tests/board/board_test_support.h"

namespace {
// A clock reading whose run at divisor 0.5 reaches the goal after GoalSteps steps. The exact count pins
// the order of the step's operations: a change in it sends the chaotic motion elsewhere within a few
// thousand steps.
constexpr std::uint64_t GoalSeed = 11;
constexpr std::uint64_t GoalSteps = 37880;
}  // namespace

TEST(WindowlessRun, SeededRunReachesTheGoalAndTheTilesPassTheGoalTest) {
  TTestClock clock(GoalSeed);
  const TWindowlessRun run = RunWithoutWindow(0.5, 20'000'000);
  ASSERT_TRUE(run.EndedAtGoal);
  EXPECT_EQ(run.Steps, GoalSteps);
  EXPECT_EQ(run.Steps % StepsPerFrame, 0u);
  EXPECT_TRUE(GoalReached());
  // Board keeps the dealt layout, not the goal.
  TTestClock again(GoalSeed);
  FieldRect = PlayingField;
  const TLayout dealt = BoardLayout();
  NewGame();
  EXPECT_EQ(BoardLayout(), dealt);
}

TEST(WindowlessRun, StopsAtTheStepBoundInWholeBatches) {
  struct TCase {
    std::uint64_t Limit, Steps;
  };
  const TCase cases[] = {{0, 0}, {39, 0}, {40, 40}, {79, 40}, {1000, 1000}, {1001, 1000}};
  for (const TCase& c : cases) {
    // Tiles at rest off their goal cells never reach it, so only the bound ends the run.
    FieldRect = PlayingField;
    for (int n = 1; n <= TileCount; ++n) Tiles[n] = {100.0 + 40 * (n % 3), 100.0 + 40 * (n / 4), nullptr, 0, 0};
    const TWindowlessRun run = StepToGoal(c.Limit);
    EXPECT_FALSE(run.EndedAtGoal) << "limit " << c.Limit;
    EXPECT_EQ(run.Steps, c.Steps) << "limit " << c.Limit;
  }
}

TEST(WindowlessRun, TheGoalIsTestedOnlyAfterAWholeBatch) {
  FieldRect = PlayingField;
  for (int n = 1; n <= TileCount; ++n) Tiles[n] = {100.0 + 40 * ((n - 1) % 3), 100.0 + 40 * ((n - 1) / 3), nullptr, 0, 0};
  const TWindowlessRun run = StepToGoal(1000);
  EXPECT_TRUE(run.EndedAtGoal);
  EXPECT_EQ(run.Steps, 40u);
}

TEST(WindowlessRun, OverflowingSpeedsGiveDefinedResults) {
  // Divisors this small make velocities and then positions infinite and NaN; rounding and the goal test
  // must still give their defined results (run under UBSan's float-cast-overflow to see it).
  for (const Real divisor : {RealText("1e-4930"), RealText("1e-4940")}) {
    TTestClock clock(5);
    const TWindowlessRun run = RunWithoutWindow(divisor, 4000);
    EXPECT_FALSE(run.EndedAtGoal);
    EXPECT_EQ(run.Steps, 4000u);
    bool sawNonFinite = false;
    for (int n = 1; n <= TileCount; ++n) {
      sawNonFinite |= IsNaN(Tiles[n].X) || RealIsInfinite(Tiles[n].X) || IsNaN(Tiles[n].Y) || RealIsInfinite(Tiles[n].Y);
      for (const Real v : {Tiles[n].X, Tiles[n].Y}) {
        const std::int32_t r = RoundCoord(v);
        if (IsNaN(v)) {
          EXPECT_EQ(r, 0);
        } else if (RealIsInfinite(v)) {
          EXPECT_EQ(r, v > 0 ? INT32_MAX : INT32_MIN);
        }
      }
    }
    EXPECT_TRUE(sawNonFinite) << "divisor " << divisor;
  }
}
