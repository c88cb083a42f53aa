// Block copies between device contexts: images, contexts with an origin, a clip and a lock, clipped at every
// edge; and the small GDI helpers.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/draw/dc.h"
#include "platform/vcl.h"
#include "platform/win32.h"

using core::PlatformDC;
using core::Surface;
using core::SurfaceFill;

namespace {

// Copies blocks with BitBlt between bitmaps and between contexts on a shared surface, then
// compares pixels with values worked out independently in the test. Sources are mostly painted so
// that a pixel's colour tells where it came from, while targets start in one plain colour that
// shows what was left alone. Later tests build contexts by hand around a surface and its mutex to
// check origin, clip and locking, also with a second thread. The last tests cover MulDiv rounding
// and overflow, and the screen resolution.
constexpr TColor Background = 0x202020;

// Every pixel distinct, so a misplaced one shows.
TColor Numbered(int x, int y) { return 0x010000u + static_cast<TColor>(y * 256 + x); }

void Size(TBitmap& b, int w, int h) {
  b.SetPixelFormat(pf24bit);
  b.SetWidth(w);
  b.SetHeight(h);
}

// Numbers the image through one-pixel rectangles; FillRect leaves out the right and bottom edge,
// hence the + 1. Pixel (5, 3) becomes 0x010000 + 3 * 256 + 5 = 0x010305. The numbers stay distinct
// up to a width of 256, and for the 40 x 40 images used here they end at 0x012727, clear of
// Background.
void PaintNumbered(TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      b.Canvas->Brush->Color = Numbered(x, y);
      b.Canvas->FillRect(RECT{x, y, x + 1, y + 1});
    }
}

void PaintPlain(TBitmap& b, TColor c) {
  b.Canvas->Brush->Color = c;
  b.Canvas->FillRect(RECT{0, 0, b.Width(), b.Height()});
}

struct BlitCase {
  const char* name;
  // Target corner, block size and source corner, in BitBlt's own order of arguments.
  int x, y, w, h, sx, sy;
  friend std::ostream& operator<<(std::ostream& os, const BlitCase& c) { return os << c.name; }
};

class BitBltImageTest : public ::testing::TestWithParam<BlitCase> {};

// Each destination pixel inside the copied block takes its source pixel when that lies inside the source image;
// every other pixel keeps its colour.
TEST_P(BitBltImageTest, CopiesTheClippedBlockBetweenImages) {
  const BlitCase& c = GetParam();
  TBitmap src, dst;
  Size(src, 40, 40);
  PaintNumbered(src);
  // Larger than the source in both directions, so a block can lie wholly inside or hang over one
  // chosen edge.
  Size(dst, 121, 81);
  PaintPlain(dst, Background);
  // TRUE is expected even where clipping leaves nothing to copy, as with a zero or negative size.
  EXPECT_EQ(BitBlt(dst.Canvas->Handle(), c.x, c.y, c.w, c.h, src.Canvas->Handle(), c.sx, c.sy, SRCCOPY), TRUE);
  for (int y = 0; y < 81; ++y)
    for (int x = 0; x < 121; ++x) {
      // The source position that lands on (x, y). For all_four_edges, x = 45 gives 45 + 5 - 50 =
      // 0, so the image's first column appears there. The sum is done in 64 bits because 0 -
      // INT_MIN does not fit an int.
      const long long fx = 1LL * x - c.x + c.sx, fy = 1LL * y - c.y + c.sy;
      // For int_extremes the block ends at INT_MIN + INT_MAX = -1, left of and above the target,
      // so no pixel changes although the source position is valid.
      const bool inBlock = x >= c.x && y >= c.y && 1LL * x < 1LL * c.x + c.w && 1LL * y < 1LL * c.y + c.h;
      const bool inSource = fx >= 0 && fy >= 0 && fx < 40 && fy < 40;
      const TColor expected =
          inBlock && inSource ? Numbered(static_cast<int>(fx), static_cast<int>(fy)) : Background;
      ASSERT_EQ(dst.Canvas->Pixel(x, y), expected) << x << "," << y;
    }
}

