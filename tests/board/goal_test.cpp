// GoalReached: the half-cell catchment of each goal cell, its edges, and tiles outside the grid.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "tests/real_values.h"
#include "board/game_state.h"
#include "board/goal.h"

namespace {

// Checks GoalReached by displacing tiles from a solved board and comparing the answer with a
// table. For each case PlaceAtGoal writes the solved positions into the shared Tiles, the offsets
// in Moved are added on top, and GoalReached is asked once. Both the placement and the check
// depend on the global FieldRect, so a test sets that before it places tiles.
struct TOffset {
  int Tile;
  Real DX, DY;  // offset from the tile's goal corner
};

struct TCase {
  const char* Name;
  std::vector<TOffset> Moved;  // every other tile sits exactly on its goal cell
  bool Expected;
};

// Offsets from the field's corner (100, 100); cells are 40 apart.
void PlaceAtGoal() {
  // Tile numbers start at 1, hence n - 1: tile 4 gives column 0, row 1, so it lands 40 below the
  // corner.
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = FieldRect.Left + ((n - 1) % 3) * 40.0;
    Tiles[n].Y = FieldRect.Top + ((n - 1) / 3) * 40.0;
  }
}

}  // namespace

TEST(GoalReached, Catchments) {
  const Real Inf = RealInfinity();
  const Real NaN = RealQuietNaN();
  // The expected values fit row * 3 + column + 1 == tile, with each offset divided by 40 and
  // rounded as RoundCoord does. Tile 4 at (100, 0) has column 2.5, which rounds to 3, and row 0,
  // giving 4, so it counts as home; at (140, 0) the column becomes 4 and the sum 5.
  const TCase cases[] = {
      {"all tiles on their cells", {}, true},
      {"tile 1 at offset (19.9, 0)", {{1, RealText("19.9"), 0}}, true},
      {"tile 1 at offset (20, 0) is in cell 2", {{1, 20, 0}}, false},
      {"tile 1 at (-5, -5), outside the corner", {{1, -5, -5}}, true},
      {"tile 1 almost a whole cell short", {{1, -RealText("39.9"), -RealText("39.9")}}, true},
      {"tile 1 a whole cell short", {{1, -40, 0}}, false},
      {"tile 3 against the right wall at offset (81, 0)", {{3, 1, 0}}, true},
      {"tile 5 at offset (59.9, 41)", {{5, RealText("19.9"), 1}}, true},
      {"tile 5 at offset (60, 41) is in cell 6", {{5, 20, 1}}, false},
      {"tile 4 half a cell short along y", {{4, 0, -20}}, true},
      {"tile 4 beyond half a cell short along y", {{4, 0, -RealText("20.1")}}, false},
      {"tile 1 misplaced, the rest on their cells", {{1, 40, 0}}, false},
      {"every tile misplaced", {{1, 40, 0}, {2, 40, 0}, {3, 0, 40}, {4, 40, 0}, {5, 40, 0}}, false},
      {"tiles 1 and 2 swapped", {{1, 40, 0}, {2, -40, 0}}, false},
      {"tile 4 at column 3, row 0 combines to 4", {{4, 100, -40}}, true},
      {"tile 4 at offset (139.9, -39.9)", {{4, RealText("139.9"), -RealText("79.9")}}, true},
      {"tile 4 at offset (139.9, 19.9)", {{4, RealText("139.9"), -RealText("20.1")}}, true},
      {"tile 4 at offset (140, 0) is column 4", {{4, 140, -40}}, false},
      {"tile 4 at offset (100, 20) is row 1", {{4, 100, -20}}, false},
      {"tile 2 infinitely far right", {{2, Inf, 0}}, false},
      {"tile 5 infinitely far up", {{5, 0, -Inf}}, false},
      {"tile 3 at NaN", {{3, NaN, NaN}}, false},
  };
  FieldRect = PlayingField;
  for (const TCase& c : cases) {
    // Offsets are added to the current position, so each case must start from fresh ones; plain
    // assignment also clears an infinity or NaN left by an earlier case.
    PlaceAtGoal();
    for (const TOffset& m : c.Moved) {
      Tiles[m.Tile].X += m.DX;
      Tiles[m.Tile].Y += m.DY;
    }
    EXPECT_EQ(GoalReached(), c.Expected) << c.Name;
  }
}

TEST(GoalReached, FollowsTheFieldsCorner) {
  FieldRect = {0, 0, 121, 81};
  PlaceAtGoal();
  EXPECT_TRUE(GoalReached());
  FieldRect = PlayingField;
  EXPECT_FALSE(GoalReached());  // the same positions are now 100 pixels short of every cell
}
