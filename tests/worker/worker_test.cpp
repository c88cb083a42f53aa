// The worker's loops with counting hooks: redraws, the goal, a Stop mid-batch, shutdown and the lock rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/game_state.h"
#include "motion/simulation_worker.h"
#include "motion/state_lock.h"

namespace {

using Clock = std::chrono::steady_clock;

// A velocity small enough that a tile crosses no wall and no other tile during a test, and a binary fraction,
// so that the step count can be read back exactly from the tile's position.
constexpr long double Creep = 1.0L / (1ull << 30);

// What the fake hooks saw, guarded by its own mutex.
struct THookLog {
  std::mutex mutex;
  std::vector<std::string> events;    // "draw", "title", "click", "release" in order
  std::vector<long double> drawnAtX;  // tile 1's X at every draw
  int lockHeldAtDraw = 0;             // draws during which another thread could not take StateLock
  int lockFreeAtTitle = 0;            // title changes during which another thread could take StateLock
};
THookLog Log;

bool OtherThreadCanTakeStateLock() {
  return std::async(std::launch::async, [] {
           if (!StateLock.try_lock()) return false;
           StateLock.unlock();
           return true;
         }).get();
}

void Record(const char* event) {
  std::lock_guard<std::mutex> guard(Log.mutex);
  Log.events.push_back(event);
}

void FakeDrawField() {
  const bool held = !OtherThreadCanTakeStateLock();
  std::lock_guard<std::mutex> guard(Log.mutex);
  Log.events.push_back("draw");
  Log.drawnAtX.push_back(Tiles[1].X);
  if (held) ++Log.lockHeldAtDraw;
}

void FakeSetGoalTitle() {
  const bool free = OtherThreadCanTakeStateLock();
  std::lock_guard<std::mutex> guard(Log.mutex);
  Log.events.push_back("title");
  if (free) ++Log.lockFreeAtTitle;
}

void FakePostGoalClick() { Record("click"); }
void FakeReleaseFrame() { Record("release"); }

std::vector<std::string> Events() {
  std::lock_guard<std::mutex> guard(Log.mutex);
  return Log.events;
}

size_t DrawCount() {
  std::lock_guard<std::mutex> guard(Log.mutex);
  return Log.drawnAtX.size();
}

// Waits for a condition, bounded.
bool WaitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = Clock::now() + limit;
  while (!condition()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void PlaceTile(int n, int col, int row, long double vx, long double vy) {
  Tiles[n].X = FieldRect.Left + (col - 1) * TileSize;
  Tiles[n].Y = FieldRect.Top + (row - 1) * TileSize;
  Tiles[n].VX = vx;
  Tiles[n].VY = vy;
}

// Every tile on its goal cell and at rest: the first batch end finds the goal.
void StageGoal() {
  for (int n = 1; n <= 5; ++n) PlaceTile(n, (n - 1) % 3 + 1, (n - 1) / 3 + 1, 0, 0);
}

// Tiles 2, 3, 4 on row 1 and tiles 1 and 5 on row 2 (never the goal); tile 1 creeps right, the others rest.
void StageCreep() {
  PlaceTile(2, 1, 1, 0, 0);
  PlaceTile(3, 2, 1, 0, 0);
  PlaceTile(4, 3, 1, 0, 0);
  PlaceTile(1, 1, 2, Creep, 0);
  PlaceTile(5, 3, 2, 0, 0);
}

// Steps taken so far, read from tile 1's position in the creeping layout.
long double StepsFromX(long double x) { return (x - FieldRect.Left) / Creep; }

class WorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FieldRect = PlayingField;
    WorkerHooks = TWorkerHooks{FakeDrawField, FakeSetGoalTitle, FakePostGoalClick, FakeReleaseFrame};
    Running = true;
    Moving = false;
  }

  void Start() { worker_ = std::thread(SimulationThread); }

  void StartRun() {
    Moving = true;
    WakeWorker();
  }

  // Lowers Moving and returns once the worker can take no further step.
  void StopRun() {
    Moving = false;
    StateGuard guard;  // the worker leaves its batch at the next look at Moving and lets go of the lock
  }

  void TearDown() override {
    Running = false;
    Moving = false;
    WakeWorker();
    if (worker_.joinable()) worker_.join();
  }

  std::thread worker_;
};

TEST_F(WorkerTest, GoalWithShowMotionDrawsTwiceAndTheSecondComesAfterTheTitle) {
  ShowMotion = true;
  StageGoal();
  Start();
  StartRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 4; }));
  ASSERT_TRUE(WaitFor([] { return !Moving; }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"draw", "title", "draw", "click"}));
}

TEST_F(WorkerTest, GoalWithoutShowMotionDrawsOnce) {
  ShowMotion = false;
  StageGoal();
  Start();
  StartRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 3; }));
  ASSERT_TRUE(WaitFor([] { return !Moving; }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"title", "draw", "click"}));
}

