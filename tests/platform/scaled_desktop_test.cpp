// The desktop's scale, applied by the core for every backend: the backend works in the screen's pixels, the
// program in its own, and every pixel of the picture shows as a block.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "loop_thread.h"
#include "platform/core/host.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"

namespace {

MessageLog Log;
HWND Main = nullptr;
constexpr std::uint32_t Red = clRed;

LRESULT ScaledProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log.Add(hWnd, msg, wParam, lParam);
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hWnd, &ps);
    TBitmap dot;  // one pixel of the program's, at (3, 2)
    dot.SetPixelFormat(pf24bit);
    dot.SetWidth(1);
    dot.SetHeight(1);
    dot.Canvas->Brush->Color = clRed;
    dot.Canvas->FillRect(RECT{0, 0, 1, 1});
    BitBlt(dc, 3, 2, 1, 1, dot.Canvas->Handle(), 0, 0, SRCCOPY);
    EndPaint(hWnd, &ps);
    return 0;
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class ScaledDesktopTest : public testing::Test {
 protected:
  void SetUp() override {
    host::SetDesktopScale(2);
    loop = std::make_unique<LoopThread>([] {
      RegisterTestClass("Scaled", ScaledProc);
      Main = MakeMainWindow("Scaled");
    });
    ASSERT_TRUE(headless::WaitInputHandled());
    Log.Clear();
  }
  void TearDown() override {
    loop->Run([] { DestroyWindow(Main); });
    loop.reset();
    host::SetDesktopScale(1);
  }
  std::unique_ptr<LoopThread> loop;
};

TEST_F(ScaledDesktopTest, TheScreenTheWindowTheMouseAndThePictureAreCountedInTheProgramsPixels) {
  // The headless screen is 1024 x 768 of the screen's pixels.
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 512);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 384);

  RECT client;
  ASSERT_TRUE(GetClientRect(Main, &client));
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  headless::ClientSnapshot(&pixels, &width, &height);
  EXPECT_EQ(width, 2 * client.right);
  EXPECT_EQ(height, 2 * client.bottom);
  // The program's pixel (3, 2) is the screen's block from (6, 4) to (7, 5).
  for (const auto& [x, y, red] : std::vector<std::tuple<int, int, bool>>{
           {6, 4, true}, {7, 4, true}, {6, 5, true}, {7, 5, true}, {5, 4, false}, {8, 4, false}, {6, 3, false}, {6, 6, false}}) {
    EXPECT_EQ(headless::ClientPixel(x, y) == Red, red) << x << "," << y;
  }

  // The screen's (41, 21) and (40, 20) are both in the program's pixel (20, 10); left of the window rounds down.
  headless::MouseMove(41, 21);
  headless::MouseMove(-1, 20);
  ASSERT_TRUE(headless::WaitInputHandled());
  const auto moves = Log.Only(WM_MOUSEMOVE);
  ASSERT_EQ(moves.size(), 2u);
  EXPECT_EQ(moves[0].lParam, MAKELPARAM(20, 10));
  EXPECT_EQ(static_cast<short>(LOWORD(moves[1].lParam)), -1);
  EXPECT_EQ(HIWORD(moves[1].lParam), 10);
}

}  // namespace
