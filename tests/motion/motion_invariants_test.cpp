// Over a million steps from random deals nothing speeds the tiles up or slows them down: velocity
// components are only exchanged or negated.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "tests/real_values.h"
#include "board/game_state.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"
#include "tests/board/board_test_support.h"

namespace {

struct TSpeeds {
  std::array<Real, 5> AbsVX, AbsVY;
  Real Energy;  // sum of VX^2 + VY^2, added up in ascending order so that it depends on the multiset only
};

TSpeeds Speeds() {
  TSpeeds s{};
  std::array<Real, 10> squares{};
  for (int n = 1; n <= TileCount; ++n) {
    s.AbsVX[n - 1] = Fabs(Tiles[n].VX);
    s.AbsVY[n - 1] = Fabs(Tiles[n].VY);
    squares[2 * n - 2] = Tiles[n].VX * Tiles[n].VX;
    squares[2 * n - 1] = Tiles[n].VY * Tiles[n].VY;
  }
  std::sort(s.AbsVX.begin(), s.AbsVX.end());
  std::sort(s.AbsVY.begin(), s.AbsVY.end());
  std::sort(squares.begin(), squares.end());
  for (Real q : squares) s.Energy += q;
  return s;
}

}  // namespace

TEST(StepMotion, SpeedsAndEnergyNeverChangeOverAMillionSteps) {
  FieldRect = PlayingField;
  TTestClock clock(77);
  SeedRandom(77);
  constexpr int Deals = 40, StepsPerDeal = 25000;
  Real firstEnergy = 0;
  for (int deal = 0; deal < Deals; ++deal) {
    NewGame();
    RandomizeVelocities(deal % 2 ? 0.5 : RealText("0.1"));  // slow and fast tiles
    const TSpeeds start = Speeds();
    if (deal == 0) firstEnergy = start.Energy;
    for (int step = 0; step < StepsPerDeal; ++step) {
      StepMotion();
      const TSpeeds now = Speeds();
      ASSERT_EQ(now.AbsVX, start.AbsVX) << "deal " << deal << ", step " << step;
      ASSERT_EQ(now.AbsVY, start.AbsVY) << "deal " << deal << ", step " << step;
      ASSERT_EQ(now.Energy, start.Energy) << "deal " << deal << ", step " << step;
      // A cheap check that tiles stay near the field: a mirrored position is off by at most one move.
      for (int n = 1; n <= TileCount; ++n) {
        ASSERT_GE(Tiles[n].X, 100 - 5.0);
        ASSERT_LE(Tiles[n].X, 181 + 5.0);
        ASSERT_GE(Tiles[n].Y, 100 - 5.0);
        ASSERT_LE(Tiles[n].Y, 141 + 5.0);
      }
    }
  }
  EXPECT_GT(firstEnergy, 0);
}
