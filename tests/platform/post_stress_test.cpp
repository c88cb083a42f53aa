// Posting from several threads at once: nothing lost, each thread's messages in the order it posted them.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "loop_thread.h"

namespace {

constexpr int Posters = 4;
constexpr int PostsEach = 25000;
constexpr UINT Counted = WM_USER + 5;

std::vector<int> NextExpected(Posters, 0);
int OutOfOrder = 0;
int Received = 0;

LRESULT CountingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == Counted) {
    const auto poster = static_cast<int>(wParam);
    const auto seq = static_cast<int>(lParam);
    if (seq != NextExpected[poster]) ++OutOfOrder;
    NextExpected[poster] = seq + 1;
    if (++Received == Posters * PostsEach) PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

TEST(PostStress, ManyThreadsLoseNothingAndKeepTheirOrder) {
  RegisterTestClass("Counting", CountingProc);
  HWND w = MakeMainWindow("Counting");
  ASSERT_NE(w, nullptr);
  std::atomic<int> refused{0};
  std::vector<std::thread> posters;
  for (int p = 0; p < Posters; ++p) {
    posters.emplace_back([w, p, &refused] {
      for (int i = 0; i < PostsEach; ++i) {
        if (!PostMessageA(w, Counted, static_cast<WPARAM>(p), i)) ++refused;
      }
    });
  }
  // The loop runs here while the posters post; it ends with the last message.
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) DispatchMessageA(&msg);
  for (auto& t : posters) t.join();
  EXPECT_EQ(refused.load(), 0);
  EXPECT_EQ(Received, Posters * PostsEach);
  EXPECT_EQ(OutOfOrder, 0);
  for (int p = 0; p < Posters; ++p) EXPECT_EQ(NextExpected[p], PostsEach);
}

}  // namespace
