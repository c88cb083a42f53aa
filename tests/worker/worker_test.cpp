// The worker's loops with counting hooks, driven through run control; every test starts from a fresh log.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/game_state.h"
#include "board/random.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "motion/worker_hooks.h"
#include "tests/wait_for.h"

namespace {

using Clock = std::chrono::steady_clock;

// A velocity small enough that a tile crosses no wall and no other tile during a test, and a binary fraction,
// so that the step count can be read back exactly from the tile's position.
constexpr Real Creep = 0x1p-30;

// What the fake hooks saw, guarded by its own mutex.
struct THookLog {
  std::mutex mutex;
  std::vector<std::string> events;    // "draw", "title", "click", "release" in order
  std::vector<Real> drawnAtX;         // tile 1's X at every draw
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

void ClearLog() {
  std::lock_guard<std::mutex> guard(Log.mutex);
  Log.events.clear();
  Log.drawnAtX.clear();
  Log.lockHeldAtDraw = 0;
  Log.lockFreeAtTitle = 0;
}

// The random words that make StartRun(1) give a velocity component v: (0.5 - word * 2^-32) / 1 = v.
constexpr std::uint32_t AtRest = 0x80000000u;
constexpr std::uint32_t Creeping = 0x7ffffffcu;  // 0.5 - Creep
static_assert(Real(0.5) - Real(Creeping) * Real(0x1p-32) == Creep);

// What StartRun draws for VX1, VY1, ... VY5: set by the staging below.
std::uint32_t StagedDraws[2 * TileCount];

void PlaceTile(int n, int col, int row, std::uint32_t vxDraw) {
  Tiles[n].X = FieldRect.Left + (col - 1) * TileSize;
  Tiles[n].Y = FieldRect.Top + (row - 1) * TileSize;
  StagedDraws[2 * (n - 1)] = vxDraw;
  StagedDraws[2 * (n - 1) + 1] = AtRest;
}

// Every tile on its goal cell and at rest: the first batch end finds the goal.
void StageGoal() {
  for (int n = 1; n <= TileCount; ++n) PlaceTile(n, (n - 1) % BoardCols + 1, (n - 1) / BoardCols + 1, AtRest);
}

// Tiles 2, 3, 4 on row 1 and tiles 1 and 5 on row 2 (never the goal); tile 1 creeps right, the others rest.
void StageCreep() {
  PlaceTile(2, 1, 1, AtRest);
  PlaceTile(3, 2, 1, AtRest);
  PlaceTile(4, 3, 1, AtRest);
  PlaceTile(1, 1, 2, Creeping);
  PlaceTile(5, 3, 2, AtRest);
}

// Steps taken so far, read from tile 1's position in the creeping layout.
Real StepsFromX(Real x) { return (x - FieldRect.Left) / Creep; }

class WorkerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearLog();
    StepsTaken = 0;
    FieldRect = PlayingField;
    WorkerHooks = TWorkerHooks{FakeDrawField, FakeSetGoalTitle, FakePostGoalClick, FakeReleaseFrame};
    PrepareWorker();
  }

  void Start() { worker_ = std::thread(SimulationThread); }

  // Go, with the staged velocities drawn at divisor 1.
  void StartStagedRun() {
    ScriptRandomWords(StagedDraws, 2 * TileCount);
    StartRun(1);
  }

  // Stop, returning once the worker can take no further step.
  void StopAndSettle() {
    StopRun();
    StateGuard guard;  // the worker leaves its batch at the next look at Moving and lets go of the lock
  }

  // The worker has posted the goal's click.
  static bool GoalClicked() {
    const std::vector<std::string> events = Events();
    return !events.empty() && events.back() == "click";
  }

  void TearDown() override {
    EndRunsForShutdown();
    if (worker_.joinable()) worker_.join();
  }

  std::thread worker_;
};

TEST_F(WorkerTest, GoalWithShowMotionDrawsTwiceAndTheSecondComesAfterTheTitle) {
  SetShowMotion(true);
  StageGoal();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 4; }));
  ASSERT_TRUE(WaitFor([] { return !Moving; }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"draw", "title", "draw", "click"}));
}

