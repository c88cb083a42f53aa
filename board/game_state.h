// The toy's shared game state: tiles, dealt board, playing field, and the random tile velocities.
#pragma once

#include <cstdint>

#include "extended/real.h"

class TBitmap;  // a tile's picture; only the drawing looks inside

constexpr int TileSize = 40;       // edge of a tile and of a board cell, pixels
constexpr int PanelWidth = 95;     // width of the control panel; the frame image starts at client x = 95
constexpr int StepsPerFrame = 40;  // motion steps between two redraws and goal tests
constexpr int TileCount = 5;       // tiles numbered 1..TileCount

// Positions and velocities are 80-bit extended reals (Real); the motion and the goal test rely on that
// precision. Tests also build tiles of the other extended type, to compare the two.
template <class R>
struct TTileOf {
  R X;             // left edge, frame pixels
  R Y;             // top edge, frame pixels
  TBitmap* Image;  // 40 x 40 picture of the tile's number
  R VX;            // pixels per step, positive to the right
  R VY;            // pixels per step, positive downwards
};
using TTile = TTileOf<Real>;

// Left, Top, Right, Bottom; fills cover Left..Right-1 and Top..Bottom-1.
struct TRect {
  std::int32_t Left, Top, Right, Bottom;
};

constexpr int BoardRows = 2;
constexpr int BoardCols = 3;
using TBoard = std::uint8_t[BoardRows][BoardCols];  // [row-1][col-1]; 0 is the gap

// The playing field from start-up on: one pixel wider and taller than the 3 x 2 block of cells.
constexpr TRect PlayingField = {100, 100, 100 + BoardCols * TileSize + 1, 100 + BoardRows * TileSize + 1};

extern TTile Tiles[TileCount + 1];  // indexed 1..TileCount by tile number; [0] is unused
extern TBoard Board;
extern TRect FieldRect;

// Gives every tile a new velocity: each component (0.5 - r) / divisor, r uniform in [0, 1), in the order
// VX1, VY1, VX2, ... VY5. divisor > 0.
void RandomizeVelocities(Real divisor);
