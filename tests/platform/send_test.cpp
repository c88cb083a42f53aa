// SendMessageA across threads: answered by the window's thread, also from inside a message box's loop;
// refused at once when nobody can answer. The message box as a window of its own and the ways it ends.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "loop_thread.h"
#include "platform/core/controls/control_paint.h"
#include "platform/core/draw/font.h"
#include "platform/headless/headless.h"

using core::DialogFont;
using core::FontCellHeight;
using core::FontTextWidth;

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

// Shows a box from the loop's thread, as a window procedure would; the future holds MessageBoxA's result.
std::future<int> ShowBox(LoopThread& loop, const char* text, UINT type = MB_OK | MB_ICONERROR) {
  return std::async(std::launch::async, [&loop, text, type] {
    int result = -1;
    loop.Run([&result, text, type] { result = MessageBoxA(Main, text, "Error", type); });
    return result;
  });
}

// Waits (bounded) until a message box is on the screen, or gone.
bool BoxOpenIs(bool open) {
  const auto until = Clock::now() + 5s;
  while (headless::BoxOpen() != open) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

TEST(MessageBox, IsAWindowOfItsOwnOverItsDisabledOwnerUntilAnswered) {
  LoopThread loop(MakeMain);
  headless::ClearMessageBoxes();
  auto box = ShowBox(loop, "'x' is not a valid floating point value");
  ASSERT_TRUE(BoxOpenIs(true));
  const auto boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'x' is not a valid floating point value");
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_TRUE(headless::BoxOwnedByMain());
  EXPECT_FALSE(IsWindowEnabled(Main));
  EXPECT_EQ(box.wait_for(50ms), std::future_status::timeout) << "the box went away by itself";
  headless::BoxPressKey(VK_RETURN);
  ASSERT_EQ(box.wait_for(5s), std::future_status::ready);
  EXPECT_EQ(box.get(), IDOK);
  EXPECT_FALSE(headless::BoxOpen());
  EXPECT_TRUE(IsWindowEnabled(Main));
}

TEST(MessageBox, SendsDuringTheBoxAreAnsweredAtOnce) {
  LoopThread loop(MakeMain);
  auto box = ShowBox(loop, "text");
  ASSERT_TRUE(BoxOpenIs(true));
  EXPECT_EQ(OnOtherThread([] { return SendMessageA(Main, Ask, 1, 1); }), 3);
  EXPECT_TRUE(OnOtherThread([] { return SetWindowTextA(Main, "Goal achieved!"); }));
  EXPECT_EQ(headless::Title(), "Goal achieved!");
  EXPECT_TRUE(headless::BoxOpen());
  headless::BoxPressKey(VK_ESCAPE);
  ASSERT_EQ(box.wait_for(5s), std::future_status::ready);
}

// The box's client size and outer position, while it is up.
struct TPlacement {
  int x = 0, y = 0, clientW = 0, clientH = 0;
  int outerW() const { return clientW + 2 * GetSystemMetrics(SM_CXFIXEDFRAME); }
  int outerH() const { return clientH + 2 * GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION); }
};

// Shows a box with the text, reads where it stands, and answers it.
TPlacement PlacementOfABox(LoopThread& loop, const std::string& text) {
  TPlacement p;
  auto box = ShowBox(loop, text.c_str());
  EXPECT_TRUE(BoxOpenIs(true));
  EXPECT_TRUE(headless::BoxPlacement(&p.x, &p.y, &p.clientW, &p.clientH));
  headless::BoxPressKey(VK_RETURN);
  EXPECT_EQ(box.wait_for(5s), std::future_status::ready);
  return p;
}

