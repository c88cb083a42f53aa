// The parity test: worked layouts, its scratch state, FindTile's search order, and all 720 layouts
// against the layouts that sliding really reaches.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "board/shuffle.h"
#include "tests/board/board_test_support.h"

TEST(IsSolvable, WorkedLayouts) {
  struct TCase {
    const char* Layout;
    bool Solvable;
  };
  // The goal is 1 2 3 / 4 5 _. Read without the gap, 5 4 3 2 1 has 4 + 3 + 2 + 1 = 10 pairs out of
  // order; that is even, so it is solvable. 2 1 3 4 5 has one such pair and is not. A slide along
  // a row keeps this order, and a slide between rows passes two tiles, so the parity holds.
  const TCase cases[] = {
      {"1 2 3 / 4 5 _", true},  {"2 1 3 / 4 5 _", false}, {"1 2 3 / 5 4 _", false},
      {"1 2 3 / 4 _ 5", true},  {"1 2 3 / _ 4 5", true},  {"1 _ 3 / 4 2 5", true},
      {"_ 1 2 / 3 4 5", true},  {"5 4 3 / 2 1 _", true},
  };
  for (const TCase& c : cases) {
    SetBoard(ParseLayout(c.Layout));
    EXPECT_EQ(IsSolvable(), c.Solvable) << c.Layout;
    EXPECT_EQ(BoardLayout(), ParseLayout(c.Layout)) << "Board must not change: " << c.Layout;
  }
}

TEST(IsSolvable, NotesTheGapAndLeavesTheGoalInWorkBoard) {
  SetBoard(ParseLayout("1 _ 3 / 4 2 5"));
  IsSolvable();
  EXPECT_EQ(GapRow, 1);
  EXPECT_EQ(GapCol, 2);
  const TLayout goal = ParseLayout("1 2 3 / 4 5 _");
  for (int cell = 0; cell < 6; ++cell) EXPECT_EQ(WorkBoard[cell / 3][cell % 3], goal[cell]);
}

// A hit is row * 256 + column, both counted from 1, so 0 is free to mean that the tile is absent.
// Here 7 stands in both rows, and the answer is 513: row 2, column 1.
TEST(FindTile, LaterRowWinsAndFirstColumnWithinARow) {
  const std::uint8_t cells[2][3] = {{0, 7, 7}, {7, 2, 7}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c) WorkBoard[r][c] = cells[r][c];
  EXPECT_EQ(FindTile(7), 2 * 256 + 1);
  EXPECT_EQ(FindTile(2), 2 * 256 + 2);
  EXPECT_EQ(FindTile(0), 1 * 256 + 1);
  EXPECT_EQ(FindTile(5), 0);
}

TEST(IsSolvable, AgreesWithSlidingOnAll720Layouts) {
  const std::set<TLayout> reachable = LayoutsReachableFromGoal();
  ASSERT_EQ(reachable.size(), 360u);
  // The start must be in ascending order, since next_permutation stops after the last ordering and
  // would skip any earlier ones.
  TLayout layout = {0, 1, 2, 3, 4, 5};
  int layouts = 0, solvable = 0;
  do {
    SetBoard(layout);
    const bool result = IsSolvable();
    ++layouts;
    solvable += result;
    EXPECT_EQ(result, reachable.count(layout) == 1)
        << int(layout[0]) << int(layout[1]) << int(layout[2]) << "/" << int(layout[3]) << int(layout[4])
        << int(layout[5]);
  } while (std::next_permutation(layout.begin(), layout.end()));
  EXPECT_EQ(layouts, 720);
  EXPECT_EQ(solvable, 360);
}