// The edge cases sit exactly on the limits: x = 121 is the first column past the target, and sx =
// 40 the first past the source. With negative_source the first 7 columns and 3 rows of the block
// have no source, so copying starts at (17, 13); source_past_right_bottom has only 10 columns and
// 5 rows left to give.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BitBltImageTest,
    ::testing::Values(BlitCase{"tile_inside", 10, 20, 40, 40, 0, 0},
                      BlitCase{"left_edge", -13, 5, 40, 40, 0, 0},
                      BlitCase{"top_edge", 5, -27, 40, 40, 0, 0},
                      BlitCase{"right_edge", 100, 5, 40, 40, 0, 0},
                      BlitCase{"bottom_edge", 5, 70, 40, 40, 0, 0},
                      BlitCase{"all_four_edges", -5, -5, 200, 200, -50, -30},
                      BlitCase{"negative_source", 10, 10, 40, 40, -7, -3},
                      BlitCase{"source_past_right_bottom", 10, 10, 40, 40, 30, 35},
                      BlitCase{"wholly_outside", 121, 0, 40, 40, 0, 0},
                      BlitCase{"source_outside", 0, 0, 40, 40, 40, 0},
                      BlitCase{"partial_block", 3, 4, 7, 9, 11, 12},
                      BlitCase{"zero_size", 3, 4, 0, 9, 0, 0},
                      BlitCase{"negative_size", 3, 4, -5, 9, 0, 0},
                      BlitCase{"int_extremes", INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MIN, INT_MIN}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitBltTest, EmptyImagesCopyNothing) {
  TBitmap empty, wideOnly, dst;
  Size(empty, 0, 0);
  // Has a width but no rows, so a check of the width alone would not find it empty.
  Size(wideOnly, 40, 0);
  Size(dst, 10, 10);
  PaintPlain(dst, Background);
  BitBlt(dst.Canvas->Handle(), 0, 0, 40, 40, empty.Canvas->Handle(), 0, 0, SRCCOPY);
  BitBlt(dst.Canvas->Handle(), 0, 0, 40, 40, wideOnly.Canvas->Handle(), 0, 0, SRCCOPY);
  // An empty target must neither be written to nor grow to fit the block, which the width check at
  // the end confirms.
  BitBlt(empty.Canvas->Handle(), 0, 0, 40, 40, dst.Canvas->Handle(), 0, 0, SRCCOPY);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(dst.Canvas->Pixel(x, y), Background);
  EXPECT_EQ(empty.Width(), 0);
}

// A context taken before the image had pixels keeps working after its size changes, both ways.
TEST(BitBltTest, HandleFollowsSizeChanges) {
  TBitmap frame, tile;
  // Taken before Size gives the image any pixels; the copies below go on using this same handle.
  HDC frameDc = frame.Canvas->Handle();
  Size(tile, 40, 40);
  PaintPlain(tile, clYellow);
  Size(frame, 355, 350);
  PaintPlain(frame, clSkyBlue);
  EXPECT_EQ(frame.Canvas->Handle(), frameDc);
  // Only 355 - 340 = 15 columns and 350 - 340 = 10 rows fit. Pixel (354, 349) is the last one
  // written, and column 339 lies just outside the block.
  BitBlt(frameDc, 340, 340, 40, 40, tile.Canvas->Handle(), 0, 0, SRCCOPY);
  EXPECT_EQ(frame.Canvas->Pixel(354, 349), clYellow);
  EXPECT_EQ(frame.Canvas->Pixel(339, 349), clSkyBlue);
  frame.SetHeight(0);
  BitBlt(frameDc, 0, 0, 40, 40, tile.Canvas->Handle(), 0, 0, SRCCOPY);  // nothing to write into
  frame.SetHeight(20);
  PaintPlain(frame, clSkyBlue);
  // From (350, 15) the 355 x 20 frame has 5 columns and 5 rows left, so (4, 4) is the last tile
  // pixel replaced and its neighbours at 5 stay yellow.
  BitBlt(tile.Canvas->Handle(), 0, 0, 40, 40, frameDc, 350, 15, SRCCOPY);
  EXPECT_EQ(tile.Canvas->Pixel(4, 4), clSkyBlue);
  EXPECT_EQ(tile.Canvas->Pixel(5, 4), clYellow);
  EXPECT_EQ(tile.Canvas->Pixel(4, 5), clYellow);
}

TEST(BitBltTest, RefusesMissingContextsAndOtherOperations) {
  TBitmap b;
  Size(b, 4, 4);
  EXPECT_EQ(BitBlt(nullptr, 0, 0, 4, 4, b.Canvas->Handle(), 0, 0, SRCCOPY), FALSE);
  EXPECT_EQ(BitBlt(b.Canvas->Handle(), 0, 0, 4, 4, nullptr, 0, 0, SRCCOPY), FALSE);
  // Both contexts are valid here, so the refusal can only be due to the raster operation.
  EXPECT_EQ(BitBlt(b.Canvas->Handle(), 0, 0, 4, 4, b.Canvas->Handle(), 0, 0, 0x00EE0086), FALSE);
}

// ---- Contexts into a shared surface, as a window's client area gives them --------------------------------

