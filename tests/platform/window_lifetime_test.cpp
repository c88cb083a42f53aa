// A destroyed window goes: its record and its picture are freed as soon as nothing holds them any more, and its
// handle never names a window again, not even one made later in the memory the first one had.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <vector>

#include "loop_thread.h"
#include "platform/core/test_host.h"
#include "platform/headless/headless.h"

namespace {

constexpr UINT DestroyYourself = WM_USER + 1;
constexpr UINT Noted = WM_USER + 2;

MessageLog Log;
std::atomic<long> RecordsInsideTheDestroy{-1};

LRESULT LoggingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == Noted || msg == WM_TIMER || msg == WM_LBUTTONDOWN || msg == WM_SETTEXT) Log.Add(hWnd, msg, wParam, lParam);
  if (msg == DestroyYourself) {
    DestroyWindow(hWnd);
    // Gone from the table, but not from memory while its procedure runs.
    RecordsInsideTheDestroy = test_host::WindowRecords();
    return DefWindowProcA(hWnd, WM_GETTEXTLENGTH, 0, 0) + 7;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

void RegisterLogging() {
  Log.Clear();
  RegisterTestClass("Logging", LoggingProc);
}

// A main window of the toy's shape with two controls.
HWND MakeWindowWithControls() {
  HWND top = MakeMainWindow("Logging");
  CreateWindowExA(0, "BUTTON", "Go", WS_CHILD | WS_VISIBLE, 10, 64, 75, 25, top, nullptr, nullptr, nullptr);
  CreateWindowExA(0, "EDIT", "0,5", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 140, 75, 20, top, nullptr, nullptr,
                  nullptr);
  return top;
}

TEST(DestroyedWindow, LeavesNoRecordOfItselfOrOfItsControls) {
  LoopThread loop(RegisterLogging);
  loop.Run([] {
    const long before = test_host::WindowRecords();
    HWND top = MakeWindowWithControls();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(test_host::WindowRecords(), before + 3);
    EXPECT_TRUE(DestroyWindow(top));
    EXPECT_EQ(test_host::WindowRecords(), before);
  });
}

// What every call does with the handle of a window that is gone.
void ExpectNamesNoWindow(HWND stale) {
  EXPECT_FALSE(IsWindow(stale));
  EXPECT_FALSE(PostMessageA(stale, Noted, 1, 0));
  EXPECT_EQ(SendMessageA(stale, Noted, 2, 0), 0);
  EXPECT_FALSE(SetWindowTextA(stale, "stale"));
  EXPECT_EQ(GetDC(stale), nullptr);
  RECT r{};
  EXPECT_FALSE(GetClientRect(stale, &r));
  EXPECT_FALSE(IsWindowEnabled(stale));
  EXPECT_EQ(SetTimer(stale, 1, 10, nullptr), 0u);
  EXPECT_FALSE(InvalidateRect(stale, nullptr, TRUE));
  EXPECT_FALSE(DestroyWindow(stale));
}

TEST(DestroyedWindow, ItsHandleNamesNoWindowThoughLaterOnesTakeItsMemory) {
  LoopThread loop(RegisterLogging);
  loop.Run([] {
    std::set<HWND> handles;
    HWND first = nullptr;
    // Made and destroyed one after another, each window's record may take the memory of the one before.
    for (int i = 0; i < 200; ++i) {
      HWND w = MakeWindowWithControls();
      ASSERT_NE(w, nullptr);
      EXPECT_TRUE(handles.insert(w).second) << "window " << i << " was given a handle given out before";
      if (first == nullptr) first = w;
      DestroyWindow(w);
    }
    HWND live = MakeWindowWithControls();
    EXPECT_EQ(handles.count(live), 0u);
    Log.Clear();
    ExpectNamesNoWindow(first);
    EXPECT_TRUE(Log.All().empty()) << "a call on a stale handle reached the live window";
    DestroyWindow(live);
  });
  ASSERT_TRUE(test_host::WaitLoopQuiet(5000));
  EXPECT_TRUE(Log.All().empty()) << "a message posted to a stale handle reached a window";
}

TEST(DestroyedWindow, DestroyedByItsOwnProcedureGoesWhenTheProcedureReturns) {
  LoopThread loop(RegisterLogging);
  loop.Run([] {
    const long before = test_host::WindowRecords();
    HWND w = MakeWindowWithControls();
    EXPECT_EQ(SendMessageA(w, DestroyYourself, 0, 0), 7) << "the procedure went on with its window gone";
    EXPECT_EQ(RecordsInsideTheDestroy.load(), before + 1) << "the controls go at once, the window when it returns";
    EXPECT_EQ(test_host::WindowRecords(), before);
    EXPECT_FALSE(IsWindow(w));
  });
}

// The worker draws into the main window from its own thread while the window's thread may destroy it.
TEST(DestroyedWindow, APictureAnotherThreadDrawsIntoLastsUntilItLetsGo) {
  HWND main = nullptr;
  LoopThread loop([&] {
    RegisterLogging();
    main = MakeWindowWithControls();
  });
  const long withMain = test_host::WindowRecords();
  HDC dc = GetDC(main);  // this thread is not the window's
  ASSERT_NE(dc, nullptr);
  loop.Run([&] { DestroyWindow(main); });
  EXPECT_FALSE(IsWindow(main));
  EXPECT_EQ(test_host::WindowRecords(), withMain - 2) << "the controls go, the window whose picture is drawn into stays";
  // Drawing into a window that is gone changes nothing anyone sees, and is no fault.
  EXPECT_TRUE(BitBlt(dc, 0, 0, 100, 100, dc, 10, 10, SRCCOPY));
  EXPECT_EQ(ReleaseDC(main, dc), 1);
  EXPECT_EQ(test_host::WindowRecords(), withMain - 3);
}

TEST(DestroyedWindow, WhatWasQueuedForItGoesNowhere) {
  HWND doomed = nullptr, after = nullptr;
  LoopThread loop([&] {
    RegisterLogging();
    doomed = MakeWindowWithControls();
  });
  // Posted, timed and clicked while the window's thread is busy, then destroyed before it gets to them.
  loop.Run([&] {
    PostMessageA(doomed, Noted, 3, 0);
    SetTimer(doomed, 5, 10, nullptr);
    headless::Click(47, 76);
    DestroyWindow(doomed);
    after = MakeWindowWithControls();
  });
  ASSERT_TRUE(test_host::WaitLoopQuiet(5000));
  ASSERT_TRUE(IsWindow(after));
  for (const SeenMessage& m : Log.All()) {
    EXPECT_NE(m.msg, Noted) << "a message posted to the destroyed window was delivered";
    EXPECT_NE(m.msg, WM_TIMER) << "the destroyed window's timer came";
  }
  loop.Run([&] { DestroyWindow(after); });
}

}  // namespace
