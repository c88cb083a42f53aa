// Dealing: uniform placement on empty cells, the parity test by sorting with exchanges, then placement.
#include "board/shuffle.h"

#include "board/random.h"

TBoard WorkBoard;
std::uint8_t GapRow;
std::uint8_t GapCol;

namespace {

void DealLayout() {
  for (auto& row : Board)
    for (auto& cell : row) cell = 0;
  for (std::uint8_t n = 1; n <= TileCount; ++n) {
    for (;;) {
      const std::uint32_t row = 1 + RandomInt(BoardRows);  // the row is always drawn before the column
      const std::uint32_t col = 1 + RandomInt(BoardCols);
      if (Board[row - 1][col - 1] == 0) {
        Board[row - 1][col - 1] = n;
        break;
      }
    }
  }
}

void PlaceTiles() {
  for (int row = 1; row <= BoardRows; ++row)
    for (int col = 1; col <= BoardCols; ++col) {
      const int n = Board[row - 1][col - 1];
      if (n == 0) continue;
      Tiles[n].X = FieldRect.Left + (col - 1) * TileSize;
      Tiles[n].Y = FieldRect.Top + (row - 1) * TileSize;
    }
}

}  // namespace

void NewGame() {
  SeedRandomFromClock();
  do {
    DealLayout();
  } while (!IsSolvable());
  PlaceTiles();
}

std::int32_t FindTile(std::uint8_t value) {
  // Within a row the first matching column counts; a match in a later row replaces an earlier one.
  std::int32_t found = 0;
  for (int row = 1; row <= BoardRows; ++row)
    for (int col = 1; col <= BoardCols; ++col)
      if (WorkBoard[row - 1][col - 1] == value) {
        found = row * 256 + col;
        break;
      }
  return found;
}

bool IsSolvable() {
  for (int row = 1; row <= BoardRows; ++row)
    for (int col = 1; col <= BoardCols; ++col) {
      WorkBoard[row - 1][col - 1] = Board[row - 1][col - 1];
      if (Board[row - 1][col - 1] == 0) {
        GapRow = static_cast<std::uint8_t>(row);
        GapCol = static_cast<std::uint8_t>(col);
      }
    }

  std::uint8_t parity = 1;
  for (const std::int32_t cell : GapParityCells)
    if ((GapRow - 1) * BoardCols + GapCol == cell) parity ^= 1;

  // One exchange puts the gap into its goal cell (2, 3); it is already counted in GapParityCells.
  WorkBoard[GapRow - 1][GapCol - 1] = WorkBoard[BoardRows - 1][BoardCols - 1];
  WorkBoard[BoardRows - 1][BoardCols - 1] = 0;

  // Sort tiles 1..5 home by exchanges; each exchange flips the permutation's parity.
  for (int row = 1; row <= BoardRows; ++row)
    for (int col = 1; col <= BoardCols; ++col) {
      const std::uint8_t v = WorkBoard[row - 1][col - 1];
      const auto t = static_cast<std::uint8_t>((row - 1) * BoardCols + col);
      if (v == t || v == 0) continue;
      const std::int32_t p = FindTile(t);
      WorkBoard[p / 256 - 1][p % 256 - 1] = v;
      WorkBoard[row - 1][col - 1] = t;
      parity ^= 1;
    }
  return parity == 1;
}
