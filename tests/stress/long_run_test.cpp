// Ten million motion steps from random deals: the multisets of |VX| and of |VY| never change, whatever
// the speed, because a step only exchanges velocity components between tiles or negates them.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "board/game_state.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"
#include "tests/board/board_test_support.h"
#include "tests/real_values.h"

namespace {

using TSpeeds = std::array<Real, 10>;  // sorted |VX| of tiles 1..5, then sorted |VY|

TSpeeds Speeds() {
  TSpeeds s;
  for (int n = 1; n <= TileCount; ++n) {
    s[n - 1] = Fabs(Tiles[n].VX);
    s[n + 4] = Fabs(Tiles[n].VY);
  }
  std::sort(s.begin(), s.begin() + 5);
  std::sort(s.begin() + 5, s.end());
  return s;
}

// Divisors from the ordinary to the absurd: tiles that bounce about, that leave the field for good, whose
// positions become infinite and then NaN, and that never move at all.
const Real Divisors[] = {0.5,       RealText("0.1"),    2.0,        RealText("0.01"), RealText("1e-300"),
                         RealText("1e-4900"), RealText("2e-4933"), RealText("1e4900")};

TEST(LongRun, TenMillionStepsKeepTheSpeedsOfEveryRun) {
  FieldRect = PlayingField;
  TTestClock clock(2024);
  constexpr int Deals = 40;
  constexpr int StepsPerDeal = 250000;  // 40 deals: ten million steps
  constexpr int StepsPerCheck = 8;      // checked often enough to name the step where it went wrong
  std::uint64_t steps = 0;
  for (int deal = 0; deal < Deals; ++deal) {
    NewGame();
    RandomizeVelocities(Divisors[deal % std::size(Divisors)]);
    const TSpeeds start = Speeds();
    for (int i = 0; i < StepsPerDeal; i += StepsPerCheck) {
      for (int k = 0; k < StepsPerCheck; ++k) StepMotion();
      steps += StepsPerCheck;
      // NaN never occurs among the speeds: no arithmetic is done on them.
      ASSERT_EQ(Speeds(), start) << "deal " << deal << " (divisor " << Divisors[deal % std::size(Divisors)]
                                 << "), after step " << i + StepsPerCheck;
    }
  }
  EXPECT_EQ(steps, 10000000u);
}

}  // namespace
