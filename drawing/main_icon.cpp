// The program's icon, drawn in one place for the window and for the desktop's icon files.
#include "drawing/main_icon.h"

#include <algorithm>

namespace {

constexpr std::uint32_t Black = 0x000000, Yellow = 0x00FFFF, Red = 0x0000FF;
// The layout in sixteenths of the icon: a 3 x 2 board whose tiles are 4 wide with 1 between, from (1, 3).
constexpr int Grid = 16, TileSpan = 4, CellSpan = 5, BoardLeft = 1, BoardTop = 3;
// From this size on a tile is large enough to carry the board's red ring.
constexpr int RingedFromSize = 24;

void Fill(std::vector<std::uint32_t>& px, int size, int left, int top, int right, int bottom, std::uint32_t c) {
  left = std::max(left, 0);
  right = std::min(right, size);
  if (right <= left) return;
  for (int y = std::max(top, 0); y < std::min(bottom, size); ++y) {
    std::fill(px.begin() + y * size + left, px.begin() + y * size + right, c);
  }
}

}  // namespace

std::vector<std::uint32_t> MainIconPixels(int size) {
  size = std::max(size, 0);
  std::vector<std::uint32_t> px(static_cast<std::size_t>(size) * size, Black);
  const int ring = size >= RingedFromSize ? std::max(1, size / 32) : 0;
  for (int tile = 0; tile < 5; ++tile) {  // cells 1..5 of the board; cell 6 stays the gap
    const int left = (BoardLeft + (tile % 3) * CellSpan) * size / Grid;
    const int top = (BoardTop + (tile / 3) * CellSpan) * size / Grid;
    const int right = (BoardLeft + (tile % 3) * CellSpan + TileSpan) * size / Grid;
    const int bottom = (BoardTop + (tile / 3) * CellSpan + TileSpan) * size / Grid;
    Fill(px, size, left, top, right, bottom, ring > 0 ? Red : Yellow);
    if (ring > 0) Fill(px, size, left + ring, top + ring, right - ring, bottom - ring, Yellow);
  }
  return px;
}
