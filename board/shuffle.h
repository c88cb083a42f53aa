// Dealing a new puzzle: a random layout accepted only when the parity rule says it can be slid home.
#pragma once

#include <cstdint>

#include "board/game_state.h"

// Scratch state of the solvability test; between calls it holds the last test's values.
extern TBoard WorkBoard;       // copy of Board on which the gap is moved and the tiles are sorted
extern std::uint8_t GapRow;    // 1 or 2, noted while copying
extern std::uint8_t GapCol;    // 1 to 3, noted while copying
// Gap cells (numbered 1..6 in reading order) whose parity bit starts at 0: an odd distance to cell 6
// plus the one exchange that moves the gap there.
constexpr std::int32_t GapParityCells[2] = {2, 4};

// Re-seeds the generator from the clock, deals until a layout is solvable, and puts every tile on its cell.
// Velocities and pictures are left as they are.
void NewGame();

// True when the layout in Board can be slid into 1 2 3 / 4 5 gap. Overwrites WorkBoard, GapRow, GapCol.
bool IsSolvable();

// Cell of WorkBoard holding value, as row * 256 + col (both 1-based), or 0 when none holds it.
std::int32_t FindTile(std::uint8_t value);