struct SharedSurface {
  Surface surface;
  std::mutex guard;
  // The context points into this object and owns nothing, so the SharedSurface must outlive it.
  // The clip is measured from the origin: Context(20, 10, 30, 20) covers columns 20 to 49 and rows
  // 10 to 29 of the surface.
  PlatformDC Context(int originX, int originY, int clipW, int clipH) {
    PlatformDC dc;
    dc.surface = &surface;
    dc.guard = &guard;
    dc.originX = originX;
    dc.originY = originY;
    dc.clipW = clipW;
    dc.clipH = clipH;
    return dc;
  }
};

// A context whose (0, 0) lies at (20, 10) of its surface and covers 30 x 20 pixels: copies land only there.
TEST(BitBltTest, ContextOriginAndClipBoundTheCopy) {
  SharedSurface client;
  client.surface.Resize(100, 50);
  SurfaceFill(client.surface, 0, 0, 100, 50, Background);
  PlatformDC dc = client.Context(20, 10, 30, 20);
  TBitmap tile;
  Size(tile, 40, 40);
  PaintNumbered(tile);
  // The tile reaches past the context on all sides, so the clip alone decides what is written.
  // Context pixel (0, 0) takes tile pixel (5, 3).
  EXPECT_EQ(BitBlt(&dc, -5, -3, 40, 40, tile.Canvas->Handle(), 0, 0, SRCCOPY), TRUE);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool inClip = x >= 20 && x < 50 && y >= 10 && y < 30;
      const TColor expected = inClip ? Numbered(x - 20 + 5, y - 10 + 3) : Background;
      ASSERT_EQ(client.surface.At(x, y), expected) << x << "," << y;
    }
  // And back out of it: only the context's own part can be read.
  TBitmap copy;
  Size(copy, 40, 40);
  PaintPlain(copy, clWhite);
  // Starting at -2 puts the context's 30 columns into columns 2 to 31 of the copy. The surface
  // does have pixels beyond the clip, but white must survive in columns 0 and 32 and in row 20.
  BitBlt(copy.Canvas->Handle(), 0, 0, 40, 40, &dc, -2, 0, SRCCOPY);
  EXPECT_EQ(copy.Canvas->Pixel(0, 0), clWhite);
  EXPECT_EQ(copy.Canvas->Pixel(2, 0), Numbered(5, 3));
  EXPECT_EQ(copy.Canvas->Pixel(31, 0), Numbered(34, 3));
  EXPECT_EQ(copy.Canvas->Pixel(32, 0), clWhite);
  EXPECT_EQ(copy.Canvas->Pixel(2, 20), clWhite);
}

// Two contexts on one surface share its lock: a copy between them takes it once (a second take would hang).
TEST(BitBltTest, CopyBetweenContextsOfOneSurfaceLocksOnce) {
  SharedSurface client;
  client.surface.Resize(60, 20);
  SurfaceFill(client.surface, 0, 0, 30, 20, clRed);
  SurfaceFill(client.surface, 30, 0, 60, 20, clYellow);
  PlatformDC left = client.Context(0, 0, 30, 20), right = client.Context(30, 0, 30, 20);
  // Lands on surface columns 35 to 44, since the right context starts at 30; column 34 is the
  // neighbour that must stay yellow.
  EXPECT_EQ(BitBlt(&right, 5, 5, 10, 10, &left, 0, 0, SRCCOPY), TRUE);
  EXPECT_EQ(client.surface.At(35, 5), clRed);
  EXPECT_EQ(client.surface.At(34, 5), clYellow);
  // Overlapping copy within one context.
  EXPECT_EQ(BitBlt(&right, 1, 0, 29, 20, &right, 0, 0, SRCCOPY), TRUE);
  // Shifting by one column in place, left to right, would smear the yellow first column over the
  // whole row. Red here shows that source pixels were read before being overwritten.
  EXPECT_EQ(client.surface.At(36, 5), clRed);
  EXPECT_EQ(client.surface.At(30, 0), clYellow);
  // Succeeds only if the copies above have released the lock.
  EXPECT_TRUE(client.guard.try_lock());
  client.guard.unlock();
}

