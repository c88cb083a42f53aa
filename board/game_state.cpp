// Definitions of the shared game state and the one operation on it, RandomizeVelocities.
#include "board/game_state.h"

#include "board/random.h"

TTile Tiles[TileCount + 1];
TBoard Board;
TRect FieldRect;

void RandomizeVelocities(Real divisor) {
  for (int n = 1; n <= TileCount; ++n) {
    // Two separate statements keep the draw order VX before VY for each tile.
    Tiles[n].VX = (Real(0.5) - RandomReal()) / divisor;
    Tiles[n].VY = (Real(0.5) - RandomReal()) / divisor;
  }
}
