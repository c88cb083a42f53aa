// The tile pictures as start-up draws them: a red ring, a yellow inside, and the number in its cell at (14, 8).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/game_state.h"
#include "drawing/tile_images.h"
#include "platform/vcl.h"
#include "platform/win32.h"

namespace {

// The colour of window text; black on this layer.
constexpr TColor WindowTextRgb = 0x000000;

// Tile n's picture as start-up draws it.
void DrawTile(TBitmap& b, int n) { DrawTileImage(b, n, RECT{0, 0, TileSize - 1, TileSize - 1}); }

class TileImageTest : public ::testing::TestWithParam<int> {};

TEST_P(TileImageTest, RedRingYellowInsideDigitInWindowText) {
  TBitmap b;
  DrawTile(b, GetParam());
  for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {39, 0}, {0, 39}, {39, 39}, {20, 0}, {39, 20}})
    EXPECT_EQ(b.Canvas->Pixel(x, y), clRed) << x << "," << y;
  EXPECT_EQ(b.Canvas->Pixel(1, 1), clYellow);
  EXPECT_EQ(b.Canvas->Pixel(38, 38), clYellow);
  const int cellW = b.Canvas->TextWidth(std::to_string(GetParam()));
  const int cellH = b.Canvas->TextHeight(std::to_string(GetParam()));
  int digitPixels = 0, red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const TColor c = b.Canvas->Pixel(x, y);
      const bool ring = x == 0 || y == 0 || x == 39 || y == 39;
      red += c == clRed;
      if (ring) {
        EXPECT_EQ(c, clRed) << x << "," << y;
      } else if (c != clYellow) {
        // Only the digit differs from the yellow interior, in the window-text colour, inside its cell.
        EXPECT_EQ(c, WindowTextRgb) << x << "," << y;
        EXPECT_GE(x, 14);
        EXPECT_LT(x, 14 + cellW);
        EXPECT_GE(y, 8);
        EXPECT_LT(y, 8 + cellH);
        ++digitPixels;
      }
    }
  EXPECT_EQ(red, 156);
  EXPECT_GE(digitPixels, 25) << "the digit should be a legible, bold glyph";
}

INSTANTIATE_TEST_SUITE_P(Digits, TileImageTest, ::testing::Range(1, TileCount + 1));

// With a brush other than the interior's, the digit's cell shows: it starts exactly at (14, 8).
TEST(TileImageCellTest, DigitCellStartsAtFourteenEight) {
  TBitmap b;
  DrawTile(b, 1);
  b.Canvas->Brush->Color = clSkyBlue;
  DrawTileNumber(*b.Canvas, 1);
  const int cellW = b.Canvas->TextWidth("1");
  const int cellH = b.Canvas->TextHeight("1");
  EXPECT_EQ(b.Canvas->Pixel(14, 8) == clSkyBlue || b.Canvas->Pixel(14, 8) == WindowTextRgb, true);
  EXPECT_EQ(b.Canvas->Pixel(13, 8), clYellow);
  EXPECT_EQ(b.Canvas->Pixel(14, 7), clYellow);
  for (int y = 1; y < 39; ++y)
    for (int x = 1; x < 39; ++x) {
      const bool inCell = x >= 14 && x < 14 + cellW && y >= 8 && y < 8 + cellH;
      const TColor c = b.Canvas->Pixel(x, y);
      if (inCell) {
        EXPECT_TRUE(c == clSkyBlue || c == WindowTextRgb) << x << "," << y;
      } else {
        EXPECT_EQ(c, clYellow) << x << "," << y;
      }
    }
}

}  // namespace
