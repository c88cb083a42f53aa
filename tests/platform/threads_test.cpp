// Threads for the program: CreateThread, waiting with a time-out, closing the handle, Sleep.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>

#include "platform/win32.h"

namespace {

// Runs the layer's CreateThread, WaitForSingleObject, CloseHandle and Sleep against real threads.
// Promises hold a thread at a known point, so a test can tell a running thread from a finished one
// without guessing at timing. This one is shared by Worker and the first test; a promise hands out
// its future once, so only one thread may run Worker.
std::promise<void> Release;
std::atomic<int> Seen{0};

DWORD Worker(void* param) {
  Seen = *static_cast<int*>(param);
  Release.get_future().wait();
  return 9;
}

DWORD Quick(void* /*param*/) { return 0; }

TEST(Threads, RunWithTheirParameterAndCanBeWaitedFor) {
  int value = 42;
  DWORD id = 0;
  HANDLE t = CreateThread(nullptr, 0, Worker, &value, 0, &id);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(id, 0u);
  // Worker cannot return before Release is set, so this wait has to run out.
  EXPECT_EQ(WaitForSingleObject(t, 20), WAIT_TIMEOUT);
  Release.set_value();
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(Seen.load(), 42);
  // A finished thread's handle stays signalled, so a second wait returns at once even without a
  // time limit.
  EXPECT_EQ(WaitForSingleObject(t, INFINITE), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(t));
}

TEST(Threads, HandleOfARunningThreadCanBeClosed) {
  std::promise<void> go;
  auto started = go.get_future();
  // Static because the lambda must capture nothing to become a plain function pointer, and because
  // the thread, no longer waited for, may still use it after the test returns.
  static std::promise<void> finish;
  HANDLE t = CreateThread(
      nullptr, 0, [](void* p) -> DWORD {
        static_cast<std::promise<void>*>(p)->set_value();
        finish.get_future().wait();
        return 0;
      },
      &go, 0, nullptr);
  ASSERT_NE(t, nullptr);
  // Makes sure the thread is running, not merely created, when its handle is closed.
  started.wait();
  EXPECT_TRUE(CloseHandle(t));  // the thread goes on by itself
  finish.set_value();
  HANDLE q = CreateThread(nullptr, 0, Quick, nullptr, 0, nullptr);
  EXPECT_EQ(WaitForSingleObject(q, 5000), WAIT_OBJECT_0);
  EXPECT_TRUE(CloseHandle(q));
  EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(Threads, SleepPausesAtLeastTheTimeAsked) {
  const auto start = std::chrono::steady_clock::now();
  Sleep(15);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(15));
}

}  // namespace
