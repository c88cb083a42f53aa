// StepMotion: worked scenes, each checked exactly after a given number of steps.
#include <gtest/gtest.h>

#include <vector>

#include "tests/real_values.h"
#include "board/game_state.h"
#include "motion/step_motion.h"

namespace {

// Sets up tiles by hand, runs StepMotion a given number of times and compares positions and
// velocities with values worked out beforehand. Tiles and FieldRect are globals that StepMotion
// works on, so each test sets the field and parks all tiles before placing its own. The
// comparisons are exact, which works because the scenes use numbers that binary floating point
// holds exactly.
struct TState {
  int Tile;
  Real X, Y, VX, VY;
};

// Steps counts from Start, not from the case before: "step 2" scenes begin again and run two
// steps. Only tiles listed in Expected are compared.
struct TCase {
  const char* Name;
  std::vector<TState> Start;  // tiles not listed are parked far outside, at rest
  int Steps;
  std::vector<TState> Expected;
};

// Far beyond the walls, 5000 apart: the walls mirror them back and forth far away from the field and
// from each other for many steps.
void ParkAllTiles() {
  // Parked tiles do not stay put: with bounds 100 and 181, tile 1 goes from x = 5000 to 362 - 5000
  // = -4638. The next step mirrors it at both walls, to 4838 and then -4476, so it comes 162
  // nearer per step. Much longer scenes would have to allow for that.
  for (int n = 1; n <= TileCount; ++n) Tiles[n] = {5000.0 * n, 5000.0 * n, nullptr, 0, 0};
}

// EXPECT_EQ lets all four values be reported after a mismatch. It also takes -0 as equal to 0,
// which matters when a wall negates a velocity of 0.
void ExpectState(const TState& s, const char* name) {
  const TTile& t = Tiles[s.Tile];
  EXPECT_EQ(t.X, s.X) << name << ", tile " << s.Tile;
  EXPECT_EQ(t.Y, s.Y) << name << ", tile " << s.Tile;
  EXPECT_EQ(t.VX, s.VX) << name << ", tile " << s.Tile;
  EXPECT_EQ(t.VY, s.VY) << name << ", tile " << s.Tile;
}

}  // namespace

