// Pixel rules of the surface primitives: clipped fills, the line rule, clipped and overlapping copies.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/surface.h"

using core::Surface;
using core::SurfaceCopy;
using core::SurfaceFill;
using core::SurfaceLine;

namespace {

// Differs from the 0 that At gives outside a surface and from the values Numbered makes here, so a
// painted pixel cannot be mistaken for either.
constexpr std::uint32_t Ink = 0x123456;

using PixelSet = std::set<std::pair<int, int>>;

// Comparing whole sets finds missing and extra pixels alike. A pixel painted twice appears once.
PixelSet InkedPixels(const Surface& s) {
  PixelSet out;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.At(x, y) == Ink) out.insert({x, y});
  return out;
}

Surface Blank(int w, int h) {
  Surface s;
  s.Resize(w, h);
  return s;
}

// ---- Resize and At ------------------------------------------------------------------------------

TEST(SurfaceTest, ResizeTreatsNegativeSizesAsEmptyAndAtIsZeroOutside) {
  Surface s;
  // Only the negative side becomes 0. The height of 5 is kept, yet there are no pixels, since 0 *
  // 5 is 0.
  s.Resize(-3, 5);
  EXPECT_EQ(s.width, 0);
  EXPECT_EQ(s.height, 5);
  EXPECT_TRUE(s.px.empty());
  s.Resize(4, 3);
  // Stops the test here on a wrong size, as the checks below rely on a 4 x 3 surface.
  ASSERT_EQ(s.px.size(), 12u);
  SurfaceFill(s, 0, 0, 4, 3, Ink);
  EXPECT_EQ(s.At(3, 2), Ink);
  // One step past each edge, then the int limits. Pixels are stored row after row, so an unchecked
  // (4, 0) would read index 4, which is the inked pixel (0, 1). The limits would overflow an index
  // worked out in int before the range check.
  for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MAX}})
    EXPECT_EQ(s.At(x, y), 0u) << x << "," << y;
}

// ---- Fill ---------------------------------------------------------------------------------------

struct FillCase {
  const char* name;
  int left, top, right, bottom;
  // For the empty cases all four are 0, so the loops that build the expected set insert nothing.
  int expLeft, expTop, expRight, expBottom;  // the filled block; empty when left >= right
  friend std::ostream& operator<<(std::ostream& os, const FillCase& c) { return os << c.name; }
};

class SurfaceFillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(SurfaceFillTest, FillsExactlyTheClippedRectangle) {
  const FillCase& c = GetParam();
  Surface s = Blank(10, 8);
  SurfaceFill(s, c.left, c.top, c.right, c.bottom, Ink);
  PixelSet expected;
  for (int y = c.expTop; y < c.expBottom; ++y)
    for (int x = c.expLeft; x < c.expRight; ++x) expected.insert({x, y});
  EXPECT_EQ(InkedPixels(s), expected);
}

// The surface is 10 x 8, so a fill from (8, 6) to (20, 20) leaves columns 8 and 9 of rows 6 and 7.
// In the int_extremes case right minus left does not fit in an int, so the edges have to be
// clipped before a width is taken. The names become test names, which must be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rects, SurfaceFillTest,
    ::testing::Values(FillCase{"inside", 2, 3, 5, 6, 2, 3, 5, 6},
                      FillCase{"right_and_bottom_excluded", 0, 0, 1, 1, 0, 0, 1, 1},
                      FillCase{"empty_width", 3, 3, 3, 6, 0, 0, 0, 0},
                      FillCase{"empty_height", 3, 3, 6, 3, 0, 0, 0, 0},
                      FillCase{"inverted", 5, 3, 2, 6, 0, 0, 0, 0},
                      FillCase{"negative_corner", -5, -5, 2, 2, 0, 0, 2, 2},
                      FillCase{"past_right_bottom", 8, 6, 20, 20, 8, 6, 10, 8},
                      FillCase{"wholly_left_above", -10, -10, -1, -1, 0, 0, 0, 0},
                      FillCase{"wholly_right_below", 10, 8, 12, 12, 0, 0, 0, 0},
                      FillCase{"int_extremes", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 10, 8}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceTest, FillOnEmptySurfaceDoesNothing) {
  Surface s = Blank(0, 0);
  SurfaceFill(s, 0, 0, 10, 10, Ink);
  EXPECT_TRUE(s.px.empty());
  // This surface has five rows but no columns, so a fill that looked only at the height would
  // write to pixels that do not exist.
  Surface tall = Blank(0, 5);
  SurfaceFill(tall, -1, -1, 10, 10, Ink);
  EXPECT_TRUE(tall.px.empty());
}