TEST(BitBltTest, CopyBetweenTwoLockedSurfacesTakesBothLocks) {
  SharedSurface a, b;
  a.surface.Resize(10, 10);
  b.surface.Resize(10, 10);
  SurfaceFill(a.surface, 0, 0, 10, 10, clRed);
  PlatformDC da = a.Context(0, 0, 10, 10), db = b.Context(0, 0, 10, 10);
  // Copies in both directions from two threads at once: taking the locks in a fixed order cannot deadlock.
  std::thread other([&] {
    for (int i = 0; i < 2000; ++i) BitBlt(&db, 0, 0, 10, 10, &da, 0, 0, SRCCOPY);
  });
  // The final colours depend on which thread copies first, so they are not compared. If each copy
  // locked its source first, the two threads could each hold one mutex and wait for the other, and
  // the test would hang.
  for (int i = 0; i < 2000; ++i) BitBlt(&da, 0, 0, 10, 10, &db, 0, 0, SRCCOPY);
  other.join();
  EXPECT_TRUE(a.guard.try_lock());
  EXPECT_TRUE(b.guard.try_lock());
  a.guard.unlock();
  b.guard.unlock();
}

// A copy from another thread never shows half done to a reader holding the surface's lock.
TEST(BitBltTest, ReadersUnderTheLockNeverSeeAHalfCopy) {
  SharedSurface client;
  client.surface.Resize(121, 81);
  PlatformDC dc = client.Context(0, 0, 121, 81);
  TBitmap red, blue;
  Size(red, 121, 81);
  Size(blue, 121, 81);
  PaintPlain(red, clRed);
  PaintPlain(blue, clSkyBlue);
  // Gives the reader a surface of one colour even if it runs before the writer's first copy.
  BitBlt(&dc, 0, 0, 121, 81, red.Canvas->Handle(), 0, 0, SRCCOPY);
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    // The count bounds the loop by itself; stop only ends it sooner, once the reader has finished.
    for (int i = 0; i < 4000 && !stop; ++i)
      BitBlt(&dc, 0, 0, 121, 81, (i % 2 ? blue : red).Canvas->Handle(), 0, 0, SRCCOPY);
  });
  int mixed = 0;
  for (int i = 0; i < 300; ++i) {
    // Held from the first pixel to the last, since a copy let in between them would count as mixed
    // even if it were whole.
    std::lock_guard lock(client.guard);
    const std::uint32_t first = client.surface.At(0, 0);
    for (std::uint32_t p : client.surface.px) mixed += p != first;
  }
  stop = true;
  // The writer uses the surface, its mutex and both bitmaps, so it must end before they go out of
  // scope.
  writer.join();
  EXPECT_EQ(mixed, 0);
}

// ---- GDI helpers --------------------------------------------------------------------------------

struct MulDivCase {
  int number, numerator, denominator, expected;
  friend std::ostream& operator<<(std::ostream& os, const MulDivCase& c) {
    return os << "MulDiv(" << c.number << ", " << c.numerator << ", " << c.denominator << ")";
  }
};

class MulDivTest : public ::testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalfAwayFromZero) {
  const MulDivCase& c = GetParam();
  EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
      << c.number << " * " << c.numerator << " / " << c.denominator;
}

// 14 * 96 / 72 = 18.67 gives 19, and 1 / 2 gives 1 while -1 / 2 gives -1. A zero denominator or a
// result beyond int gives -1, as for INT_MAX * 2 or INT_MIN * -1, so -1 can be an error or a true
// result. The product itself may exceed 32 bits: 65536 * 65536 / 65536 must still come out as
// 65536.
INSTANTIATE_TEST_SUITE_P(
    Table, MulDivTest,
    ::testing::Values(MulDivCase{14, 96, 72, 19}, MulDivCase{8, 96, 72, 11}, MulDivCase{-14, 96, 72, -19},
                      MulDivCase{12, 96, 72, 16}, MulDivCase{1, 1, 2, 1}, MulDivCase{-1, 1, 2, -1},
                      MulDivCase{1, -1, 2, -1}, MulDivCase{1, 1, -2, -1}, MulDivCase{-1, -1, 2, 1},
                      MulDivCase{3, 1, 2, 2}, MulDivCase{1, 1, 3, 0}, MulDivCase{2, 1, 3, 1},
                      MulDivCase{10, 10, -3, -33},
                      MulDivCase{5, 1, 0, -1}, MulDivCase{0, 0, 0, -1}, MulDivCase{0, 5, 7, 0},
                      MulDivCase{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, MulDivCase{INT_MIN, 1, 1, INT_MIN},
                      MulDivCase{INT_MAX, 2, 1, -1}, MulDivCase{INT_MIN, -1, 1, -1},
                      MulDivCase{65536, 65536, 65536, 65536}, MulDivCase{100000, 100000, 1000, 10000000}));

TEST(GdiTest, ScreenHasNinetySixPixelsPerInch) {
  // A null context stands for the screen; an image's own context must report the same resolution.
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(nullptr, LOGPIXELSY), 96);
  TBitmap b;
  EXPECT_EQ(GetDeviceCaps(b.Canvas->Handle(), LOGPIXELSY), 96);
}

}  // namespace