TEST_F(WorkerTest, GoalWithoutShowMotionDrawsOnce) {
  SetShowMotion(false);
  StageGoal();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 3; }));
  ASSERT_TRUE(WaitFor([] { return !Moving; }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"title", "draw", "click"}));
}

TEST_F(WorkerTest, AfterTheGoalTheWorkerIdlesUntilTheNextRun) {
  SetShowMotion(false);
  StageGoal();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 3 && !Moving; }));
  const std::uint64_t stepsAtGoal = StepsTaken.load();
  EXPECT_EQ(stepsAtGoal, static_cast<std::uint64_t>(StepsPerFrame));
  // Still at the goal: the next run ends at its first batch end as well.
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 6 && !Moving; }));
  EXPECT_EQ(StepsTaken.load(), 2u * StepsPerFrame);
}

TEST_F(WorkerTest, DrawsEveryFortyStepsWhileShowMotionIsRaisedAndNoneWhileLowered) {
  SetShowMotion(true);
  StageCreep();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return DrawCount() >= 5; }));
  StopAndSettle();
  {
    std::lock_guard<std::mutex> guard(Log.mutex);
    for (size_t i = 0; i < Log.drawnAtX.size(); ++i) {
      EXPECT_EQ(StepsFromX(Log.drawnAtX[i]), Real(StepsPerFrame * (i + 1))) << "draw " << i;
    }
  }
  const size_t drawsBefore = DrawCount();
  const Real stepsBefore = StepsFromX(Tiles[1].X);
  SetShowMotion(false);
  StartStagedRun();
  ASSERT_TRUE(WaitFor([&] {
    StateGuard guard;
    return StepsFromX(Tiles[1].X) >= stepsBefore + 100 * StepsPerFrame;
  }));
  StopAndSettle();
  EXPECT_EQ(DrawCount(), drawsBefore);
}

TEST_F(WorkerTest, StopMidBatchCompletesTheStepAndTheNextRunCountsAFreshForty) {
  // No drawing while a stop inside a batch is sought: where a draw takes much longer than forty steps (a
  // sanitized build), most stops would come while it runs and so fall on a batch end.
  SetShowMotion(false);
  StageCreep();
  Start();
  Real stoppedAt = 0;
  // A stop lands on a batch end about once in forty; try again until it falls inside a batch.
  for (int attempt = 0; attempt < 200; ++attempt) {
    StartStagedRun();
    const std::uint64_t steps = StepsTaken.load();
    ASSERT_TRUE(WaitFor([&] { return StepsTaken.load() > steps; }));
    StopAndSettle();
    stoppedAt = StepsFromX(Tiles[1].X);
    if (static_cast<std::int64_t>(stoppedAt) % StepsPerFrame != 0) break;  // a whole number of steps
  }
  ASSERT_NE(static_cast<std::int64_t>(stoppedAt) % StepsPerFrame, 0) << "every stop fell on a batch end";
  EXPECT_EQ(Real(StepsTaken.load()), stoppedAt);  // partial batches are counted too
  SetShowMotion(true);
  const size_t draws = DrawCount();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([&] { return DrawCount() > draws; }));
  StopAndSettle();
  std::lock_guard<std::mutex> guard(Log.mutex);
  EXPECT_EQ(StepsFromX(Log.drawnAtX[draws]), stoppedAt + StepsPerFrame);
}

TEST_F(WorkerTest, DrawsHoldTheLockAndTheGoalTitleDoesNot) {
  SetShowMotion(true);
  StageGoal();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 4 && !Moving; }));
  std::lock_guard<std::mutex> guard(Log.mutex);
  EXPECT_EQ(Log.lockHeldAtDraw, 2);
  EXPECT_EQ(Log.lockFreeAtTitle, 1);
}

TEST_F(WorkerTest, WindowThreadAndWorkerTakeTurnsWithTheLockDuringARun) {
  SetShowMotion(false);
  StageCreep();
  Start();
  StartStagedRun();
  // The worker takes the lock again right after every batch. A window's thread that takes it now and then
  // must get in between batches, and the worker must have stepped on between any two of its guards.
  Real lastSeen = -1;
  int advanced = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  for (int i = 0; i < 200 && Clock::now() < end; ++i) {
    {
      StateGuard guard;
      const Real steps = StepsFromX(Tiles[1].X);
      if (steps > lastSeen) ++advanced;
      lastSeen = steps;
    }
    WaitFor([&] { return Real(StepsTaken.load()) > lastSeen; });
  }
  StopAndSettle();
  EXPECT_EQ(advanced, 200);
}

