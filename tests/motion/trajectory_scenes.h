// Whole trajectories of the motion in either extended type: the scenes, and a run that records the tiles'
// bits at checkpoints and the first step at which the goal test succeeds.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "board/goal_of.h"
#include "extended/decimal_to_extended.h"
#include "motion/step_motion_of.h"

namespace trajectory {

struct TStartTile {
  int Tile;
  double X, Y, VX, VY;  // exact in both types
};

// Either listed tiles (the rest parked far outside, at rest) or, with a Seed, a seeded layout: the tiles on a
// shuffled grid, or scattered over the field, with velocities (0.5 - r) / divisor as RandomizeVelocities
// draws them.
struct TScene {
  const char* Name;
  std::vector<TStartTile> Tiles;
  std::uint64_t Seed = 0;
  const char* Divisor = "0,5";  // digits with an optional comma and a power of ten: "1e-4940" reads 1 e -4940
  bool Scattered = false;
};

// The worked scenes of the motion step, then fuzzed ones: slow and fast tiles, divisors that divide inexactly,
// overflowing velocities (infinities, then NaNs) and subnormal ones.
inline const std::vector<TScene>& Scenes() {
  static const std::vector<TScene> scenes = {
      {"GridLayout", {{1, 100, 100, -0.25, 0.5}, {2, 140, 100, 0.75, -1}, {3, 180, 100, 1, 0.125},
                      {4, 100, 140, -1, 1}, {5, 140, 140, 0.5, 0.25}}},
      {"EqualOverlaps", {{1, 120, 100, 0.25, 0.125}, {2, 155, 135, -0.5, -0.0625}}},
      {"CoincidentTiles", {{1, 140, 120, 0.25, 0}, {2, 140, 120, -0.5, 0}}},
      {"SameXThirtyApart", {{1, 140, 105, 0.125, 0.5}, {2, 140, 135, -0.125, -0.25}}},
      {"PairMovingApart", {{1, 120, 120, -1, 0}, {2, 158, 120, 1, 0}}},
      {"PushThroughAWall", {{1, 102, 120, 0.5, 0}, {2, 136, 120, 0.25, 0}}},
      {"Overshoot", {{1, 100.25, 120, -1, 0}, {2, 141, 141, 0, 1}}},
      {"LeavingForGood", {{1, 150, 120, 500, 0}, {2, 140, 120, 0, 100}}},
      {"SeededHalf", {}, 1, "0,5"},
      {"SeededTenth", {}, 2, "0,1"},
      {"SeededSlow", {}, 3, "2"},
      {"SeededThird", {}, 4, "0,3"},
      {"SeededFast", {}, 5, "0,001"},
      {"ScatteredHalf", {}, 6, "0,5", true},
      {"ScatteredSeventh", {}, 7, "7", true},
      {"OverflowingSpeeds", {}, 8, "1e-4940"},
      {"SubnormalSpeeds", {}, 9, "1e4940"},
  };
  return scenes;
}

// The generator's words for a seeded scene (SplitMix64, upper halves), independent of the program's.
class TWords {
 public:
  explicit TWords(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<std::uint32_t>((z ^ (z >> 31)) >> 32);
  }

 private:
  std::uint64_t state_;
};

// "d,ddd" or "d,dddeN" as an extended value of type R, rounded once.
template <class R>
R DecimalOf(const char* text) {
  std::string digits;
  std::int64_t power = 0;
  bool fraction = false;
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p == ',') fraction = true;
    else {
      digits += *p;
      if (fraction) --power;
    }
  }
  if (*p == 'e') power += std::strtoll(p + 1, nullptr, 10);
  return RealFromBits<R>(DecimalToExtended(false, digits.data(), digits.size(), power));
}

template <class R>
R Draw(TWords& words) {
  return R(words.Next()) * R(0x1p-32);
}

template <class R>
void Start(const TScene& scene, TTileOf<R>* tiles) {
  for (int n = 1; n <= TileCount; ++n) tiles[n] = {R(5000.0 * n), R(5000.0 * n), nullptr, R(0), R(0)};
  if (scene.Seed == 0) {
    for (const TStartTile& t : scene.Tiles) tiles[t.Tile] = {R(t.X), R(t.Y), nullptr, R(t.VX), R(t.VY)};
    return;
  }
  TWords words(scene.Seed);
  int cells[6] = {0, 1, 2, 3, 4, 5};
  for (int i = 5; i > 0; --i) std::swap(cells[i], cells[words.Next() % static_cast<std::uint32_t>(i + 1)]);
  for (int n = 1; n <= TileCount; ++n) {
    if (scene.Scattered) {
      tiles[n].X = R(100) + R(81) * Draw<R>(words);
      tiles[n].Y = R(100) + R(41) * Draw<R>(words);
    } else {
      tiles[n].X = R(100 + 40 * (cells[n] % 3));
      tiles[n].Y = R(100 + 40 * (cells[n] / 3));
    }
  }
  const R divisor = DecimalOf<R>(scene.Divisor);
  for (int n = 1; n <= TileCount; ++n) {
    tiles[n].VX = (R(0.5) - Draw<R>(words)) / divisor;
    tiles[n].VY = (R(0.5) - Draw<R>(words)) / divisor;
  }
}

// X, Y, VX, VY of tiles 1..5 in this order.
using TState = std::vector<soft_extended::TBits>;

struct TCheckpoint {
  std::uint64_t Steps;
  TState State;
};

struct TOutcome {
  std::uint64_t FirstGoal = 0;  // steps at the first successful goal test after a batch; 0 when none
  std::vector<TCheckpoint> Checkpoints;
};

template <class R>
TState StateOf(const TTileOf<R>* tiles) {
  TState state;
  for (int n = 1; n <= TileCount; ++n)
    for (const R v : {tiles[n].X, tiles[n].Y, tiles[n].VX, tiles[n].VY}) state.push_back(BitsOfReal(v));
  return state;
}

// Steps in batches of StepsPerFrame with the goal test after each, as the worker does, up to the last of
// checkpoints (whole batches), recording the state at each checkpoint.
template <class R>
TOutcome RunScene(const TScene& scene, const std::vector<std::uint64_t>& checkpoints) {
  TTileOf<R> tiles[TileCount + 1] = {};
  Start<R>(scene, tiles);
  TOutcome outcome;
  std::uint64_t steps = 0;
  for (const std::uint64_t until : checkpoints) {
    for (; steps < until; steps += StepsPerFrame) {
      for (int i = 0; i < StepsPerFrame; ++i) StepTilesOf<R>(tiles, PlayingField);
      if (outcome.FirstGoal == 0 && GoalReachedOf<R>(tiles, PlayingField)) outcome.FirstGoal = steps + StepsPerFrame;
    }
    outcome.Checkpoints.push_back({until, StateOf<R>(tiles)});
  }
  return outcome;
}

}  // namespace trajectory