TEST_F(WorkerTest, AfterTheGoalTheWorkerIdlesUntilTheNextRun) {
  ShowMotion = false;
  StageGoal();
  Start();
  StartRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 3 && !Moving; }));
  const std::uint64_t stepsAtGoal = StepsTaken.load();
  EXPECT_EQ(stepsAtGoal, static_cast<std::uint64_t>(StepsPerFrame));
  // Still at the goal: the next run ends at its first batch end as well.
  StartRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 6 && !Moving; }));
  EXPECT_EQ(StepsTaken.load(), 2u * StepsPerFrame);
}

TEST_F(WorkerTest, DrawsEveryFortyStepsWhileShowMotionIsRaisedAndNoneWhileLowered) {
  ShowMotion = true;
  StageCreep();
  Start();
  StartRun();
  ASSERT_TRUE(WaitFor([] { return DrawCount() >= 5; }));
  StopRun();
  {
    std::lock_guard<std::mutex> guard(Log.mutex);
    for (size_t i = 0; i < Log.drawnAtX.size(); ++i) {
      EXPECT_EQ(StepsFromX(Log.drawnAtX[i]), static_cast<long double>(StepsPerFrame * (i + 1))) << "draw " << i;
    }
  }
  const size_t drawsBefore = DrawCount();
  const long double stepsBefore = StepsFromX(Tiles[1].X);
  ShowMotion = false;
  StartRun();
  ASSERT_TRUE(WaitFor([&] {
    StateGuard guard;
    return StepsFromX(Tiles[1].X) >= stepsBefore + 100 * StepsPerFrame;
  }));
  StopRun();
  EXPECT_EQ(DrawCount(), drawsBefore);
}

TEST_F(WorkerTest, StopMidBatchCompletesTheStepAndTheNextRunCountsAFreshForty) {
  // No drawing while a stop inside a batch is sought: where a draw takes much longer than forty steps (a
  // sanitized build), most stops would come while it runs and so fall on a batch end.
  ShowMotion = false;
  StageCreep();
  Start();
  long double stoppedAt = 0;
  // A stop lands on a batch end about once in forty; try again until it falls inside a batch.
  for (int attempt = 0; attempt < 200; ++attempt) {
    StartRun();
    const std::uint64_t steps = StepsTaken.load();
    ASSERT_TRUE(WaitFor([&] { return StepsTaken.load() > steps; }));
    StopRun();
    stoppedAt = StepsFromX(Tiles[1].X);
    if (std::fmod(stoppedAt, StepsPerFrame) != 0) break;
  }
  ASSERT_NE(std::fmod(stoppedAt, StepsPerFrame), 0) << "every stop fell on a batch end";
  EXPECT_EQ(static_cast<long double>(StepsTaken.load()), stoppedAt);  // partial batches are counted too
  ShowMotion = true;
  const size_t draws = DrawCount();
  StartRun();
  ASSERT_TRUE(WaitFor([&] { return DrawCount() > draws; }));
  StopRun();
  std::lock_guard<std::mutex> guard(Log.mutex);
  EXPECT_EQ(StepsFromX(Log.drawnAtX[draws]), stoppedAt + StepsPerFrame);
}

TEST_F(WorkerTest, DrawsHoldTheLockAndTheGoalTitleDoesNot) {
  ShowMotion = true;
  StageGoal();
  Start();
  StartRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 4 && !Moving; }));
  std::lock_guard<std::mutex> guard(Log.mutex);
  EXPECT_EQ(Log.lockHeldAtDraw, 2);
  EXPECT_EQ(Log.lockFreeAtTitle, 1);
}

TEST_F(WorkerTest, WindowThreadAndWorkerTakeTurnsWithTheLockDuringARun) {
  ShowMotion = false;
  StageCreep();
  Start();
  StartRun();
  // The worker takes the lock again right after every batch. A window's thread that takes it now and then
  // must get in between batches, and the worker must have stepped on between any two of its guards.
  long double lastSeen = -1;
  int advanced = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  for (int i = 0; i < 200 && Clock::now() < end; ++i) {
    {
      StateGuard guard;
      const long double steps = StepsFromX(Tiles[1].X);
      if (steps > lastSeen) ++advanced;
      lastSeen = steps;
    }
    WaitFor([&] { return StepsTaken.load() > static_cast<std::uint64_t>(lastSeen); });
  }
  StopRun();
  EXPECT_EQ(advanced, 200);
}

TEST_F(WorkerTest, EndsWhileIdleAndReleasesTheFrame) {
  Start();
  ASSERT_TRUE(WaitFor([] { return true; }));
  Running = false;
  WakeWorker();
  worker_.join();
  EXPECT_EQ(Events(), (std::vector<std::string>{"release"}));
}

TEST_F(WorkerTest, EndsDuringARunAndReleasesTheFrame) {
  ShowMotion = true;
  StageCreep();
  Start();
  StartRun();
  ASSERT_TRUE(WaitFor([] { return DrawCount() >= 2; }));
  Running = false;
  Moving = false;
  WakeWorker();
  worker_.join();
  const std::vector<std::string> events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "release");
  EXPECT_EQ(std::count(events.begin(), events.end(), "release"), 1);
}

}  // namespace
