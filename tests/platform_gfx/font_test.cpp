// Fonts: which face a request gets, the cell and character heights, and what TextOut paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/draw/font.h"
#include "platform/core/surface.h"
#include "platform/vcl.h"
#include "platform/win32.h"

using core::FontAscent;
using core::FontCellHeight;
using core::FontDrawText;
using core::FontFaceName;
using core::FontTextWidth;
using core::Surface;
using core::SurfaceFill;

namespace {

constexpr std::uint32_t Paper = 0xF0CAA6;
constexpr std::uint32_t Cell = 0x00FFFF;
constexpr std::uint32_t InkColour = 0x0000FF;

HFONT MakeFont(int height, int weight, const char* face) {
  return CreateFontA(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face);
}

// The control font: height 8, matched against the cell.
HFONT ControlFont() { return MakeFont(8, FW_DONTCARE, "MS Sans Serif"); }

// The tile digits' font: 14 points, bold.
HFONT DigitFont() { return MakeFont(-MulDiv(14, GetDeviceCaps(nullptr, LOGPIXELSY), 72), FW_BOLD, "MS Sans Serif"); }

struct Ink {
  int count = 0, left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // bounds inclusive
  int Height() const { return count ? bottom - top + 1 : 0; }
  int Width() const { return count ? right - left + 1 : 0; }
};

Ink InkOf(const Surface& s, std::uint32_t colour) {
  Ink ink;
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x)
      if (s.At(x, y) == colour) {
        ++ink.count;
        ink.left = std::min(ink.left, x);
        ink.right = std::max(ink.right, x);
        ink.top = std::min(ink.top, y);
        ink.bottom = std::max(ink.bottom, y);
      }
  return ink;
}

Surface PaperSurface(int w, int h) {
  Surface s;
  s.Resize(w, h);
  SurfaceFill(s, 0, 0, w, h, Paper);
  return s;
}

TEST(FontTest, MsSansSerifResolvesToTheSystemSansSerif) {
  HFONT named = MakeFont(-11, FW_NORMAL, "MS Sans Serif");
  HFONT generic = MakeFont(-11, FW_NORMAL, "sans-serif");
  ASSERT_NE(named, nullptr);
  EXPECT_FALSE(FontFaceName(named).empty()) << "no installed face found";
  EXPECT_EQ(FontFaceName(named), FontFaceName(generic));
  EXPECT_TRUE(DeleteObject(named));
  EXPECT_TRUE(DeleteObject(generic));
}

TEST(FontTest, BoldWeightGetsABoldFace) {
  HFONT regular = MakeFont(-19, FW_NORMAL, "MS Sans Serif");
  HFONT bold = MakeFont(-19, FW_BOLD, "MS Sans Serif");
  HFONT semibold = MakeFont(-19, 600, "MS Sans Serif");
  EXPECT_NE(FontFaceName(regular), FontFaceName(bold));
  EXPECT_EQ(FontFaceName(semibold), FontFaceName(bold));
  // A bold stroke leaves more ink.
  Surface a = PaperSurface(60, 30), b = PaperSurface(60, 30);
  FontDrawText(regular, a, 0, 0, "1234", InkColour, false, 0, 0, 0, 60, 30);
  FontDrawText(bold, b, 0, 0, "1234", InkColour, false, 0, 0, 0, 60, 30);
  EXPECT_GT(InkOf(b, InkColour).count, InkOf(a, InkColour).count);
  for (HFONT f : {regular, bold, semibold}) DeleteObject(f);
}

// The controls' font asks for an 8-pixel cell, below the face's smallest size: it gets the 13-pixel cell of
// 8 points, and its capitals are clearly taller than a few pixels.
TEST(FontTest, ControlFontGetsTheSmallestSizeOfItsFace) {
  HFONT f = ControlFont();
  EXPECT_EQ(FontCellHeight(f), 13);
  EXPECT_GT(FontAscent(f), 0);
  EXPECT_LT(FontAscent(f), 13);
  Surface s = PaperSurface(80, 20);
  FontDrawText(f, s, 0, 0, "Reset", InkColour, false, 0, 0, 0, 80, 20);
  const Ink ink = InkOf(s, InkColour);
  EXPECT_GE(ink.Height(), 8);
  EXPECT_LE(ink.bottom, 12);
  EXPECT_GE(FontTextWidth(f, "Reset"), 25);
  DeleteObject(f);
}