// A rebuild pauses the run and resumes it; the batch count starts again from 0.
TEST_F(WorkerTest, ARebuildDuringARunPausesItAndTheNextRedrawComesAFreshFortyStepsLater) {
  SetShowMotion(true);
  StageCreep();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return DrawCount() >= 1; }));
  ASSERT_TRUE(PauseRunForRebuild());
  EXPECT_FALSE(Moving);
  Real pausedAt;
  size_t draws;
  {
    StateGuard guard;  // the worker has left its batch and counted its steps
    pausedAt = StepsFromX(Tiles[1].X);
    draws = DrawCount();
    EXPECT_EQ(Real(StepsTaken.load()), pausedAt);
  }
  ResumeRunAfterRebuild();
  EXPECT_TRUE(RunIsOn());
  ASSERT_TRUE(WaitFor([&] { return DrawCount() > draws; }));
  StopAndSettle();
  std::lock_guard<std::mutex> guard(Log.mutex);
  EXPECT_EQ(StepsFromX(Log.drawnAtX[draws]), pausedAt + StepsPerFrame);
}

// The worker lowers Moving at the goal, but the run stays on until the window's thread handles the goal's
// click: a rebuild in between sets the worker going again, and the click, handled later, stops the run.
TEST_F(WorkerTest, ARebuildAfterTheGoalBeforeItsClickIsHandledResumesTheRun) {
  SetShowMotion(false);
  StageGoal();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return GoalClicked() && !Moving; }));
  ASSERT_TRUE(RunIsOn());
  ASSERT_TRUE(PauseRunForRebuild());
  ResumeRunAfterRebuild();
  // Still at the goal: the resumed run finds it again after one batch.
  ASSERT_TRUE(WaitFor([] { return Events().size() >= 6 && !Moving; }));
  EXPECT_EQ(Events(), (std::vector<std::string>{"title", "draw", "click", "title", "draw", "click"}));
  EXPECT_EQ(StepsTaken.load(), 2u * StepsPerFrame);
  // The first click, handled now, stops the run: a rebuild after it leaves the worker idle.
  StopRun();
  ASSERT_TRUE(PauseRunForRebuild());
  ResumeRunAfterRebuild();
  EXPECT_FALSE(Moving);
  EXPECT_FALSE(RunIsOn());
}

TEST_F(WorkerTest, NothingIsRebuiltOnceTheWindowIsClosing) {
  SetShowMotion(false);
  StageCreep();
  Start();
  StartStagedRun();
  EndRunsForShutdown();
  EXPECT_FALSE(PauseRunForRebuild());
  worker_.join();
  EXPECT_TRUE(Closing);
  EXPECT_FALSE(Moving);
  EXPECT_FALSE(Running);
}

TEST_F(WorkerTest, EndsBeforeAnyRunAndReleasesTheFrame) {
  Start();
  EndRunsForShutdown();
  worker_.join();
  EXPECT_EQ(Events(), (std::vector<std::string>{"release"}));
  EXPECT_EQ(StepsTaken.load(), 0u);
}

TEST_F(WorkerTest, EndsWhileIdleAfterAGoalAndReleasesTheFrame) {
  SetShowMotion(false);
  StageGoal();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return GoalClicked() && !Moving; }));
  EndRunsForShutdown();
  worker_.join();
  EXPECT_EQ(Events(), (std::vector<std::string>{"title", "draw", "click", "release"}));
  EXPECT_EQ(StepsTaken.load(), static_cast<std::uint64_t>(StepsPerFrame)) << "no step after the goal";
}

TEST_F(WorkerTest, EndsDuringARunAndReleasesTheFrame) {
  SetShowMotion(true);
  StageCreep();
  Start();
  StartStagedRun();
  ASSERT_TRUE(WaitFor([] { return DrawCount() >= 2; }));
  EndRunsForShutdown();
  worker_.join();
  const std::vector<std::string> events = Events();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back(), "release");
  EXPECT_EQ(std::count(events.begin(), events.end(), "release"), 1);
}

}  // namespace
