// The run control's waits, hammered: the worker must wake from each of them every time, with every C++
// library the program is built with. A wake-up that is lost leaves the worker asleep for good; each round
// here waits for the worker to move on (bounded), so a single lost one fails the test instead of hiding in a
// later notification.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#include "board/game_state.h"
#include "board/random.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "motion/worker_hooks.h"

namespace {

using Clock = std::chrono::steady_clock;

// Far longer than any scheduling delay: the program itself gives its worker 10 s to end after the window
// has closed.
constexpr auto Patience = std::chrono::seconds(10);

#ifdef VEXLORA_SHORT_TESTS
constexpr int Rounds = 300;  // a sanitized build takes many times longer per round
#else
constexpr int Rounds = 3000;
#endif

void NoDraw() {}
void NoTitle() {}
void NoClick() {}
void NoRelease() {}

// Every tile at rest, off its goal cell: a run goes on stepping and never ends by itself.
const std::uint32_t AtRest[2 * TileCount] = {0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u,
                                             0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u, 0x80000000u};
void DealNoGoal() {
  const int cells[TileCount + 1][2] = {{0, 0}, {1, 2}, {1, 1}, {2, 1}, {3, 1}, {3, 2}};  // col, row of tile n
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].X = FieldRect.Left + (cells[n][0] - 1) * TileSize;
    Tiles[n].Y = FieldRect.Top + (cells[n][1] - 1) * TileSize;
  }
}

// Polls without sleeping: a sleep of a millisecond can last fifteen on Windows, and the rounds are many.
template <class Condition>
bool SpinUntil(Condition condition) {
  const auto end = Clock::now() + Patience;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::yield();
  }
  return true;
}

class RunControlStress : public ::testing::Test {
 protected:
  void SetUp() override {
    FieldRect = PlayingField;
    WorkerHooks = TWorkerHooks{NoDraw, NoTitle, NoClick, NoRelease};
    DealNoGoal();
  }

  void StartWorker() {
    PrepareWorker();
    ended_ = false;
    worker_ = std::thread([this] {
      SimulationThread();
      ended_ = true;
    });
  }

  static void Go() {
    ScriptRandomWords(AtRest, 2 * TileCount);
    StartRun(1);
  }

  // A worker that never ends fails here, and the failure ends the process before the join could hang.
  void EndWorker() {
    EndRunsForShutdown();
    ASSERT_TRUE(SpinUntil([this] { return ended_.load(); })) << "the worker did not end after the shutdown";
    worker_.join();
  }

  void TearDown() override {
    if (worker_.joinable()) EndWorker();
  }

  std::thread worker_;
  std::atomic<bool> ended_{false};
};

// The window's thread takes the state lock while the worker steps; the worker waits after its batch until
// the window's thread has had its turn, and must then be woken to step on.
TEST_F(RunControlStress, TheWorkerStepsOnAfterEveryTurnOfTheWindowsThread) {
  StartWorker();
  Go();
  for (int round = 0; round < Rounds; ++round) {
    std::uint64_t seen;
    {
      StateGuard guard;
      seen = StepsTaken.load();
    }
    ASSERT_TRUE(SpinUntil([seen] { return StepsTaken.load() > seen; }))
        << "round " << round << ": the worker slept on after the window's thread had had its turn";
  }
}

// Go and Stop again and again: each Go must wake the idle worker.
TEST_F(RunControlStress, EveryGoWakesTheIdleWorker) {
  StartWorker();
  for (int round = 0; round < Rounds; ++round) {
    const std::uint64_t before = StepsTaken.load();
    Go();
    ASSERT_TRUE(SpinUntil([before] { return StepsTaken.load() > before; }))
        << "round " << round << ": the worker did not start stepping after Go";
    StopRun();
    StateGuard guard;  // the worker has left its batch
  }
}

// The close as the window's thread makes it: the flags lowered, then the state lock taken to release the
// pictures, while the worker is in a run, between two runs or before the first. The worker must end each
// time.
TEST_F(RunControlStress, TheWorkerEndsAfterEveryShutdown) {
  for (int round = 0; round < Rounds / 3; ++round) {
    StartWorker();
    if (round % 3 != 0) {
      const std::uint64_t before = StepsTaken.load();
      Go();
      ASSERT_TRUE(SpinUntil([before] { return StepsTaken.load() > before; })) << "round " << round;
      if (round % 3 == 2) {
        StopRun();
        StateGuard guard;
      }
    }
    EndRunsForShutdown();
    { StateGuard guard; }
    ASSERT_TRUE(SpinUntil([this] { return ended_.load(); }))
        << "round " << round << ": the worker did not end after the shutdown";
    worker_.join();
  }
}

}  // namespace