struct HeightCase {
  int height;
  const char* face;
  int minCell, maxCell;
  friend std::ostream& operator<<(std::ostream& os, const HeightCase& c) {
    return os << "height " << c.height << " of " << c.face;
  }
};

class FontHeightTest : public ::testing::TestWithParam<HeightCase> {};

// Positive heights are cell heights; negative ones character heights, to which the face's leading is added.
TEST_P(FontHeightTest, CellHeightFollowsTheRequest) {
  const HeightCase& c = GetParam();
  HFONT f = MakeFont(c.height, FW_NORMAL, c.face);
  EXPECT_GE(FontCellHeight(f), c.minCell);
  EXPECT_LE(FontCellHeight(f), c.maxCell);
  DeleteObject(f);
}

INSTANTIATE_TEST_SUITE_P(Requests, FontHeightTest,
                         ::testing::Values(HeightCase{8, "MS Sans Serif", 13, 13},
                                           HeightCase{1, "MS Sans Serif", 13, 13},
                                           HeightCase{13, "MS Sans Serif", 13, 13},
                                           HeightCase{20, "MS Sans Serif", 20, 20},
                                           HeightCase{-8, "MS Sans Serif", 13, 15},
                                           HeightCase{-11, "MS Sans Serif", 13, 15},
                                           HeightCase{-19, "MS Sans Serif", 20, 26},
                                           HeightCase{0, "MS Sans Serif", 13, 15},
                                           HeightCase{8, "sans-serif", 8, 8},
                                           HeightCase{-8, "sans-serif", 9, 11}));

// 14 points bold: a character height of 19 pixels; the digits are bold glyphs well over half of that.
TEST(FontTest, DigitFontIsNineteenPixelsHighAndLegible) {
  EXPECT_EQ(MulDiv(14, GetDeviceCaps(nullptr, LOGPIXELSY), 72), 19);
  HFONT f = DigitFont();
  EXPECT_GE(FontCellHeight(f), 20);
  EXPECT_LE(FontCellHeight(f), 26);
  for (char d = '1'; d <= '5'; ++d) {
    Surface s = PaperSurface(40, 40);
    FontDrawText(f, s, 0, 0, std::string(1, d), InkColour, false, 0, 0, 0, 40, 40);
    const Ink ink = InkOf(s, InkColour);
    SCOPED_TRACE(std::string("digit ") + d);
    EXPECT_GE(ink.Height(), 12);
    EXPECT_LE(ink.Height(), 19);
    EXPECT_LE(ink.bottom, FontAscent(f));  // digits sit on the baseline
    EXPECT_GE(ink.Width(), 5);
    EXPECT_GE(ink.count, 30);
  }
  DeleteObject(f);
}

// Each character's cell is filled with the background first; glyph pixels are the font colour; nothing outside
// the cells changes.
TEST(FontTest, OpaqueTextFillsEveryCharacterCell) {
  HFONT f = ControlFont();
  const std::string text = "a W.1 ";
  Surface s = PaperSurface(100, 30);
  FontDrawText(f, s, 5, 7, text, InkColour, true, Cell, 0, 0, 100, 30);
  const int w = FontTextWidth(f, text), h = FontCellHeight(f);
  int inked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) {
      const bool inCells = x >= 5 && x < 5 + w && y >= 7 && y < 7 + h;
      const std::uint32_t c = s.At(x, y);
      if (inCells) {
        EXPECT_TRUE(c == Cell || c == InkColour) << x << "," << y;
        inked += c == InkColour;
      } else {
        EXPECT_EQ(c, Paper) << x << "," << y;
      }
    }
  EXPECT_GE(inked, 15);
  DeleteObject(f);
}

