// When the window's thread shows its picture: whole once the queued messages that finish it are handled,
// at the display's pace while the queue stays busy, and at once the first time.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include "loop_thread.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"

namespace {

constexpr UINT DrawLeftThenQueueRight = WM_USER + 1;
constexpr UINT DrawRight = WM_USER + 2;
constexpr UINT BusyStep = WM_USER + 3;  // one of a chain of messages, each drawing, working and queuing the next
constexpr int BusySteps = 20;
constexpr auto BusyStepWork = std::chrono::milliseconds(5);
constexpr int Half = 200, Width = 400, Rows = 50;
constexpr std::uint32_t Red = 0x0000FF;

HWND Main = nullptr;
std::atomic<int> StepsDone{0};
std::atomic<long> PresentsAtFirstStep{-1};
std::atomic<long> PresentsAtLastStep{-1};

void FillRed(HWND hWnd, int left, int right) {
  TBitmap red;
  red.SetPixelFormat(pf24bit);
  red.SetWidth(right - left);
  red.SetHeight(Rows);
  red.Canvas->Brush->Color = clRed;
  red.Canvas->FillRect(RECT{0, 0, right - left, Rows});
  HDC dc = GetDC(hWnd);
  BitBlt(dc, left, 0, right - left, Rows, red.Canvas->Handle(), 0, 0, SRCCOPY);
  ReleaseDC(hWnd, dc);
}

LRESULT PresentProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case DrawLeftThenQueueRight:
      FillRed(hWnd, 0, Half);
      PostMessageA(hWnd, DrawRight, 0, 0);
      return 0;
    case DrawRight:
      FillRed(hWnd, Half, Width);
      return 0;
    case BusyStep: {
      const int step = StepsDone.load() + 1;
      if (step == 1) PresentsAtFirstStep = headless::PresentCount();
      FillRed(hWnd, step * 10, step * 10 + 10);
      std::this_thread::sleep_for(BusyStepWork);  // the work that keeps the queue busy
      if (step < BusySteps) {
        PostMessageA(hWnd, BusyStep, 0, 0);
      } else {
        PresentsAtLastStep = headless::PresentCount();
      }
      StepsDone = step;
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

class PresentTest : public testing::Test {
 protected:
  // Makes the window; with `busyAtOnce` its thread starts the busy chain before it first looks at its queue.
  void Start(bool busyAtOnce) {
    StepsDone = 0;
    PresentsAtFirstStep = PresentsAtLastStep = -1;
    loop = std::make_unique<LoopThread>([busyAtOnce] {
      RegisterTestClass("Presented", PresentProc);
      Main = MakeMainWindow("Presented");
      if (busyAtOnce) PostMessageA(Main, BusyStep, 0, 0);
    });
  }
  bool ChainEnded() {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (StepsDone.load() < BusySteps) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return headless::WaitInputHandled();
  }
  void TearDown() override {
    loop->Run([] { DestroyWindow(Main); });
    EXPECT_TRUE(loop->WaitEnded());
    loop.reset();
  }
  std::unique_ptr<LoopThread> loop;
};

TEST_F(PresentTest, APictureFinishedByTheNextQueuedMessageIsShownOnceAndWhole) {
  Start(false);
  ASSERT_TRUE(headless::WaitInputHandled());
  // Longer than a display refresh since the last present, so the pace alone would allow one at once.
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  const long before = headless::PresentCount();
  PostMessageA(Main, DrawLeftThenQueueRight, 0, 0);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(headless::PresentCount(), before + 1);
  EXPECT_EQ(headless::ClientPixel(10, 10), Red);
  EXPECT_EQ(headless::ClientPixel(Width - 10, 10), Red);
}

TEST_F(PresentTest, AQueueThatStaysBusyStillShowsItsChanges) {
  Start(false);
  ASSERT_TRUE(headless::WaitInputHandled());
  PostMessageA(Main, BusyStep, 0, 0);
  ASSERT_TRUE(ChainEnded());
  // The chain keeps the queue busy for at least BusySteps x 5 ms, several display refreshes.
  EXPECT_GE(PresentsAtLastStep.load() - PresentsAtFirstStep.load(), 1);
}

TEST_F(PresentTest, ANewWindowIsShownBeforeItsThreadGetsBusy) {
  Start(true);
  ASSERT_TRUE(ChainEnded());
  EXPECT_EQ(PresentsAtFirstStep.load(), 1);
}

}  // namespace
