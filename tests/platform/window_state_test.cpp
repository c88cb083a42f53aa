// Minimising and restoring: WM_SIZE values, the client rectangle, repainting afterwards.
#include <gtest/gtest.h>

#include "loop_thread.h"
#include "platform/headless/headless.h"

namespace {

MessageLog Log;
HWND Main = nullptr;

LRESULT SizeProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log.Add(hWnd, msg, wParam, lParam);
  if (msg == WM_SIZE) {
    RECT r{-1, -1, -1, -1};
    GetClientRect(hWnd, &r);  // what the handler of WM_SIZE reads
    Log.Add(hWnd, WM_USER, static_cast<WPARAM>(r.right), r.bottom);
  }
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class WindowStateTest : public testing::Test {
 protected:
  void SetUp() override {
    loop = std::make_unique<LoopThread>([] {
      RegisterTestClass("Sized", SizeProc);
      Main = MakeMainWindow("Sized");
    });
    ASSERT_TRUE(headless::WaitInputHandled());
    Log.Clear();
  }
  void TearDown() override {
    loop->Run([] { DestroyWindow(Main); });
    loop.reset();
  }
  std::unique_ptr<LoopThread> loop;
};

TEST_F(WindowStateTest, MinimiseGivesAnEmptyClientAndRestoreTheRealOne) {
  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(headless::IsMinimized());
  auto sizes = Log.Only(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, SIZE_MINIMIZED);
  EXPECT_EQ(sizes[0].lParam, 0);
  auto seen = Log.Only(WM_USER);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wParam, 0u);
  EXPECT_EQ(seen[0].lParam, 0);
  RECT r;
  ASSERT_TRUE(GetClientRect(Main, &r));
  EXPECT_EQ(r.right, 0);
  EXPECT_EQ(r.bottom, 0);
  EXPECT_TRUE(Log.Only(WM_PAINT).empty());  // nothing is painted while minimised

  Log.Clear();
  headless::Restore();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_FALSE(headless::IsMinimized());
  sizes = Log.Only(WM_SIZE);
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0].wParam, SIZE_RESTORED);
  EXPECT_EQ(sizes[0].lParam, MAKELPARAM(444, 325));
  seen = Log.Only(WM_USER);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].wParam, 444u);
  EXPECT_EQ(seen[0].lParam, 325);
  ASSERT_TRUE(GetClientRect(Main, &r));
  EXPECT_EQ(r.right, 444);
  EXPECT_EQ(r.bottom, 325);
  EXPECT_EQ(Log.Only(WM_PAINT).size(), 1u);  // the whole window is painted again
}

TEST_F(WindowStateTest, RepeatedMinimiseOrRestoreChangesNothing) {
  headless::Restore();  // not minimised: nothing happens
  headless::Minimize();
  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(Log.Only(WM_SIZE).size(), 1u);
  // The backend reports every state the window manager sets; the program hears only of a change.
  EXPECT_EQ(Log.Only(WM_SYSCOMMAND).size(), 1u);
  // Asked by the program, a second minimise changes nothing either.
  loop->Run([] { SendMessageA(Main, WM_SYSCOMMAND, SC_MINIMIZE, 0); });
  EXPECT_EQ(Log.Only(WM_SIZE).size(), 1u);
}

}  // namespace
