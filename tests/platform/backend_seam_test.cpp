// The layer's seam to its backend: no display until the program chooses a backend, windows the backend
// cannot make, and titles handed over in UTF-8.
#include <gtest/gtest.h>

#include <vector>

#include "loop_thread.h"
#include "platform/headless/headless.h"

namespace {

MessageLog Log;
HWND Child = nullptr;  // the control the last window made in its WM_CREATE
HWND Owner = nullptr;

// A main window as the toy's: it makes a control of its own while it is created.
LRESULT PanelMakingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log.Add(hWnd, msg, wParam, lParam);
  if (msg == WM_CREATE) {
    Child = CreateWindowExA(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 10, 64, 75, 25, hWnd, nullptr, nullptr, nullptr);
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

TEST(NullBackend, AWindowOrALoopBeforeABackendIsChosenEndsTheProgramSayingThereIsNoDisplay) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const char* const line = "^no graphical display: the program chose no window system\n$";
  EXPECT_EXIT(
      {
        core::UseBackend(core::NullBackend());
        RegisterTestClass("Unseen", PanelMakingProc);
        CreateWindowExA(0, "Unseen", "Test", WS_VISIBLE | WS_SYSMENU, 0, 0, 450, 350, nullptr, nullptr, nullptr,
                        nullptr);
      },
      testing::ExitedWithCode(1), line);
  EXPECT_EXIT(
      {
        core::UseBackend(core::NullBackend());
        MSG msg;
        GetMessageA(&msg, nullptr, 0, 0);
      },
      testing::ExitedWithCode(1), line);
}

TEST(UnmadeWindow, FailsToBeCreatedAndGoesAgainWithItsControls) {
  RegisterTestClass("Unmade", PanelMakingProc);
  Log.Clear();
  headless::FailNextWindow();
  EXPECT_EQ(MakeMainWindow("Unmade"), nullptr);
  const std::vector<SeenMessage> seen = Log.All();
  ASSERT_FALSE(seen.empty());
  // Its procedure saw it made and destroyed, as a window whose WM_CREATE refused.
  EXPECT_EQ(Log.Numbers(), (std::vector<UINT>{WM_GETMINMAXINFO, WM_CREATE, WM_SIZE, WM_DESTROY}));
  EXPECT_FALSE(IsWindow(seen.front().hwnd));
  ASSERT_NE(Child, nullptr);
  EXPECT_FALSE(IsWindow(Child));
  EXPECT_EQ(headless::PresentCount(), 0);

  // Only that one: the next window is made as usual.
  HWND next = MakeMainWindow("Unmade", "Next");
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(headless::Title(), "Next");
  EXPECT_TRUE(DestroyWindow(next));
}

TEST(UnmadeWindow, AMessageBoxThatCannotBeShownAnswersZeroAtOnceAndLeavesItsOwnerEnabled) {
  LoopThread loop([] {
    RegisterTestClass("BoxOwner", PanelMakingProc);
    Owner = MakeMainWindow("BoxOwner");
  });
  ASSERT_NE(Owner, nullptr);
  headless::ClearMessageBoxes();
  headless::FailNextWindow();
  int answer = -1;
  loop.Run([&answer] { answer = MessageBoxA(Owner, "text", "Error", MB_OK | MB_ICONERROR); });
  EXPECT_EQ(answer, 0);
  EXPECT_TRUE(IsWindowEnabled(Owner));
  EXPECT_FALSE(headless::BoxOpen());
  EXPECT_TRUE(headless::MessageBoxes().empty());

  // The next box is shown and answered as usual.
  headless::AnswerBoxesAtOnce(true);
  loop.Run([&answer] { answer = MessageBoxA(Owner, "text", "Error", MB_OK | MB_ICONERROR); });
  EXPECT_EQ(answer, IDOK);
  EXPECT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_TRUE(IsWindowEnabled(Owner));
}

TEST(BackendText, TitlesReachTheBackendInUtf8) {
  RegisterTestClass("Titled", DefWindowProcA);
  HWND w = MakeMainWindow("Titled", "Gr\xF6\xDF" "e");  // Latin-1, as the layer's text is
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(headless::Title(), "Gr\xC3\xB6\xC3\x9F" "e");
  ASSERT_TRUE(SetWindowTextA(w, "\xC9t\xE9"));
  EXPECT_EQ(headless::Title(), "\xC3\x89t\xC3\xA9");
  EXPECT_TRUE(DestroyWindow(w));
}

}  // namespace
