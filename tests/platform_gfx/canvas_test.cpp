// The image classes: sizes and format, canvas defaults, fills and lines through the canvas, empty images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/vcl.h"
#include "platform/win32.h"

namespace {

// The colour of window text; black on this layer.
constexpr TColor WindowTextRgb = 0x000000;

// Pixels come row by row from the top, left to right, Width times Height of them. With either size
// at 0 the result is empty, and a loop over it checks nothing.
std::vector<TColor> AllPixels(const TBitmap& b) {
  std::vector<TColor> out;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) out.push_back(b.Canvas->Pixel(x, y));
  return out;
}

TEST(BitmapTest, NewBitmapHasNoPixelsAndCanvasDefaults) {
  TBitmap b;
  EXPECT_EQ(b.Width(), 0);
  EXPECT_EQ(b.Height(), 0);
  EXPECT_EQ(b.Canvas->Brush->Color, clWhite);
  EXPECT_EQ(b.Canvas->Pen->Color, clBlack);
  EXPECT_EQ(b.Canvas->Font->Name, "MS Sans Serif");
  EXPECT_EQ(b.Canvas->Font->Size, 8);
  EXPECT_EQ(b.Canvas->Font->Style, 0u);
  EXPECT_EQ(b.Canvas->Font->Color, clWindowText);
  // With no pixels at all, reading one gives black instead of failing.
  EXPECT_EQ(b.Canvas->Pixel(0, 0), clBlack);
}

TEST(BitmapTest, PixelFormatIsKeptAcrossSizeChanges) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  // One bitmap goes through all the sizes in turn, so a format lost at 355 x 0 or 0 x 0 would show
  // there or in a later round.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{40, 40}, {355, 350}, {355, 0}, {0, 0}, {1, 1}}) {
    b.SetWidth(w);
    b.SetHeight(h);
    EXPECT_EQ(b.Width(), w);
    EXPECT_EQ(b.Height(), h);
    EXPECT_EQ(b.PixelFormat(), pf24bit) << w << " x " << h;
  }
}

TEST(BitmapTest, PixelsHoldTwentyFourBitColours) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(3);
  b.SetHeight(2);
  b.Canvas->Brush->Color = clSkyBlue;
  b.Canvas->FillRect(RECT{0, 0, 3, 2});
  for (TColor c : AllPixels(b)) EXPECT_EQ(c, clSkyBlue);
  // A system colour is looked up when used.
  b.Canvas->Brush->Color = clWindowText;
  // Right and bottom are excluded, so this repaints the single pixel (0, 0).
  b.Canvas->FillRect(RECT{0, 0, 1, 1});
  // The pixel holds the colour that clWindowText stands for, so the comparison is with the RGB
  // value and not with the system constant.
  EXPECT_EQ(b.Canvas->Pixel(0, 0), WindowTextRgb);
  // One step left and right of a three-pixel row. Its neighbours are sky blue by now, so a read
  // that slipped onto one of them would not give black.
  EXPECT_EQ(b.Canvas->Pixel(-1, 0), clBlack);
  EXPECT_EQ(b.Canvas->Pixel(3, 0), clBlack);
}

TEST(BitmapTest, CanvasFillRectIsClippedAndExcludesRightAndBottom) {
  TBitmap b;
  b.SetWidth(6);
  b.SetHeight(5);
  b.Canvas->Brush->Color = clBlack;
  b.Canvas->FillRect(RECT{0, 0, 6, 5});
  b.Canvas->Brush->Color = clYellow;
  // Clipped to the 6 x 5 image this leaves columns 0 and 1 of rows 2 to 4, six yellow pixels.
  b.Canvas->FillRect(RECT{-3, 2, 2, 99});
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(b.Canvas->Pixel(x, y), (x < 2 && y >= 2) ? clYellow : clBlack) << x << "," << y;
}

