// What the program tells a screen reader beyond its windows' texts: what the speed box is for, and the field as
// a picture whose description gives the tiles' layout, told afresh whenever the tiles settle.
#include <gtest/gtest.h>

#include <string>

#include "app/field_description.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "motion/run_control.h"
#include "platform/headless/headless.h"
#include "tests/app/app_harness.h"
#include "tests/real_values.h"

namespace apptest {
namespace {

using core::AccessChange;
using core::AccessNote;

using FieldDescriptionTest = AppTest;

// As in the goal test: a layout on its goal cells is found at the first batch end, any other never.
constexpr const char* CrawlSpeed = "1e4900";
constexpr int GoalCells[5] = {1, 2, 3, 4, 5};
constexpr int SwappedCells[5] = {2, 1, 3, 4, 5};

// The last note the program gave about the field: the main window's picture.
bool LastFieldNote(AccessNote* out) {
  bool found = false;
  for (const AccessNote& n : headless::AccessNotes()) {
    if (n.window == MainWnd && n.change == AccessChange::Part && n.part == core::ProgramImagePart) {
      *out = n;
      found = true;
    }
  }
  return found;
}

std::string FieldDescription() {
  AccessNote n;
  return LastFieldNote(&n) ? n.description : std::string();
}

// The layout the board records, in reading order.
std::string BoardLayout() {
  std::string text;
  for (int row = 0; row < BoardRows; ++row) {
    if (row > 0) text += " /";
    for (int col = 0; col < BoardCols; ++col) {
      text += (row > 0 || col > 0 ? " " : "") + (Board[row][col] != 0 ? std::to_string(Board[row][col]) : "gap");
    }
  }
  return text;
}

TEST_F(FieldDescriptionTest, TheSpeedBoxIsNamedAndTheFieldDescribedWithTheDealtLayoutFromTheStart) {
  StartProgram();
  std::string name;
  for (const AccessNote& n : headless::AccessNotes()) {
    if (n.window == SpeedEdit && n.change == AccessChange::Name) name = n.text;
  }
  EXPECT_EQ(name, "Speed divisor");
  AccessNote field;
  ASSERT_TRUE(LastFieldNote(&field));
  EXPECT_EQ(field.role, core::AccessRole::Image);
  EXPECT_EQ(field.text, "Field");
  // The field's black area: FieldRect, where the frame image starts 95 pixels to the right.
  EXPECT_EQ(field.box.x, 195);
  EXPECT_EQ(field.box.y, 100);
  EXPECT_EQ(field.box.width, 121);
  EXPECT_EQ(field.box.height, 81);
  EXPECT_EQ(field.description, BoardLayout());
  EXPECT_TRUE(CloseProgram());
}

TEST_F(FieldDescriptionTest, ResetStopAndTheGoalDescribeTheLayoutAfreshAndARunSaysTheTilesMove) {
  StartProgram();
  Click(ResetPoint);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(FieldDescription(), BoardLayout());

  TypeSpeed(CrawlSpeed);
  StageTiles(SwappedCells);
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([this] { return InRun(); }));
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(FieldDescription(), "the tiles are moving");
  // Stopped where they crawled to, which is still on their cells.
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([this] { return Idle(); }));
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(FieldDescription(), "2 1 3 / 4 5 gap");

  StageTiles(GoalCells);
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([] { return headless::Title() == "Goal achieved!"; }));
  ASSERT_TRUE(WaitFor([this] { return Idle(); }));
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(FieldDescription(), "1 2 3 / 4 5 gap");
  EXPECT_TRUE(CloseProgram());
}

// Where a stopped run leaves them, each tile counts on the cell it is nearest to, as the goal test rounds.
TEST(FieldLayoutText, TilesOffTheirCellsCountWhereTheyRoundToAndShareACellWhenTheyOverlap) {
  FieldRect = PlayingField;
  struct Case {
    Real x[TileCount + 1], y[TileCount + 1];
    const char* layout;
  };
  const Case cases[] = {
      // On their cells, in goal order.
      {{0, 100, 140, 180, 100, 140}, {0, 100, 100, 100, 140, 140}, "1 2 3 / 4 5 gap"},
      // Tile 1 just short of half a cell to the right stays; tile 5 past half a cell moves on.
      {{0, RealText("119.8"), 140, 180, 100, RealText("160.2")}, {0, 100, 100, 100, 140, 140}, "1 2 3 / 4 gap 5"},
      // Tiles 2 and 5 overlapping in the middle of the lower row; the upper middle is left empty.
      {{0, 100, 141, 180, 100, 139}, {0, 100, 125, 100, 140, 140}, "1 gap 3 / 4 2 and 5 gap"},
  };
  for (const Case& c : cases) {
    {
      StateGuard guard;
      for (int n = 1; n <= TileCount; ++n) {
        Tiles[n].X = c.x[n];
        Tiles[n].Y = c.y[n];
      }
    }
    EXPECT_EQ(FieldLayoutText(), c.layout);
  }
}

}  // namespace
}  // namespace apptest
