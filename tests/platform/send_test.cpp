// SendMessageA across threads: answered by the window's thread; refused at once when nobody can answer.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <future>
#include <thread>

#include "loop_thread.h"
#include "platform/headless/headless.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr UINT Ask = WM_USER + 1;
constexpr UINT SendDuringDestroy = WM_USER + 2;

std::atomic<std::thread::id> AnsweredOn{};
HWND Main = nullptr;
std::function<void()> OnDestroy;

LRESULT AnsweringProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case Ask:
      AnsweredOn = std::this_thread::get_id();
      return static_cast<LRESULT>(wParam * 2 + static_cast<WPARAM>(lParam));
    case WM_DESTROY:
      if (OnDestroy) OnDestroy();
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

void MakeMain() {
  RegisterTestClass("Answering", AnsweringProc);
  Main = MakeMainWindow("Answering", " Vexlora");
}

// Runs f on a fresh thread and returns its result; a call that would wait for an answer that never comes
// fails the bound instead of hanging the test.
template <typename F>
auto OnOtherThread(F f, std::chrono::milliseconds bound = 5000ms) {
  auto fut = std::async(std::launch::async, f);
  if (fut.wait_for(bound) != std::future_status::ready) {
    ADD_FAILURE() << "the call did not return: it waits for an answer that never comes";
    std::fflush(stdout);
    std::_Exit(1);  // the waiting thread cannot be taken back; end the test's process
  }
  return fut.get();
}

TEST(CrossThreadSend, IsAnsweredOnTheWindowsThread) {
  std::thread::id loopId;
  LoopThread loop([&loopId] {
    loopId = std::this_thread::get_id();
    MakeMain();
  });
  const LRESULT r = OnOtherThread([] { return SendMessageA(Main, Ask, 20, 2); });
  EXPECT_EQ(r, 42);
  EXPECT_EQ(AnsweredOn.load(), loopId);
}

TEST(CrossThreadSend, TitleReadsTheNewTextWhenSetWindowTextReturns) {
  LoopThread loop(MakeMain);
  const std::string seen = OnOtherThread([] {
    SetWindowTextA(Main, "Goal achieved!");
    return headless::Title();
  });
  EXPECT_EQ(seen, "Goal achieved!");
  char buffer[256];
  EXPECT_EQ(OnOtherThread([&buffer] { return GetWindowTextA(Main, buffer, 256); }), 14);
  EXPECT_STREQ(buffer, "Goal achieved!");
}

TEST(CrossThreadSend, ToADestroyedWindowReturnsZeroAtOnce) {
  LoopThread loop(MakeMain);
  loop.Run([] { DestroyWindow(Main); });
  ASSERT_TRUE(loop.WaitEnded());
  EXPECT_EQ(OnOtherThread([] { return SendMessageA(Main, Ask, 1, 1); }), 0);
  char buffer[16] = "untouched";
  EXPECT_EQ(OnOtherThread([&buffer] { return GetWindowTextA(Main, buffer, 16); }), 0);
  EXPECT_STREQ(buffer, "");
}

TEST(CrossThreadSend, AfterTheLoopEndedReturnsZeroAtOnce) {
  // The window still exists, but its thread will never read its queue again.
  LoopThread loop(MakeMain);
  loop.Run([] { PostQuitMessage(3); });
  ASSERT_TRUE(loop.WaitEnded());
  EXPECT_EQ(loop.ExitCode(), 3);
  EXPECT_TRUE(IsWindow(Main));
  EXPECT_EQ(OnOtherThread([] { return SendMessageA(Main, Ask, 1, 1); }), 0);
  EXPECT_FALSE(OnOtherThread([] { return SetWindowTextA(Main, "late"); }));
}

TEST(CrossThreadSend, WaitingSenderIsReleasedWhenTheWindowIsDestroyed) {
  // The window's thread is inside WM_DESTROY and waits there for the sender: the send must give up.
  std::promise<LRESULT> sent;
  auto result = sent.get_future();
  std::thread sender;
  OnDestroy = [&] {
    sender = std::thread([&sent] { sent.set_value(SendMessageA(Main, Ask, 1, 1)); });
    EXPECT_EQ(result.wait_for(5s), std::future_status::ready);
  };
  LoopThread loop(MakeMain);
  loop.Run([] { DestroyWindow(Main); });
  ASSERT_TRUE(loop.WaitEnded());
  sender.join();
  EXPECT_EQ(result.get(), 0);
  OnDestroy = nullptr;
}

TEST(CrossThreadSend, PendingSendIsAnsweredWhenTheThreadComesBackToItsLoop) {
  // The window's thread is busy when the send comes; the send waits and is answered afterwards.
  std::promise<void> busy, entered;
  auto release = busy.get_future().share();
  LoopThread loop(MakeMain);
  std::thread blocker([&] {
    loop.Run([release, &entered] {
      entered.set_value();
      release.wait();
    });
  });
  entered.get_future().wait();
  auto answer = std::async(std::launch::async, [] { return SendMessageA(Main, Ask, 5, 0); });
  EXPECT_EQ(answer.wait_for(50ms), std::future_status::timeout);
  busy.set_value();
  ASSERT_EQ(answer.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(answer.get(), 10);
  blocker.join();
}

TEST(CrossThreadSend, OnTheSameThreadIsADirectCall) {
  LoopThread loop(MakeMain);
  loop.Run([] {
    EXPECT_EQ(SendMessageA(Main, Ask, 3, 1), 7);
    EXPECT_EQ(AnsweredOn.load(), std::this_thread::get_id());
  });
}

TEST(MessageBox, IsShownModallyAndRecorded) {
  LoopThread loop(MakeMain);
  headless::ClearMessageBoxes();
  int result = 0;
  loop.Run([&result] { result = MessageBoxA(Main, "'x' is not a valid floating point value", "Error", MB_OK); });
  EXPECT_EQ(result, IDOK);
  const auto boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'x' is not a valid floating point value");
  EXPECT_EQ(boxes[0].caption, "Error");
}

// Waits (bounded) until a message box has been put up.
bool BoxShown() {
  const auto until = Clock::now() + 5s;
  while (headless::MessageBoxes().empty()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(MessageBox, SendsDuringTheBoxNeverWaitForIt) {
  // While the box is up the window's thread cannot answer: a send is refused at once, a title change is
  // kept and carried out as soon as the box goes away.
  LoopThread loop(MakeMain);
  headless::HoldMessageBoxes(true);
  auto box = std::async(std::launch::async, [&loop] {
    loop.Run([] { MessageBoxA(Main, "text", "caption", MB_OK); });
  });
  ASSERT_TRUE(BoxShown());
  EXPECT_EQ(OnOtherThread([] { return SendMessageA(Main, Ask, 1, 1); }), 0);
  EXPECT_TRUE(OnOtherThread([] { return SetWindowTextA(Main, "Goal achieved!"); }));
  EXPECT_EQ(headless::Title(), " Vexlora");
  headless::HoldMessageBoxes(false);
  ASSERT_EQ(box.wait_for(5s), std::future_status::ready);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(headless::Title(), "Goal achieved!");
  EXPECT_EQ(OnOtherThread([] { return SendMessageA(Main, Ask, 1, 1); }), 3);  // answered again afterwards
}

}  // namespace
