// Block copies through the contexts of a real window (headless backend): into and out of the client area,
// clipped at its edges, and bounded to a child window's place by the child's context.
#include <gtest/gtest.h>

#include <vector>

#include "platform/freetype/freetype_fonts.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "platform/win32.h"

namespace {

constexpr TColor Ground = 0x405060;

TColor Numbered(int x, int y) { return 0x010000u + static_cast<TColor>(y * 256 + x); }

LRESULT TestProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

void MakeImage(TBitmap& b, int w, int h) {
  b.SetPixelFormat(pf24bit);
  b.SetWidth(w);
  b.SetHeight(h);
}

// The window is made and used on the test's thread; nothing here needs its message loop, as the copies
// read and write the client picture itself.
class WindowCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::UseBackend(HeadlessBackend());
    core::UseFonts(FreetypeFonts());
    WNDCLASSA wc{};
    wc.lpfnWndProc = TestProc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNFACE + 1));
    wc.lpszClassName = "GfxCopyTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    main_ = CreateWindowExA(0, "GfxCopyTest", "copies", WS_OVERLAPPED | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE,
                            10, 10, 450, 350, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(main_, nullptr);
    RECT rc{};
    GetClientRect(main_, &rc);
    w_ = rc.right;
    h_ = rc.bottom;
    ASSERT_GT(w_, 100);
    ASSERT_GT(h_, 100);
    // A known picture to start from.
    TBitmap ground;
    MakeImage(ground, w_, h_);
    ground.Canvas->Brush->Color = Ground;
    ground.Canvas->FillRect(RECT{0, 0, w_, h_});
    HDC dc = GetDC(main_);
    BitBlt(dc, 0, 0, w_, h_, ground.Canvas->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(main_, dc);
  }

  void TearDown() override {
    DestroyWindow(main_);
    UnregisterClassA("GfxCopyTest", nullptr);
    headless::Reset();
  }

  // The whole client picture, read back through a window context.
  void ReadClient(TBitmap& into) {
    MakeImage(into, w_, h_);
    HDC dc = GetDC(main_);
    EXPECT_EQ(BitBlt(into.Canvas->Handle(), 0, 0, w_, h_, dc, 0, 0, SRCCOPY), TRUE);
    ReleaseDC(main_, dc);
  }

  HWND main_ = nullptr;
  int w_ = 0, h_ = 0;
};

// Copies hanging over each of the four edges keep only what falls inside the client area.
TEST_F(WindowCopyTest, ImageToWindowIsClippedAtEveryEdge) {
  TBitmap tile;
  MakeImage(tile, 40, 40);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      tile.Canvas->Brush->Color = Numbered(x, y);
      tile.Canvas->FillRect(RECT{x, y, x + 1, y + 1});
    }
  const std::vector<POINT> places = {{-10, 50}, {60, -15}, {w_ - 25, 70}, {120, h_ - 5}, {-20, -20},
                                     {w_ - 1, h_ - 1}};
  HDC dc = GetDC(main_);
  for (const POINT& p : places) BitBlt(dc, p.x, p.y, 40, 40, tile.Canvas->Handle(), 0, 0, SRCCOPY);
  ReleaseDC(main_, dc);
  TBitmap client;
  ReadClient(client);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      TColor expected = Ground;
      for (const POINT& p : places)
        if (x >= p.x && x < p.x + 40 && y >= p.y && y < p.y + 40) expected = Numbered(x - p.x, y - p.y);
      ASSERT_EQ(client.Canvas->Pixel(x, y), expected) << x << "," << y;
    }
}

TEST_F(WindowCopyTest, WindowToImageWithNegativeSourceKeepsTheRest) {
  TBitmap part;
  MakeImage(part, 40, 40);
  part.Canvas->Brush->Color = clYellow;
  part.Canvas->FillRect(RECT{0, 0, 40, 40});
  HDC dc = GetDC(main_);
  BitBlt(part.Canvas->Handle(), 0, 0, 40, 40, dc, -5, -7, SRCCOPY);
  ReleaseDC(main_, dc);
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      ASSERT_EQ(part.Canvas->Pixel(x, y), (x < 5 || y < 7) ? clYellow : Ground) << x << "," << y;
}

// A child's context starts at the child's place and ends at its size.
TEST_F(WindowCopyTest, ChildContextBoundsTheCopyToTheChild) {
  HWND child = CreateWindowExA(0, "BUTTON", "Reset", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 12, 75, 25, main_,
                               nullptr, nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  TBitmap red;
  MakeImage(red, 200, 200);
  red.Canvas->Brush->Color = clRed;
  red.Canvas->FillRect(RECT{0, 0, 200, 200});
  HDC dc = GetDC(child);
  BitBlt(dc, -5, -5, 200, 200, red.Canvas->Handle(), 0, 0, SRCCOPY);
  ReleaseDC(child, dc);
  TBitmap client;
  ReadClient(client);
  int redCount = 0;
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      const bool inChild = x >= 10 && x < 85 && y >= 12 && y < 37;
      const TColor c = client.Canvas->Pixel(x, y);
      if (inChild) {
        redCount += c == clRed;
      } else {
        ASSERT_NE(c, clRed) << x << "," << y;
      }
    }
  EXPECT_EQ(redCount, 75 * 25);
}

}  // namespace