TEST(FontTest, TextIsClippedToTheGivenRectangle) {
  HFONT f = DigitFont();
  Surface s = PaperSurface(40, 40);
  FontDrawText(f, s, -6, -4, "88", InkColour, true, Cell, 2, 3, 12, 14);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      if (x < 2 || x >= 12 || y < 3 || y >= 14) {
        EXPECT_EQ(s.At(x, y), Paper) << x << "," << y;
      }
  EXPECT_NE(s.At(2, 3), Paper);
  // Far outside: nothing drawn, nothing overflows.
  FontDrawText(f, s, 1 << 30, -(1 << 30), "12", InkColour, true, Cell, 0, 0, 40, 40);
  FontDrawText(f, s, 0, 0, "12", InkColour, true, Cell, 0, 0, 400, 400);
  DeleteObject(f);
}

TEST(FontTest, LatinOneTextIsDrawnByteByByte) {
  HFONT f = ControlFont();
  // "\xE4" is a-umlaut in Latin-1: one cell, about as wide as "a", with ink.
  EXPECT_NEAR(FontTextWidth(f, "\xE4"), FontTextWidth(f, "a"), 1);
  Surface s = PaperSurface(20, 20);
  FontDrawText(f, s, 0, 0, "\xE4", InkColour, false, 0, 0, 0, 20, 20);
  EXPECT_GT(InkOf(s, InkColour).count, 5);
  EXPECT_EQ(FontTextWidth(f, ""), 0);
  DeleteObject(f);
}

TEST(FontTest, CanvasTextUsesFontColourAndBrushAndSize) {
  TBitmap b;
  b.SetPixelFormat(pf24bit);
  b.SetWidth(60);
  b.SetHeight(30);
  b.Canvas->Brush->Color = clSkyBlue;
  b.Canvas->FillRect(RECT{0, 0, 60, 30});
  b.Canvas->Brush->Color = clYellow;
  b.Canvas->Font->Color = clRed;
  const int smallHeight = b.Canvas->TextHeight("1");
  EXPECT_EQ(smallHeight, 13);  // 8 points
  b.Canvas->Font->Size = 14;
  b.Canvas->Font->Style = fsBold;
  const int h = b.Canvas->TextHeight("42");
  const int w = b.Canvas->TextWidth("42");
  EXPECT_GT(h, smallHeight);
  b.Canvas->TextOut(3, 2, "42");
  int red = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      const TColor c = b.Canvas->Pixel(x, y);
      if (x >= 3 && x < 3 + w && y >= 2 && y < 2 + h) {
        EXPECT_TRUE(c == clYellow || c == clRed) << x << "," << y;
        red += c == clRed;
      } else {
        EXPECT_EQ(c, clSkyBlue) << x << "," << y;
      }
    }
  EXPECT_GE(red, 40);
}

// One font drawn from two threads at once gives the same pixels as drawn alone.
TEST(FontTest, OneFontDrawsTheSameFromTwoThreads) {
  HFONT f = ControlFont();
  Surface reference = PaperSurface(120, 16);
  FontDrawText(f, reference, 0, 0, "Goal achieved!", InkColour, true, Cell, 0, 0, 120, 16);
  HFONT fresh = ControlFont();  // its glyphs are not cached yet, so both threads render them
  std::vector<Surface> results(2, PaperSurface(120, 16));
  std::vector<std::thread> threads;
  for (int t = 0; t < 2; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i)
        FontDrawText(fresh, results[t], 0, 0, "Goal achieved!", InkColour, true, Cell, 0, 0, 120, 16);
    });
  for (auto& th : threads) th.join();
  for (const Surface& r : results) EXPECT_EQ(r.px, reference.px);
  DeleteObject(f);
  DeleteObject(fresh);
}

TEST(FontTest, DeleteObjectReleasesFontsOnly) {
  HFONT f = ControlFont();
  EXPECT_EQ(DeleteObject(f), TRUE);
  EXPECT_EQ(DeleteObject(nullptr), FALSE);
  // A system colour index + 1 standing in for a brush is not a font.
  EXPECT_EQ(DeleteObject(reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1))), FALSE);
}

TEST(FontTest, ManyFontsComeAndGo) {
  for (int i = 0; i < 20; ++i) {
    HFONT f = MakeFont(-(8 + i), i % 2 ? FW_BOLD : FW_NORMAL, "MS Sans Serif");
    EXPECT_GT(FontTextWidth(f, "12345"), 0);
    EXPECT_TRUE(DeleteObject(f));
  }
}

}  // namespace