// The expected values follow one order within a step: part overlapping pairs and exchange a
// velocity component, mirror at the walls, then move. In the wall push, x = 102 and 136 overlap by
// 40 - 34 = 6, so each tile shifts by 3, to 99 and 139, and they swap VX. Tile 1 is then mirrored
// from 99 to 101, its new VX 0.25 becomes -0.25, and the move ends at 100.75.
TEST(StepMotion, WorkedScenes) {
  // In the three-tile scene, pair (1,2) parts to 95 and 135, then (2,3) overlaps by 15 and parts
  // to 127.5 and 167.5. The wall takes tile 1 from 95 to 105. Another pair order would give other
  // numbers.
  const TCase cases[] = {
      {"tiles on the grid's cells only move",
       {{1, 100, 100, -0.25, 0.5}, {2, 140, 100, 0.75, -1}, {3, 180, 100, 1, 0.125},
        {4, 100, 140, -1, 1}, {5, 140, 140, 0.5, 0.25}},
       1,
       {{1, 99.75, 100.5, -0.25, 0.5}, {2, 140.75, 99, 0.75, -1}, {3, 181, 100.125, 1, 0.125},
        {4, 99, 141, -1, 1}, {5, 140.5, 140.25, 0.5, 0.25}}},
      {"equal overlaps exchange VX, not VY",
       {{1, 120, 100, 0.25, 0.125}, {2, 155, 135, -0.5, -0.0625}},
       1,
       {{1, 117, 100.125, -0.5, 0.125}, {2, 157.75, 134.9375, 0.25, -0.0625}}},
      {"equal overlaps, the higher number on the left",
       {{1, 155, 135, 0, 0}, {2, 120, 100, 0, 0}},
       1,
       {{1, 157.5, 135, 0, 0}, {2, 117.5, 100, 0, 0}}},
      {"coincident tiles: the lower number moves right",
       {{1, 140, 120, 0.25, 0}, {2, 140, 120, -0.5, 0}},
       1,
       {{1, 159.5, 120, -0.5, 0}, {2, 120.25, 120, 0.25, 0}}},
      {"coincident tiles 3 and 5",
       {{3, 140, 120, 0.25, 0}, {5, 140, 120, -0.5, 0}},
       1,
       {{3, 159.5, 120, -0.5, 0}, {5, 120.25, 120, 0.25, 0}}},
      {"same X, Y 30 apart: exchange VY and part along y",
       {{1, 140, 105, 0.125, 0.5}, {2, 140, 135, -0.125, -0.25}},
       1,
       {{1, 140.125, 99.75, 0.125, -0.25}, {2, 139.875, 140.5, -0.125, 0.5}}},
      {"a pair moving apart still exchanges (step 1)",
       {{1, 120, 100, -1, 0}, {2, 158, 100, 1, 0}},
       1,
       {{1, 120, 100, 1, 0}, {2, 158, 100, -1, 0}}},
      {"a pair moving apart still exchanges (step 2)",
       {{1, 120, 100, -1, 0}, {2, 158, 100, 1, 0}},
       2,
       {{1, 118, 100, -1, 0}, {2, 160, 100, 1, 0}}},
      {"a pair moving apart is apart from step 3",
       {{1, 120, 100, -1, 0}, {2, 158, 100, 1, 0}},
       3,
       {{1, 117, 100, -1, 0}, {2, 161, 100, 1, 0}}},
      {"pairs in order: (2,3) pushes tile 2 back into the overlap (1,2) just resolved",
       {{1, 100, 120, 0, 0}, {2, 130, 120, 0, 0}, {3, 160, 120, 0, 0}},
       1,
       {{1, 105, 120, 0, 0}, {2, 127.5, 120, 0, 0}, {3, 167.5, 120, 0, 0}}},
      {"a push through the wall is mirrored in the same step",
       {{1, 102, 120, 0.5, 0}, {2, 136, 120, 0.25, 0}},
       1,
       {{1, 100.75, 120, -0.25, 0}, {2, 139.5, 120, 0.5, 0}}},
      {"a tile on a bound is not reflected",
       {{1, 100, 141, -1, 1}},
       1,
       {{1, 99, 142, -1, 1}}},
      {"a tile on the far bounds is not reflected",
       {{1, 181, 100, 1, -1}},
       1,
       {{1, 182, 99, 1, -1}}},
      {"overshoot ends outside the field",
       {{1, 100.25, 120, -1, 0}},
       1,
       {{1, 99.25, 120, -1, 0}}},
      {"overshoot is mirrored back by the next step",
       {{1, 100.25, 120, -1, 0}},
       2,
       {{1, 101.75, 120, 1, 0}}},
      {"runaway along x, step 1", {{1, 150, 100, 500, 0}}, 1, {{1, 650, 100, 500, 0}}},
      {"runaway along x, step 2", {{1, 150, 100, 500, 0}}, 2, {{1, -788, 100, -500, 0}}},
      {"runaway along x, step 3", {{1, 150, 100, 500, 0}}, 3, {{1, -1126, 100, -500, 0}}},
      {"runaway along x, step 4", {{1, 150, 100, 500, 0}}, 4, {{1, -1464, 100, -500, 0}}},
      {"runaway along y, step 1", {{1, 120, 120, 0, 100}}, 1, {{1, 120, 220, 0, 100}}},
      {"runaway along y, step 2", {{1, 120, 120, 0, 100}}, 2, {{1, 120, -38, 0, -100}}},
      {"runaway along y, step 3", {{1, 120, 120, 0, 100}}, 3, {{1, 120, -56, 0, -100}}},
      {"runaway along y, step 4", {{1, 120, 120, 0, 100}}, 4, {{1, 120, -74, 0, -100}}},
  };
  // Set here because WallsFollowTheFieldRect leaves its own rectangle in the global.
  FieldRect = PlayingField;
  for (const TCase& c : cases) {
    // Clears the previous scene, whose tiles could otherwise collide with this one's.
    ParkAllTiles();
    for (const TState& s : c.Start) Tiles[s.Tile] = {s.X, s.Y, nullptr, s.VX, s.VY};
    for (int i = 0; i < c.Steps; ++i) StepMotion();
    for (const TState& s : c.Expected) ExpectState(s, c.Name);
  }
}

TEST(StepMotion, WallsFollowTheFieldRect) {
  // The far bounds are the right and bottom edges less the tile size of 40: 131 - 40 = 91 and 101
  // - 40 = 61.
  FieldRect = {10, 20, 131, 101};  // bounds 10..91 across, 20..61 down
  ParkAllTiles();
  // Half a unit outside two walls at once: x is mirrored to 20 - 9.5 = 10.5 and y to 122 - 61.5 =
  // 60.5, both velocities flip, and the move adds 0.25 and -0.25.
  Tiles[1] = {9.5, 61.5, nullptr, -0.25, 0.25};
  // The opposite corner, 82 away along x, so the two tiles never touch and only the walls act.
  Tiles[2] = {91.5, 19.5, nullptr, 0.25, -0.25};
  StepMotion();
  ExpectState({1, 10.75, 60.25, 0.25, -0.25}, "left and bottom walls");
  ExpectState({2, 90.25, 20.75, -0.25, 0.25}, "right and top walls");
}
