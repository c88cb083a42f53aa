// The program's icon: one drawing at every size, and the icon resource the window is given.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>

#include "drawing/main_icon.h"
#include "platform/core/resources.h"
#include "platform/win32.h"

using core::Surface;

namespace {

// Red sits in the lowest byte, as in a COLORREF, so yellow is 0x00FFFF.
constexpr std::uint32_t Black = 0x000000, Yellow = 0x00FFFF, Red = 0x0000FF;

// Pixels lie row by row from the top. Nothing checks the range here, so the tests assert the
// vector's size first.
std::uint32_t At(const std::vector<std::uint32_t>& px, int size, int x, int y) {
  return px[static_cast<std::size_t>(y) * size + x];
}

// The middle of cell 1..6 of the 3 x 2 board: sixteenths (3, 5) + 5 per column and row.
int CellMiddle(int sixteenths, int size) { return sixteenths * size / 16; }

TEST(MainIcon, At16IsFiveYellowTilesAndAGapOnBlack) {
  const std::vector<std::uint32_t> px = MainIconPixels(16);
  ASSERT_EQ(px.size(), 256u);
  // Comparing the whole set of colours also proves that no red ring is drawn at this size.
  EXPECT_EQ(std::set<std::uint32_t>(px.begin(), px.end()), (std::set<std::uint32_t>{Black, Yellow}));
  // Tiles of 4 x 4 from (1, 3), one pixel apart; the rows around them stay black.
  for (int cell = 0; cell < 6; ++cell) {
    // Index 4, the fifth cell, gives left 1 + 1 * 5 = 6 and top 3 + 1 * 5 = 8.
    const int left = 1 + (cell % 3) * 5, top = 3 + (cell / 3) * 5;
    const std::uint32_t inside = cell < 5 ? Yellow : Black;
    for (int y = top; y < top + 4; ++y) {
      for (int x = left; x < left + 4; ++x) EXPECT_EQ(At(px, 16, x, y), inside) << "cell " << cell + 1;
    }
    EXPECT_EQ(At(px, 16, left + 4, top), Black) << "right of cell " << cell + 1;
  }
  for (int x = 0; x < 16; ++x) EXPECT_EQ(At(px, 16, x, 2), Black);
}

TEST(MainIcon, LargerSizesScaleTheLayoutAndRingTheTiles) {
  for (int size : {24, 32, 48, 64, 128, 256}) {
    const std::vector<std::uint32_t> px = MainIconPixels(size);
    ASSERT_EQ(px.size(), static_cast<std::size_t>(size) * size) << size;
    EXPECT_EQ(At(px, size, 0, 0), Black) << size;
    for (int cell = 0; cell < 6; ++cell) {
      const int x = CellMiddle(3 + (cell % 3) * 5, size), y = CellMiddle(5 + (cell / 3) * 5, size);
      EXPECT_EQ(At(px, size, x, y), cell < 5 ? Yellow : Black) << size << " cell " << cell + 1;
      // The 16-pixel corner is multiplied before the division, which rounds down: at size 24 the
      // first tile starts at (24 / 16, 72 / 16) = (1, 4). Dividing first would lose the fraction
      // of 24 / 16 and misplace the later cells.
      const int left = (1 + (cell % 3) * 5) * size / 16, top = (3 + (cell / 3) * 5) * size / 16;
      EXPECT_EQ(At(px, size, left, top), cell < 5 ? Red : Black) << size << " corner of cell " << cell + 1;
    }
  }
  EXPECT_TRUE(MainIconPixels(0).empty());
}

TEST(MainIcon, IsTheProgramsIconResourceInEveryWindowSize) {
  HICON icon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
  ASSERT_NE(icon, nullptr);
  // This has to stop the test, because front() on an empty list is undefined.
  ASSERT_FALSE(icon->images.empty());
  EXPECT_EQ(icon->images.front().width, 16);
  // Each image is compared with a drawing made for its own width, so a scaled copy of another size
  // would fail.
  for (const Surface& image : icon->images) EXPECT_EQ(image.px, MainIconPixels(image.width)) << image.width;
}

}  // namespace