// ---- Lines --------------------------------------------------------------------------------------

struct LineCase {
  const char* name;
  int x0, y0, x1, y1;
  // The order of the list does not matter, as it is turned into a set before comparing.
  std::vector<std::pair<int, int>> pixels;
  friend std::ostream& operator<<(std::ostream& os, const LineCase& c) { return os << c.name; }
};

class SurfaceLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SurfaceLineTest, DrawsStartAndStopsOneShortOfEnd) {
  const LineCase& c = GetParam();
  Surface s = Blank(8, 8);
  SurfaceLine(s, c.x0, c.y0, c.x1, c.y1, Ink);
  EXPECT_EQ(InkedPixels(s), PixelSet(c.pixels.begin(), c.pixels.end()));
}

// A line and its reverse cover different pixels: from x 1 to 5 paints 1 to 4, from 5 to 1 paints 5
// to 2. Ends outside the 8 x 8 surface are allowed: from x -5 to 3 only 0, 1 and 2 show, and a
// line ending at x 8 fills the whole row because the excluded end is already off the surface.
INSTANTIATE_TEST_SUITE_P(
    Exact, SurfaceLineTest,
    ::testing::Values(
        LineCase{"right", 1, 2, 5, 2, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        LineCase{"left", 5, 2, 1, 2, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        LineCase{"down", 3, 1, 3, 4, {{3, 1}, {3, 2}, {3, 3}}},
        LineCase{"up", 3, 4, 3, 1, {{3, 4}, {3, 3}, {3, 2}}},
        LineCase{"down_right", 0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{"up_left", 4, 4, 0, 0, {{4, 4}, {3, 3}, {2, 2}, {1, 1}}},
        LineCase{"up_right", 1, 5, 4, 2, {{1, 5}, {2, 4}, {3, 3}}},
        LineCase{"down_left", 4, 2, 1, 5, {{4, 2}, {3, 3}, {2, 4}}},
        LineCase{"one_pixel", 6, 6, 7, 6, {{6, 6}}},
        LineCase{"zero_length", 3, 3, 3, 3, {}},
        LineCase{"from_outside_left", -5, 1, 3, 1, {{0, 1}, {1, 1}, {2, 1}}},
        LineCase{"to_outside_right", 5, 7, 20, 7, {{5, 7}, {6, 7}, {7, 7}}},
        LineCase{"diagonal_entering_corner", -3, -3, 2, 2, {{0, 0}, {1, 1}}},
        LineCase{"wholly_outside", -5, -1, 20, -1, {}},
        LineCase{"end_on_last_column", 0, 0, 8, 0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Lines that are neither straight nor diagonal: one pixel per step of the longer axis, from the start, each
// pixel touching the previous one, never reaching the end point, staying between the two points.
TEST(SurfaceTest, SlopedLinesAreConnectedAndExcludeTheirEnd) {
  // All the end points lie inside the 8 x 8 surface, so no pixel is lost to clipping and the count
  // below can be exact.
  const std::vector<std::array<int, 4>> lines = {
      {0, 0, 7, 2}, {7, 2, 0, 0}, {0, 0, 2, 7}, {2, 7, 0, 0}, {0, 7, 7, 4}, {6, 0, 1, 7}, {0, 0, 7, 1}, {1, 1, 4, 7}};
  for (const auto& l : lines) {
    Surface s = Blank(8, 8);
    SurfaceLine(s, l[0], l[1], l[2], l[3], Ink);
    const int dx = l[2] - l[0], dy = l[3] - l[1];
    // From (0, 0) to (7, 2) the longer axis has 7 steps, so 7 pixels are expected: the start
    // counts and the end does not.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const PixelSet pixels = InkedPixels(s);
    SCOPED_TRACE(::testing::Message() << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3]);
    EXPECT_EQ(static_cast<int>(pixels.size()), steps);
    EXPECT_TRUE(pixels.count({l[0], l[1]}));
    EXPECT_FALSE(pixels.count({l[2], l[3]}));
    for (auto [x, y] : pixels) {
      EXPECT_GE(x, std::min(l[0], l[2]));
      EXPECT_LE(x, std::max(l[0], l[2]));
      EXPECT_GE(y, std::min(l[1], l[3]));
      EXPECT_LE(y, std::max(l[1], l[3]));
      // The start has no pixel before it, so it is left out of the neighbour check.
      if (x == l[0] && y == l[1]) continue;
      bool touches = false;
      // Looks at the eight pixels around this one, so a diagonal step counts as touching.
      for (int ny = y - 1; ny <= y + 1; ++ny)
        for (int nx = x - 1; nx <= x + 1; ++nx)
          if ((nx != x || ny != y) && pixels.count({nx, ny})) touches = true;
      EXPECT_TRUE(touches) << x << "," << y;
    }
  }
}

// Clipping must not move any pixel: a line on a small surface shows exactly the pixels the same line leaves
// in that window of a larger surface.
TEST(SurfaceTest, ClippedLinesKeepTheirPixels) {
  // Every line has both ends outside the 8 x 8 surface. Some are given in both directions, since
  // clipping may have to cut at the start as well as at the end.
  const std::vector<std::array<int, 4>> lines = {{-7, -2, 15, 9},  {15, 9, -7, -2}, {-3, 12, 11, -5},
                                                 {4, -20, 6, 30},  {-30, 3, 30, 4}, {-9, -9, 20, 20},
                                                 {20, -9, -9, 20}, {9, 1, -13, 2}};
  // The coordinates run from -30 to 30, so shifted by 40 they lie between 10 and 70. That is well
  // inside the 88 x 88 surface, and the line drawn there is never clipped.
  constexpr int Pad = 40;
  for (const auto& l : lines) {
    Surface small = Blank(8, 8), big = Blank(8 + 2 * Pad, 8 + 2 * Pad);
    SurfaceLine(small, l[0], l[1], l[2], l[3], Ink);
    // Both ends move by the same amount, which keeps the slope and therefore the pixel chosen at
    // each step.
    SurfaceLine(big, l[0] + Pad, l[1] + Pad, l[2] + Pad, l[3] + Pad, Ink);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        EXPECT_EQ(small.At(x, y), big.At(x + Pad, y + Pad))
            << "line " << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3] << " at " << x << "," << y;
  }
}

TEST(SurfaceTest, VeryLongLineFinishesAndDrawsItsRow) {
  Surface s = Blank(5, 3);
  // The horizontal distance is 2^32 - 1, too large for an int, and walking it pixel by pixel would
  // take over four billion steps for the five that show.
  SurfaceLine(s, INT_MIN, 1, INT_MAX, 1, Ink);
  EXPECT_EQ(InkedPixels(s), (PixelSet{{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}}));
}

// ---- Copies -------------------------------------------------------------------------------------

// A source whose every pixel is distinct, so a misplaced pixel shows.
Surface Numbered(int w, int h) {
  Surface s = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      s.px[static_cast<std::size_t>(y) * w + x] = 0x100000u + static_cast<std::uint32_t>(y * w + x);
  return s;
}

// The rule, pixel by pixel: a destination pixel inside both surfaces takes the source pixel it maps to when
// that one is inside the source, and is left alone otherwise.
Surface ReferenceCopy(const Surface& dst, int dx, int dy, int w, int h, const Surface& src, int sx, int sy) {
  // Starting from the destination keeps each pixel the loop skips. Reading goes to src and never
  // to out, so pixels already written cannot affect later ones.
  Surface out = dst;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      // Worked out in long long because dx may be INT_MIN: for x 0 the distance is 2147483648, one
      // more than an int holds.
      const long long rx = 1LL * x - dx, ry = 1LL * y - dy;
      // A zero or negative w or h rejects every pixel here, as rx and ry are at least 0 by then.
      if (rx < 0 || ry < 0 || rx >= w || ry >= h) continue;
      const long long fx = sx + rx, fy = sy + ry;
      // With dx 2 and sx -3, destination column 2 maps to source column -3 and is left alone.
      // Column 5 is the first to map inside, to source column 0.
      if (fx < 0 || fy < 0 || fx >= src.width || fy >= src.height) continue;
      out.px[static_cast<std::size_t>(y) * out.width + x] = src.At(static_cast<int>(fx), static_cast<int>(fy));
    }
  return out;
}

struct CopyCase {
  const char* name;
  int dx, dy, w, h, sx, sy;
  friend std::ostream& operator<<(std::ostream& os, const CopyCase& c) { return os << c.name; }
};

class SurfaceCopyTest : public ::testing::TestWithParam<CopyCase> {};

TEST_P(SurfaceCopyTest, CopiesTheClippedBlock) {
  const CopyCase& c = GetParam();
  const Surface src = Numbered(7, 5);
  Surface dst = Blank(9, 6);
  // A ground that occurs nowhere in the source, so a pixel wrongly left alone or wrongly written
  // shows.
  SurfaceFill(dst, 0, 0, 9, 6, Ink);
  // Has to be worked out before the copy, which changes dst in place.
  const Surface expected = ReferenceCopy(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy);
  SurfaceCopy(dst, c.dx, c.dy, c.w, c.h, src, c.sx, c.sy);
  EXPECT_EQ(dst.px, expected.px);
}

// The source is 7 x 5 and the destination 9 x 6. Cutting one side must shift the other: in
// both_negative, destination column 0 would need source column -1 and is kept, while column 1
// takes source column 0. In far_negative the block ends left of and above the destination, so
// nothing is copied. In far_positive_size, 2 + INT_MAX overflows an int if the far edge is
// computed directly.
INSTANTIATE_TEST_SUITE_P(
    Blocks, SurfaceCopyTest,
    ::testing::Values(CopyCase{"inside", 1, 1, 4, 3, 2, 1}, CopyCase{"whole_source", 0, 0, 7, 5, 0, 0},
                      CopyCase{"dest_left_edge", -2, 1, 5, 3, 0, 0}, CopyCase{"dest_top_edge", 1, -2, 5, 4, 0, 0},
                      CopyCase{"dest_right_edge", 6, 1, 5, 3, 0, 0}, CopyCase{"dest_bottom_edge", 1, 4, 5, 4, 0, 0},
                      CopyCase{"source_left_edge", 2, 1, 5, 3, -3, 0}, CopyCase{"source_top_edge", 2, 1, 5, 3, 0, -2},
                      CopyCase{"source_right_edge", 0, 0, 6, 3, 4, 1}, CopyCase{"source_bottom_edge", 0, 0, 4, 5, 1, 3},
                      CopyCase{"both_negative", -1, -2, 6, 6, -2, -1},
                      CopyCase{"larger_than_both", -3, -3, 40, 40, -1, -1},
                      CopyCase{"wholly_off_dest", 9, 0, 3, 3, 0, 0}, CopyCase{"wholly_off_source", 0, 0, 3, 3, 7, 0},
                      CopyCase{"zero_width", 0, 0, 0, 3, 0, 0}, CopyCase{"negative_height", 0, 0, 3, -3, 0, 0},
                      CopyCase{"far_negative", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0},
                      CopyCase{"far_positive_size", 2, 2, INT_MAX, INT_MAX, 1, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SurfaceTest, OverlappingCopyWithinOneSurfaceActsAsThroughACopy) {
  // The shifts cover every direction, including none. Copying in one fixed order would overwrite
  // source pixels before they are read for some of them. At a shift of 2 the block also hangs over
  // the edge: columns 4 to 8 on a surface 8 wide.
  for (int ox = -2; ox <= 2; ++ox)
    for (int oy = -2; oy <= 2; ++oy) {
      Surface s = Numbered(8, 7);
      // The expected result is built from this untouched picture, since the surface under test is
      // both source and destination.
      const Surface before = s;
      const Surface expected = ReferenceCopy(before, 2 + ox, 2 + oy, 5, 4, before, 2, 2);
      SurfaceCopy(s, 2 + ox, 2 + oy, 5, 4, s, 2, 2);
      EXPECT_EQ(s.px, expected.px) << "shift " << ox << "," << oy;
    }
}

TEST(SurfaceTest, CopyFromOrToAnEmptySurfaceChangesNothing) {
  // The second one has a width of 40 but no rows, so a check of the width alone would not find it
  // empty.
  Surface empty = Blank(0, 0), zeroHigh = Blank(40, 0);
  Surface dst = Numbered(4, 4);
  const Surface before = dst;
  SurfaceCopy(dst, 0, 0, 40, 40, empty, 0, 0);
  SurfaceCopy(dst, 0, 0, 40, 40, zeroHigh, 0, 0);
  EXPECT_EQ(dst.px, before.px);
  // The other direction: the source has pixels, but there is nowhere to put them.
  SurfaceCopy(empty, 0, 0, 4, 4, dst, 0, 0);
  EXPECT_TRUE(empty.px.empty());
}

}  // namespace