TEST(MessageBox, IsSizedToItsTextAndCentredOverItsOwner) {
  // The owner away from the screen's middle, so that the two places differ.
  LoopThread loop([] {
    RegisterTestClass("Answering", AnsweringProc);
    Main = CreateWindowExA(0, "Answering", " Vexlora", WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, 40, 30, 450, 350,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  });
  const std::string shortText = "'abc' is not a valid floating point value";
  const std::string longerText = "'abc, def and more' is not a valid floating point value";
  const TPlacement shorter = PlacementOfABox(loop, shortText);
  const TPlacement longer = PlacementOfABox(loop, longerText);
  EXPECT_EQ(longer.clientW - shorter.clientW,
            FontTextWidth(DialogFont(), longerText) - FontTextWidth(DialogFont(), shortText));
  EXPECT_EQ(longer.clientH, shorter.clientH);
  for (const TPlacement& p : {shorter, longer}) {
    EXPECT_LE(std::abs(2 * p.x + p.outerW() - (2 * 40 + 450)), 1) << "not centred across the owner";
    EXPECT_LE(std::abs(2 * p.y + p.outerH() - (2 * 30 + 350)), 1) << "not centred down the owner";
  }
  // A line wider than five eighths of the screen is wrapped: a taller box, no wider than that.
  std::string wide;
  while (FontTextWidth(DialogFont(), wide) < 3 * 1024) wide += "a word ";
  const TPlacement wrapped = PlacementOfABox(loop, wide);
  EXPECT_GE(wrapped.clientH, shorter.clientH + 2 * FontCellHeight(DialogFont()));
  EXPECT_LE(wrapped.clientW, 1024 * 5 / 8);
  // Over a minimised owner, the box stands in the middle of the screen.
  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  const TPlacement alone = PlacementOfABox(loop, shortText);
  EXPECT_LE(std::abs(2 * alone.x + alone.outerW() - 1024), 1);
  EXPECT_LE(std::abs(2 * alone.y + alone.outerH() - 768), 1);
}

TEST(MessageBox, ShowsTheErrorIconOnlyWhenAskedFor) {
  LoopThread loop(MakeMain);
  for (const UINT type : {MB_OK | MB_ICONERROR, MB_OK}) {
    auto box = ShowBox(loop, "text", type);
    ASSERT_TRUE(BoxOpenIs(true));
    ASSERT_TRUE(headless::WaitInputHandled());
    TPlacement p;
    ASSERT_TRUE(headless::BoxPlacement(&p.x, &p.y, &p.clientW, &p.clientH));
    int red = 0;
    for (int y = 0; y < p.clientH; ++y) {
      for (int x = 0; x < p.clientW; ++x) red += headless::BoxPixel(x, y) == 0x0000FF ? 1 : 0;
    }
    EXPECT_EQ(red > 0, type == (MB_OK | MB_ICONERROR)) << red << " red pixels";
    headless::BoxPressKey(VK_RETURN);
    ASSERT_EQ(box.wait_for(5s), std::future_status::ready);
  }
}

// What ends a box that nobody answers, and what becomes of the loop outside it.
struct TUnansweredEnd {
  const char* name;
  std::function<void(LoopThread&)> end;
  int exitCode;
};

void PrintTo(const TUnansweredEnd& c, std::ostream* out) { *out << c.name; }

class UnansweredBoxTest : public testing::TestWithParam<TUnansweredEnd> {};

TEST_P(UnansweredBoxTest, EndsTheBoxAndLeavesTheRestToTheLoopOutside) {
  const TUnansweredEnd& c = GetParam();
  LoopThread loop(MakeMain);
  auto box = ShowBox(loop, "text");
  ASSERT_TRUE(BoxOpenIs(true));
  c.end(loop);
  ASSERT_EQ(box.wait_for(5s), std::future_status::ready);
  EXPECT_FALSE(headless::BoxOpen());
  ASSERT_TRUE(loop.WaitEnded());
  EXPECT_EQ(loop.ExitCode(), c.exitCode);
}

const TUnansweredEnd UnansweredEnds[] = {
    // The quit is kept for the loop outside, with its code.
    {"QuitPosted", [](LoopThread& loop) { loop.Run([] { PostQuitMessage(7); }); }, 7},
    // The window manager's close of the disabled owner goes on once the box is gone: the window is
    // destroyed and its WM_DESTROY ends the loop.
    {"OwnerClosed", [](LoopThread&) { headless::Close(); }, 0},
    // A box does not outlive its owner.
    {"OwnerDestroyed", [](LoopThread& loop) { loop.Run([] { DestroyWindow(Main); }); }, 0},
};

INSTANTIATE_TEST_SUITE_P(Ends, UnansweredBoxTest, testing::ValuesIn(UnansweredEnds),
                         [](const testing::TestParamInfo<TUnansweredEnd>& info) { return std::string(info.param.name); });

}  // namespace
