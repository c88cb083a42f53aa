// The field's description for assistive technology, from the tiles' positions.
#include "app/field_description.h"

#include <algorithm>

#include "board/game_state.h"
#include "board/goal.h"
#include "motion/run_control.h"
#include "platform/accessible.h"

namespace {

constexpr const char* FieldName = "Field";

// The cell a tile lies on: its column and row rounded as the goal test rounds them, kept on the board.
int CellOf(const TTile& tile) {
  const int col = std::clamp<int>(RoundCoord((tile.X - Real(FieldRect.Left)) / Real(TileSize)), 0, BoardCols - 1);
  const int row = std::clamp<int>(RoundCoord((tile.Y - Real(FieldRect.Top)) / Real(TileSize)), 0, BoardRows - 1);
  return row * BoardCols + col;
}

// The field's place in the client area: the frame image starts PanelWidth pixels to the right.
RECT FieldArea() {
  return RECT{FieldRect.Left + PanelWidth, FieldRect.Top, FieldRect.Right + PanelWidth, FieldRect.Bottom};
}

}  // namespace

std::string FieldLayoutText() {
  std::string cells[BoardRows * BoardCols];
  {
    StateGuard guard;
    for (int n = 1; n <= TileCount; ++n) {
      std::string& cell = cells[CellOf(Tiles[n])];
      cell += (cell.empty() ? "" : " and ") + std::to_string(n);
    }
  }
  std::string text;
  for (int i = 0; i < BoardRows * BoardCols; ++i) {
    if (i > 0) text += i % BoardCols == 0 ? " / " : " ";
    text += cells[i].empty() ? "gap" : cells[i];
  }
  return text;
}

void DescribeField(HWND window) {
  const RECT area = FieldArea();
  SetAccessibleImage(window, &area, FieldName, FieldLayoutText().c_str());
}

void DescribeMovingField(HWND window) {
  const RECT area = FieldArea();
  SetAccessibleImage(window, &area, FieldName, "the tiles are moving");
}
