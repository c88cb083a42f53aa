// The composed client area as presented: background, the controls' 3-D edges, focus, drawing from a worker.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "control_panel.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"

namespace {

// Checks the picture in the window's client area by reading single pixels and counting colours
// inside rectangles. A test changes a control or draws through a device context, calls Settle, and
// then compares the pixels with the expected edges, labels and fills. The window, its controls and
// their places come from the PanelTest fixture. Where a worker thread draws, it is joined before
// its final picture is read.
constexpr std::uint32_t White = 0xFFFFFF, Black = 0x000000, Face = 0xC0C0C0, Shadow = 0x808080;

using PixelTest = PanelTest;

// How many pixels of a rectangle have the colour.
int Count(const RECT& r, std::uint32_t colour) {
  // Right and bottom are exclusive, as usual for a RECT, so an empty rectangle counts zero.
  int n = 0;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) n += headless::ClientPixel(x, y) == colour ? 1 : 0;
  }
  return n;
}

TEST_F(PixelTest, BackgroundIsTheButtonFace) {
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), Face);
  // The last point, (443, 324), is the bottom-right pixel of the 444 x 325 client area.
  for (POINT p : {POINT{0, 0}, POINT{5, 50}, POINT{90, 100}, POINT{300, 200}, POINT{443, 324}}) {
    EXPECT_EQ(headless::ClientPixel(p.x, p.y), Face) << p.x << "," << p.y;
  }
  std::vector<std::uint32_t> px;
  int w = 0, h = 0;
  headless::ClientSnapshot(&px, &w, &h);
  EXPECT_EQ(w, 444);
  EXPECT_EQ(h, 325);
  EXPECT_GT(headless::PresentCount(), 0);
}

TEST_F(PixelTest, PushButtonIsRaisedWithADarkLabel) {
  const RECT r = GoPlace;  // not focused
  EXPECT_EQ(headless::ClientPixel(r.left, r.top), White);
  EXPECT_EQ(headless::ClientPixel(r.left, r.bottom - 2), White);
  EXPECT_EQ(headless::ClientPixel(r.right - 1, r.bottom - 1), Black);
  // The black right edge reaches the top corner, so the white top edge stops short of it.
  EXPECT_EQ(headless::ClientPixel(r.right - 1, r.top), Black);
  EXPECT_EQ(headless::ClientPixel(r.right - 2, r.bottom - 2), Shadow);
  EXPECT_EQ(headless::ClientPixel(r.left + 1, r.bottom - 2), Shadow);
  EXPECT_EQ(headless::ClientPixel(r.left + 2, r.top + 2), Face);
  // Going in two pixels on each side leaves out the edges, so the black counted here belongs to
  // the label.
  EXPECT_GT(Count({r.left + 2, r.top + 2, r.right - 2, r.bottom - 2}, Black), 10);  // the label "Go"
}

TEST_F(PixelTest, HeldButtonLooksPressedAndFocusShowsDots) {
  const RECT r = ResetPlace;  // focused at start-up
  // A strip one pixel high, three pixels in from the edges. Finding plenty of both colours in it
  // tells a dotted line from a solid one.
  const RECT dotsRow{r.left + 3, r.top + 3, r.right - 3, r.top + 4};
  EXPECT_GT(Count(dotsRow, Black), 20);
  EXPECT_GT(Count(dotsRow, Face), 20);
  headless::MouseDown(Middle(r).x, Middle(r).y);
  Settle();
  // Pressed, the top-left edge turns from white to black, with shadow just inside it.
  EXPECT_EQ(headless::ClientPixel(r.left, r.top), Black);
  EXPECT_EQ(headless::ClientPixel(r.left + 1, r.top + 1), Shadow);
  headless::MouseUp(Middle(r).x, Middle(r).y);
  Settle();
  EXPECT_EQ(headless::ClientPixel(r.left, r.top), White);
}