TEST(BitmapTest, LineToMovesThePenAndMoveToDrawsNothing) {
  TBitmap b;
  b.SetWidth(5);
  b.SetHeight(5);
  b.Canvas->Brush->Color = clWhite;
  b.Canvas->FillRect(RECT{0, 0, 5, 5});
  b.Canvas->Pen->Color = clRed;
  b.Canvas->MoveTo(1, 1);
  for (TColor c : AllPixels(b)) EXPECT_EQ(c, clWhite);
  b.Canvas->LineTo(4, 1);
  b.Canvas->LineTo(4, 4);  // continues from (4, 1)
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) {
      // The first line paints x 1 to 3 and leaves out its end (4, 1), which the second line then
      // paints as its start. The last end, (4, 4), stays white.
      const bool onLine = (y == 1 && x >= 1 && x <= 3) || (x == 4 && y >= 1 && y <= 3);
      EXPECT_EQ(b.Canvas->Pixel(x, y), onLine ? clRed : clWhite) << x << "," << y;
    }
}

// Four lines around a square, each stopping one short of its end, cover the 156 ring pixels once each and
// nothing else: a missing or extra corner shows in the count.
TEST(BitmapTest, TileRingIsDrawnExactlyByFourLines) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(40);
  b.SetHeight(40);
  b.Canvas->Brush->Color = clYellow;
  b.Canvas->FillRect(RECT{0, 0, 40, 40});
  b.Canvas->Pen->Color = clRed;
  // Each side paints 39 pixels: the top one covers x 0 to 38, and the corner (39, 0) comes from
  // the right side. The closing line can stop before (0, 0) because the first line painted it.
  // That makes 4 * 39 = 156, the same as 40 * 40 - 38 * 38.
  b.Canvas->MoveTo(0, 0);
  b.Canvas->LineTo(39, 0);
  b.Canvas->LineTo(39, 39);
  b.Canvas->LineTo(0, 39);
  b.Canvas->LineTo(0, 0);
  int red = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      const bool ring = x == 0 || y == 0 || x == 39 || y == 39;
      EXPECT_EQ(b.Canvas->Pixel(x, y), ring ? clRed : clYellow) << x << "," << y;
      red += b.Canvas->Pixel(x, y) == clRed;
    }
  EXPECT_EQ(red, 156);
}

TEST(BitmapTest, EmptyBitmapDrawsNothing) {
  // The two sizes are independent: a bitmap of 40 x 0 has no pixels but still reports a width of
  // 40.
  for (auto [w, h] : std::vector<std::pair<int, int>>{{0, 0}, {40, 0}, {0, 40}}) {
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetWidth(w);
    b.SetHeight(h);
    b.Canvas->FillRect(RECT{0, 0, 50, 50});
    b.Canvas->MoveTo(0, 0);
    b.Canvas->LineTo(30, 30);
    b.Canvas->TextOut(0, 0, "12345");
    EXPECT_EQ(b.Canvas->Pixel(0, 0), clBlack);
    EXPECT_EQ(b.Width(), w);
    EXPECT_EQ(b.Height(), h);
  }
}

TEST(BitmapTest, RegainedSizeCanBePaintedAgain) {
  TBitmap b;
  b.SetWidth(10);
  b.SetHeight(10);
  b.SetHeight(0);  // a minimised window's frame
  b.Canvas->Brush->Color = clRed;
  // Painting at height 0 must be harmless, and none of this red may show once the height is back
  // and the image is filled again.
  b.Canvas->FillRect(RECT{0, 0, 10, 10});
  b.SetHeight(8);
  b.Canvas->Brush->Color = clSkyBlue;
  b.Canvas->FillRect(RECT{0, 0, 10, 8});
  for (TColor c : AllPixels(b)) EXPECT_EQ(c, clSkyBlue);
  // The count, 10 * 8, proves that the loop above had pixels to check.
  EXPECT_EQ(AllPixels(b).size(), 80u);
}

}  // namespace
