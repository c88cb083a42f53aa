// The run that ends by itself at the goal, minimise and restore, and closing the window in every state.
#include <gtest/gtest.h>

#include "board/game_state.h"
#include "drawing/frame.h"
#include "drawing/window_handles.h"
#include "motion/simulation_worker.h"
#include "motion/state_lock.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"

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
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(Tiles[n].Image, nullptr);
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