TEST_F(PixelTest, DisabledButtonLabelIsGrey) {
  const RECT r = ResetPlace;
  // Four pixels in, the rectangle misses both the edges and the focus dots at three, so any black
  // left would be the label's.
  const RECT label{r.left + 4, r.top + 4, r.right - 4, r.bottom - 4};
  EnableWindow(panel.reset, FALSE);
  Settle();
  EXPECT_EQ(Count(label, Black), 0);
  EXPECT_GT(Count(label, GetSysColor(COLOR_GRAYTEXT)), 10);
  EXPECT_GT(Count(label, White), 10);  // the embossed highlight
}

// How many pixels of a rectangle's one-pixel outline have the colour, and how many it has.
int OutlineCount(const RECT& r, std::uint32_t colour) {
  // The side columns skip the first and last rows, so each corner counts once. The rectangle must
  // be at least 2 x 2, or the opposite edges overlap.
  return Count({r.left, r.top, r.right, r.top + 1}, colour) + Count({r.left, r.bottom - 1, r.right, r.bottom}, colour) +
         Count({r.left, r.top + 1, r.left + 1, r.bottom - 1}, colour) +
         Count({r.right - 1, r.top + 1, r.right, r.bottom - 1}, colour);
}
// The four corners belong to two sides each, hence the minus 4: a 10 x 5 rectangle has 20 + 10 - 4
// = 26 outline pixels.
int OutlineLength(const RECT& r) { return 2 * (r.right - r.left) + 2 * (r.bottom - r.top) - 4; }

TEST_F(PixelTest, EditBoxHasAOnePixelBlackFrameAroundItsWhiteInside) {
  const RECT r = EditPlace;
  const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
  EXPECT_EQ(GetSysColor(COLOR_WINDOWFRAME), Black);
  EXPECT_EQ(OutlineCount(r, Black), OutlineLength(r));
  EXPECT_EQ(OutlineCount(inner, White), OutlineLength(inner)) << "the inside begins right inside the frame";
  EXPECT_GT(Count(inner, Black), 10);  // "0,5"
  EXPECT_GT(Count(inner, White), (inner.right - inner.left) * (inner.bottom - inner.top) / 2);
  // Reaches one pixel beyond the box on every side, so an edge drawn around the frame would be
  // caught too.
  EXPECT_EQ(Count({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1}, Shadow), 0) << "no sunken edge";
  EnableWindow(panel.edit, FALSE);
  Settle();
  EXPECT_EQ(OutlineCount(r, Black), OutlineLength(r)) << "disabled, the frame stays";
  EXPECT_EQ(OutlineCount(inner, Face), OutlineLength(inner)) << "disabled: grey inside";
  EXPECT_EQ(Count(inner, White), 0);
}

TEST_F(PixelTest, CheckBoxShowsItsTick) {
  // The 13-pixel box is centred in the control's height of 25, so it starts 6 pixels down.
  const int top = VisiblePlace.top + (25 - 13) / 2;
  const int left = VisiblePlace.left;
  // The 9 x 9 area within the box's edges: 81 pixels, all white once the tick is gone.
  const RECT inside{left + 2, top + 2, left + 11, top + 11};
  EXPECT_EQ(headless::ClientPixel(left, top), Shadow);
  EXPECT_EQ(headless::ClientPixel(left + 12, top + 12), White);
  EXPECT_EQ(Count(inside, Black), 21);  // the 21 pixels of the tick
  SendMessageA(panel.visible, BM_SETCHECK, BST_UNCHECKED, 0);
  Settle();
  EXPECT_EQ(Count(inside, Black), 0);
  EXPECT_EQ(Count(inside, White), 81);
}

