// NewGame: its draw order, re-seeding and re-dealing, placement on cells, and the spread of its layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "tests/real_values.h"
#include "board/shuffle.h"
#include "tests/board/board_test_support.h"

namespace {

// The word that RandomInt(n) turns into k: the middle of k's share of the words.
std::uint32_t WordFor(std::uint32_t k, std::uint32_t n) {
  return static_cast<std::uint32_t>(((2 * static_cast<std::uint64_t>(k) + 1) << 31) / n);
}

void SetVelocities() {
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].VX = 0.125 * n;
    Tiles[n].VY = -0.25 * n;
  }
}

void ExpectTilesOnTheirCells() {
  for (int cell = 0; cell < 6; ++cell) {
    const int n = Board[cell / 3][cell % 3];
    if (n == 0) continue;
    EXPECT_EQ(Tiles[n].X, FieldRect.Left + (cell % 3) * 40.0) << "tile " << n;
    EXPECT_EQ(Tiles[n].Y, FieldRect.Top + (cell / 3) * 40.0) << "tile " << n;
  }
}

}  // namespace

TEST(NewGame, DrawsRowThenColumnRedrawsOccupiedCellsAndRedealsUnsolvableLayouts) {
  FieldRect = PlayingField;
  TTestClock clock(1);
  // First deal: 2 1 3 / 4 5 _, unsolvable; tile 2 first hits tile 1's cell and is drawn again.
  // Second deal: 1 2 3 / 4 _ 5, solvable. A sentinel word follows to show nothing more was drawn.
  const std::uint32_t rowCol[][2] = {
      {0, 1}, {0, 1}, {0, 0}, {0, 2}, {1, 0}, {1, 1},  // first deal, including the redraw
      {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 2},          // second deal
  };
  std::vector<std::uint32_t> words;
  for (const auto& rc : rowCol) {
    words.push_back(WordFor(rc[0], 2));
    words.push_back(WordFor(rc[1], 3));
  }
  words.push_back(0x80000000u);
  ScriptRandomWords(words.data(), words.size());
  NewGame();
  EXPECT_EQ(BoardLayout(), ParseLayout("1 2 3 / 4 _ 5"));
  EXPECT_EQ(RandomReal(), 0.5) << "the deal drew a different number of words";
  EXPECT_EQ(TestClockNow, 2u) << "NewGame seeds from the clock once per call";
  ExpectTilesOnTheirCells();
}

TEST(NewGame, PlacesTilesFromTheFieldsCorner) {
  FieldRect = {7, -13, 128, 68};
  TTestClock clock(99);
  NewGame();
  ExpectTilesOnTheirCells();
}

TEST(NewGame, ManySeededDealsAreSolvableOnCellsUniformAndKeepVelocities) {
  FieldRect = PlayingField;
  const std::set<TLayout> reachable = LayoutsReachableFromGoal();
  TTestClock clock(20240601);
  constexpr int Deals = 36000;
  std::map<TLayout, int> counts;
  for (int i = 0; i < Deals; ++i) {
    SetVelocities();
    NewGame();
    const TLayout layout = BoardLayout();
    ASSERT_EQ(reachable.count(layout), 1u) << "deal " << i << " is not solvable";
    ++counts[layout];
    for (int n = 1; n <= TileCount; ++n) {
      const Real dx = Tiles[n].X - FieldRect.Left, dy = Tiles[n].Y - FieldRect.Top;
      // Whole multiples of 40: the quotient's integer part brings them back exactly.
      ASSERT_EQ(Real(static_cast<std::int64_t>(dx / Real(40))) * Real(40), dx);
      ASSERT_EQ(Real(static_cast<std::int64_t>(dy / Real(40))) * Real(40), dy);
      ASSERT_EQ(Tiles[n].VX, 0.125 * n);
      ASSERT_EQ(Tiles[n].VY, -0.25 * n);
    }
    if (i % 1000 == 0) ExpectTilesOnTheirCells();
  }
  ASSERT_EQ(counts.size(), 360u) << "some solvable layout was never dealt";
  // Chi-square over 360 equally likely layouts: 359 degrees of freedom, mean 359, deviation about 27.
  // The bound is eight deviations out, so only a real bias trips it.
  const double expected = Deals / 360.0;
  double chiSquare = 0;
  for (const auto& [layout, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
  EXPECT_LT(chiSquare, 359 + 8 * 26.8);
  EXPECT_GT(chiSquare, 359 - 8 * 26.8);  // too even a spread would mean the layouts are not random
}
