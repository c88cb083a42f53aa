// The run that ends by itself at the goal, minimise and restore, and closing the window in every state.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "app/startup.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "motion/worker_hooks.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"
#include "tests/relaunch.h"

namespace apptest {
namespace {

using GoalTest = AppTest;
using ResizeTest = AppTest;
using ShutdownTest = AppTest;

// A divisor so large that a run barely moves the tiles: a layout on its goal cells is found at the first
// batch end, and any other layout is never found.
constexpr const char* CrawlSpeed = "1e4900";

constexpr int GoalCells[5] = {1, 2, 3, 4, 5};
constexpr int SwappedCells[5] = {2, 1, 3, 4, 5};

TEST_F(GoalTest, RunFromTheGoalLayoutEndsByItself) {
  StartProgram();
  TypeSpeed(CrawlSpeed);
  StageTiles(GoalCells);
  const long draws = FieldDraws.load();
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([] { return headless::Title() == "Goal achieved!"; }));
  ASSERT_TRUE(WaitFor([this] { return Idle(); })) << "the posted click was not handled as a Stop";
  EXPECT_TRUE(IsWindowEnabled(ResetButton));
  EXPECT_TRUE(IsWindowEnabled(SpeedEdit));
  EXPECT_GE(FieldDraws.load(), draws + 2) << "Visible is ticked: the batch end and the goal both draw";
  EXPECT_TRUE(Running);
  EXPECT_EQ(headless::Title(), "Goal achieved!") << "the title stays until Go or Reset";

  // A Go from a layout that is not the goal sets the title back and runs on.
  StageTiles(SwappedCells);
  Click(GoPoint);
  EXPECT_TRUE(InRun());
  EXPECT_EQ(headless::Title(), " Vexlora");
  ASSERT_TRUE(WaitForSteps(10 * StepsPerFrame));
  EXPECT_TRUE(InRun());
  Click(GoPoint);
  EXPECT_TRUE(Idle());
}

// The program's own hooks, for the test hooks below to call on.
TWorkerHooks ProgramHooks{};
std::atomic<bool> ResumedBeforeClick{false};
std::atomic<bool> ClickPosted{false};

// In place of the goal's click: moves the tiles off the goal, queues a resize, and posts the click only once
// the window's thread has handled the resize. The run must then be going again.
void ResizeBeforeTheGoalClick() {
  {
    StateGuard guard;
    std::swap(Tiles[1].X, Tiles[2].X);  // so the resumed run does not find the goal again
  }
  PostMessageA(MainWnd, WM_SIZE, 0, 0);
  ResumedBeforeClick = WaitFor([] { return Moving.load(); });
  ProgramHooks.PostGoalClick();
  ClickPosted = true;
}

TEST_F(GoalTest, AResizeAfterTheGoalBeforeItsClickIsHandledResumesTheRunUntilTheClick) {
  StartProgram();
  TypeSpeed(CrawlSpeed);
  StageTiles(GoalCells);
  {
    StateGuard guard;  // the worker reads its hooks only after taking the lock again
    ProgramHooks = WorkerHooks;
    WorkerHooks.PostGoalClick = ResizeBeforeTheGoalClick;
  }
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([] { return ClickPosted.load(); }));
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(ResumedBeforeClick) << "the resize between the goal and its click left the run paused";
  EXPECT_TRUE(Idle()) << "the goal's click did not stop the resumed run";
  EXPECT_EQ(headless::Title(), "Goal achieved!");
}

TEST_F(GoalTest, WithVisibleUntickedTheGoalIsStillDrawn) {
  StartProgram();
  Click(VisiblePoint);
  ASSERT_FALSE(ShowMotion);
  TypeSpeed(CrawlSpeed);
  StageTiles(GoalCells);
  const long draws = FieldDraws.load();
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([this] { return headless::Title() == "Goal achieved!" && Idle(); }));
  EXPECT_EQ(FieldDraws.load(), draws + 1);
}

TEST_F(ResizeTest, MinimiseDuringARunPausesAndResumesItAndRestoreRepaintsAll) {
  StartProgram();
  StageEndlessRun();
  Click(GoPoint);
  ASSERT_TRUE(InRun());
  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(headless::IsMinimized());
  EXPECT_TRUE(InRun()) << "the run resumes after the rebuild";
  {
    StateGuard guard;
    EXPECT_EQ(FrameBitmap->Height(), 0);
    EXPECT_EQ(FrameBitmap->Width(), 444 - FrameX) << "a minimised window keeps the frame's width";
  }
  ASSERT_TRUE(WaitForSteps(50 * StepsPerFrame)) << "the tiles do not move on while minimised";

  const long paints = FramePaints.load();
  headless::Restore();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_FALSE(headless::IsMinimized());
  EXPECT_GT(FramePaints.load(), paints);
  EXPECT_TRUE(InRun());
  Click(GoPoint);
  ASSERT_TRUE(Idle());
  // A repaint after the Stop shows the tiles where they stopped; the background was rebuilt whole.
  PostMessageA(MainWnd, WM_PAINT, 0, 0);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(CheckFrameBackground(TakePicture()), "");
}