TEST_F(PixelTest, ImageCopiedFromAnotherThreadShows) {
  std::thread worker([this] {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetWidth(30);
    image.SetHeight(20);
    image.Canvas->Brush->Color = clRed;
    image.Canvas->FillRect(RECT{0, 0, 30, 20});
    HDC dc = GetDC(panel.main);
    BitBlt(dc, 200, 100, 30, 20, image.Canvas->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(panel.main, dc);
  });
  worker.join();
  Settle();
  // The copy fills 30 x 20 = 600 pixels. Columns 199 and 230 lie just outside it and must keep the
  // background.
  EXPECT_EQ(Count({200, 100, 230, 120}, clRed), 600);
  EXPECT_EQ(headless::ClientPixel(199, 100), Face);
  EXPECT_EQ(headless::ClientPixel(230, 119), Face);
}

TEST_F(PixelTest, PaintEraseBringsBackgroundAndControls) {
  // Scribble over everything, then let an erasing paint put the panel back.
  HDC dc = GetDC(panel.main);
  TBitmap black;
  black.SetPixelFormat(pf24bit);
  black.SetWidth(444);
  black.SetHeight(325);
  black.Canvas->Brush->Color = clBlack;
  black.Canvas->FillRect(RECT{0, 0, 444, 325});
  BitBlt(dc, 0, 0, 444, 325, black.Canvas->Handle(), 0, 0, SRCCOPY);
  ReleaseDC(panel.main, dc);
  Settle();
  // Drawing through a device context invalidates nothing, so the black stays until the
  // InvalidateRect below.
  EXPECT_EQ(headless::ClientPixel(5, 50), Black);
  // A null rectangle means the whole client area, and TRUE asks for the background to be erased.
  InvalidateRect(panel.main, nullptr, TRUE);
  Settle();
  EXPECT_EQ(headless::ClientPixel(5, 50), Face);
  EXPECT_EQ(headless::ClientPixel(GoPlace.left, GoPlace.top), White);
  EXPECT_EQ(headless::ClientPixel(EditPlace.left, EditPlace.top), Black);
}

TEST_F(PixelTest, NothingChangedMeansNothingPresented) {
  const long before = headless::PresentCount();
  // The window's thread has a message to handle, but one that changes no pixel.
  PostMessageA(panel.main, WM_USER, 0, 0);
  Settle();
  Settle();
  EXPECT_EQ(headless::PresentCount(), before);
  SetWindowTextA(panel.go, "Stop");
  Settle();
  EXPECT_GT(headless::PresentCount(), before);
}

TEST_F(PixelTest, WorkerDrawsWhileTheWindowsThreadHandlesInput) {
  // The worker copies into the window while the window's thread redraws controls and presents: every pixel
  // access holds the picture's guard.
  std::atomic<bool> stop{false};
  std::thread worker([this, &stop] {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetWidth(121);
    image.SetHeight(81);
    for (int i = 0; !stop.load(); ++i) {
      image.Canvas->Brush->Color = i % 2 ? clYellow : clSkyBlue;
      image.Canvas->FillRect(RECT{0, 0, 121, 81});
      HDC dc = GetDC(panel.main);
      BitBlt(dc, 195, 100, 121, 81, image.Canvas->Handle(), 0, 0, SRCCOPY);
      ReleaseDC(panel.main, dc);
    }
    // A last copy in a colour the loop never uses makes the final picture independent of when the
    // worker stopped.
    image.Canvas->Brush->Color = clRed;
    image.Canvas->FillRect(RECT{0, 0, 121, 81});
    HDC dc = GetDC(panel.main);
    BitBlt(dc, 195, 100, 121, 81, image.Canvas->Handle(), 0, 0, SRCCOPY);
    ReleaseDC(panel.main, dc);
  });
  for (int i = 0; i < 20; ++i) {
    headless::Click(Middle(VisiblePlace).x, Middle(VisiblePlace).y);
    Settle();
  }
  // Must come before the join, since the worker's loop ends only on this flag.
  stop = true;
  worker.join();
  Settle();
  EXPECT_EQ(NotificationsWithCode(BN_CLICKED).size(), 20u);
  EXPECT_EQ(headless::ClientPixel(195, 100), clRed);
  // The last pixel of the 121 x 81 copy: 195 + 120 = 315 and 100 + 80 = 180.
  EXPECT_EQ(headless::ClientPixel(315, 180), clRed);
}

}  // namespace
