// Window timers: WM_TIMER with the timer's id once its period has passed, again every period; after posted
// messages, and one at a time however long the thread kept it waiting; a timer's own procedure; gone after
// KillTimer and with its window; only a window's own thread sets one.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "loop_thread.h"
#include "platform/headless/headless.h"
#include "tests/wait_for.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr UINT Marker = WM_USER + 1;  // posted by the tests, to see where it falls among the timer's messages
constexpr UINT_PTR TimerId = 7;
constexpr UINT PeriodMs = 20;

MessageLog Log;
std::mutex timesLock;
std::vector<Clock::time_point> timerTimes;  // when each WM_TIMER reached the window

LRESULT TimedProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER || msg == Marker) Log.Add(hWnd, msg, wParam, lParam);
  if (msg == WM_TIMER) {
    std::lock_guard<std::mutex> lock(timesLock);
    timerTimes.push_back(Clock::now());
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

std::vector<SeenMessage> TimerMessages() { return Log.Only(WM_TIMER); }

class Timers : public testing::Test {
 protected:
  void SetUp() override {
    Log.Clear();
    {
      std::lock_guard<std::mutex> lock(timesLock);
      timerTimes.clear();
    }
    loop = std::make_unique<LoopThread>([this] {
      RegisterTestClass("Timed", TimedProc);
      window = MakeMainWindow("Timed");
    });
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override { loop.reset(); }

  // Waits until the loop has passed a quiet point after everything so far: a timer due by then has been
  // handed out before it.
  void Settle() { ASSERT_TRUE(headless::WaitInputHandled()); }

  std::unique_ptr<LoopThread> loop;
  HWND window = nullptr;
};

TEST_F(Timers, ComeWithTheirIdEveryPeriodAndNeverEarly) {
  Clock::time_point set;
  loop->Run([&] {
    set = Clock::now();
    EXPECT_EQ(SetTimer(window, TimerId, PeriodMs, nullptr), TimerId);
  });
  ASSERT_TRUE(WaitFor([] { return TimerMessages().size() >= 3; }));
  loop->Run([&] { EXPECT_TRUE(KillTimer(window, TimerId)); });
  for (const SeenMessage& m : TimerMessages()) {
    EXPECT_EQ(m.hwnd, window);
    EXPECT_EQ(m.wParam, TimerId);
    EXPECT_EQ(m.lParam, 0);
  }
  std::lock_guard<std::mutex> lock(timesLock);
  Clock::time_point before = set;
  for (const Clock::time_point t : timerTimes) {
    EXPECT_GE(t - before, std::chrono::milliseconds(PeriodMs));
    before = t;
  }
}

TEST_F(Timers, ComeAfterPostedMessagesAndOneAtATimeForABusyThread) {
  loop->Run([&] {
    SetTimer(window, TimerId, 10, nullptr);
    // Busy for many periods: the timer is due, and stays due once, not once for every period missed.
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    PostMessageA(window, Marker, 0, 0);
  });
  ASSERT_TRUE(WaitFor([] { return TimerMessages().size() >= 2; }));
  loop->Run([&] { KillTimer(window, TimerId); });
  const std::vector<SeenMessage> seen = Log.All();
  EXPECT_EQ(seen[0].msg, Marker);
  EXPECT_EQ(seen[1].msg, WM_TIMER);
  std::lock_guard<std::mutex> lock(timesLock);
  EXPECT_GE(timerTimes[1] - timerTimes[0], std::chrono::milliseconds(10));
}

std::atomic<int> procCalls{0};
HWND procWindow = nullptr;
UINT_PTR procId = 0;
void CountingTimerProc(HWND hWnd, UINT msg, UINT_PTR id, DWORD /*time*/) {
  if (msg != WM_TIMER) return;
  procWindow = hWnd;
  procId = id;
  ++procCalls;
}

TEST_F(Timers, WithAProcedureOfTheirOwnCallItInsteadOfTheWindow) {
  procCalls = 0;
  loop->Run([&] { SetTimer(window, TimerId, 10, CountingTimerProc); });
  ASSERT_TRUE(WaitFor([] { return procCalls.load() >= 2; }));
  loop->Run([&] {
    KillTimer(window, TimerId);
    EXPECT_EQ(procWindow, window);
    EXPECT_EQ(procId, TimerId);
  });
  EXPECT_TRUE(TimerMessages().empty());
}

TEST_F(Timers, StopWithKillTimerAndWithTheirWindow) {
  HWND child = nullptr;
  loop->Run([&] {
    child = CreateWindowExA(0, "Timed", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, window, nullptr, nullptr, nullptr);
    SetTimer(window, TimerId, 10, nullptr);
    SetTimer(child, TimerId, 10, nullptr);
    EXPECT_TRUE(KillTimer(window, TimerId));
    EXPECT_FALSE(KillTimer(window, TimerId));  // gone already
    EXPECT_TRUE(DestroyWindow(child));
    // Both would be due by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  });
  Settle();
  EXPECT_TRUE(TimerMessages().empty());
}

TEST_F(Timers, BelongToTheWindowsThreadAndToAWindow) {
  // This test's thread did not make the window.
  EXPECT_EQ(SetTimer(window, TimerId, 10, nullptr), 0u);
  EXPECT_FALSE(KillTimer(window, TimerId));
  loop->Run([&] {
    EXPECT_EQ(SetTimer(nullptr, TimerId, 10, nullptr), 0u);
    // Set again, it starts its period afresh and is still one timer.
    EXPECT_EQ(SetTimer(window, TimerId, 10, nullptr), TimerId);
    EXPECT_EQ(SetTimer(window, TimerId, 10, nullptr), TimerId);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
  });
  ASSERT_TRUE(WaitFor([] { return !TimerMessages().empty(); }));
  loop->Run([&] { EXPECT_TRUE(KillTimer(window, TimerId)); });
  loop->Run([&] { EXPECT_FALSE(KillTimer(window, TimerId)); });
}

}  // namespace
