// The main() of every GoogleTest program here: GoogleTest's own, and a test that fails ends its process.
//
// A failed check leaves behind whatever it found wrong: a message box nobody answers, a thread that never
// returns, a window that never closes. The test's cleanup (destructors of futures, loop threads, windows)
// would then wait on that state for ever, and the failure, already reported, would turn into a hang that
// only the test's timeout ends. So after the report the process ends with exit code 1, without running
// any cleanup: at once for a fatal failure (ASSERT_*, after which the test only cleans up), and for a
// non-fatal one (EXPECT_*) when the test ends, or GraceSeconds after the failure if it never does, so that
// the test's other checks still get reported.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

constexpr int GraceSeconds = 10;

// The test that runs, as "Suite.Name": set when it starts, as GoogleTest's own record of it cannot be read
// while a failure is being reported (it is locked then).
std::string currentTest;

[[noreturn]] void EndProcess(const std::string& why) {
  std::printf("[  FAILED  ] %s: %s\n", currentTest.c_str(), why.c_str());
  std::fflush(stdout);
  std::fflush(stderr);
  _exit(1);
}

class EndOnFailure : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& test) override {
    currentTest = std::string(test.test_suite_name()) + "." + test.name();
  }
  // Called after GoogleTest's own printer has reported the failure (listeners are called in the order
  // they were added, the printer first).
  void OnTestPartResult(const testing::TestPartResult& result) override {
    if (!result.failed()) return;
    if (result.fatally_failed()) EndProcess("the process ends here, before the test's cleanup");
    if (graceStarted_.exchange(true)) return;  // a failure may be reported on any of the test's threads
    std::thread([] {
      std::this_thread::sleep_for(std::chrono::seconds(GraceSeconds));
      EndProcess("the test did not end within " + std::to_string(GraceSeconds) + " s of its failure");
    }).detach();
  }
  // Called before the printer's own end of the test (end events go to the listeners in reverse order).
  void OnTestEnd(const testing::TestInfo& test) override {
    if (test.result()->Failed()) EndProcess("the process ends with the failed test");
  }
  std::atomic<bool> graceStarted_{false};
};

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  testing::UnitTest::GetInstance()->listeners().Append(new EndOnFailure);
  return RUN_ALL_TESTS();
}