TEST_F(ResizeTest, ResizeWhileIdleLeavesTheRunStopped) {
  StartProgram();
  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  headless::Restore();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(Idle());
  const TClientPicture picture = TakePicture();
  EXPECT_EQ(CheckFrameBackground(picture), "");
  EXPECT_EQ(CheckDealtField(picture), "");
}

// After the close: the loop has ended with 0, the worker has released the frame (its last act) and the
// window's thread the tile pictures.
void ExpectCleanEnd(int exitCode) {
  EXPECT_EQ(exitCode, 0);
  EXPECT_EQ(FrameBitmap, nullptr);
  for (int n = 1; n <= TileCount; ++n) EXPECT_EQ(Tiles[n].Image, nullptr);
  EXPECT_FALSE(Running);
  EXPECT_FALSE(Moving);
  EXPECT_TRUE(Closing);
}

TEST_F(ShutdownTest, CloseWhileIdle) {
  StartProgram();
  ASSERT_TRUE(CloseProgram());
  ExpectCleanEnd(exitCode_);
}

TEST_F(ShutdownTest, CloseDuringARun) {
  StartProgram();
  StageEndlessRun();
  Click(GoPoint);
  ASSERT_TRUE(WaitForSteps(100 * StepsPerFrame));
  ASSERT_TRUE(CloseProgram());
  ExpectCleanEnd(exitCode_);
}

TEST_F(ShutdownTest, CloseDuringARunWithVisibleUnticked) {
  StartProgram();
  StageEndlessRun();
  Click(VisiblePoint);
  ASSERT_FALSE(ShowMotion);
  Click(GoPoint);
  ASSERT_TRUE(InRun());
  ASSERT_TRUE(WaitForSteps(100 * StepsPerFrame));
  ASSERT_TRUE(CloseProgram());
  ExpectCleanEnd(exitCode_);
}

TEST_F(ShutdownTest, CloseRightAtTheGoal) {
  StartProgram();
  TypeSpeed(CrawlSpeed);
  StageTiles(GoalCells);
  // The close follows the click at once: the worker meets the goal while the window is going away.
  headless::Click(GoPoint.x, GoPoint.y);
  headless::Close();
  ASSERT_TRUE(WaitFor([this] { return ended_.load(); }, std::chrono::seconds(20)));
  program_.join();
  ExpectCleanEnd(exitCode_);
}

TEST_F(ShutdownTest, CloseAfterTheGoalBeforeItsClickIsHandled) {
  StartProgram();
  TypeSpeed(CrawlSpeed);
  StageTiles(GoalCells);
  Click(GoPoint);
  ASSERT_TRUE(WaitFor([] { return !Moving.load(); }));
  ASSERT_TRUE(CloseProgram());
  ExpectCleanEnd(exitCode_);
}

// A death test starts this program again for its child; GoogleTest has none where a program cannot start
// processes (WebAssembly).
#if GTEST_HAS_DEATH_TEST
std::atomic<bool> GoalStalled{false};

// In place of the goal's title: the worker never comes back.
void StallAtTheGoal() {
  GoalStalled = true;
  std::this_thread::sleep_for(std::chrono::hours(1));
}

using ShutdownDeathTest = AppTest;

TEST_F(ShutdownDeathTest, AWorkerThatDoesNotEndEndsTheProcessWithAMessage) {
  if (!TestProgramCanRelaunchItself()) {
    GTEST_SKIP() << "the death test's child is this program started again, which cannot be done here (an "
                    "emulator that the system does not start foreign programs with: no binfmt_misc entry)";
  }
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        WorkerEndLimitMs = 200;
        StartProgram();
        TypeSpeed(CrawlSpeed);
        StageTiles(GoalCells);
        {
          StateGuard guard;
          WorkerHooks.SetGoalTitle = StallAtTheGoal;
        }
        Click(GoPoint);
        if (WaitFor([] { return GoalStalled.load(); })) CloseProgram();
      },
      ::testing::ExitedWithCode(1), "the simulation worker has not ended 200 ms after the window closed");
}
#else
TEST(ShutdownDeathTest, AWorkerThatDoesNotEndEndsTheProcessWithAMessage) {
  GTEST_SKIP() << "GoogleTest has no death tests here: the program cannot start a process";
}
#endif

TEST_F(ShutdownTest, CloseWhileMinimisedDuringARun) {
  StartProgram();
  StageEndlessRun();
  Click(GoPoint);
  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  ASSERT_TRUE(CloseProgram());
  ExpectCleanEnd(exitCode_);
}

}  // namespace
}  // namespace apptest
