// The panel's commands: Go with every kind of speed text, Stop, Reset, Visible, and texts that are no number.
#include <gtest/gtest.h>

#include <cstdint>

#include "app/window_handles.h"
#include "board/game_state.h"
#include "board/random.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"
#include "tests/real_values.h"

namespace apptest {
namespace {

using CommandTest = AppTest;

// Ignored means that Go starts nothing and shows no box; NotANumber starts nothing either but
// raises a message box.
enum class Effect { Run, Ignored, NotANumber };

struct TSpeedCase {
  const char* typed;
  Effect effect;
  Real speed;           // for Run
  const char* message;  // for NotANumber
};

// The speed box's texts and what a click on Go does with them.
const TSpeedCase SpeedCases[] = {
    {"0,5", Effect::Run, 0.5, nullptr},
    {"0.5", Effect::Run, 0.5, nullptr},
    {",5", Effect::Run, 0.5, nullptr},
    {"5,", Effect::Run, 5.0, nullptr},
    {" 2 ", Effect::Run, 2.0, nullptr},
    {"+2", Effect::Run, 2.0, nullptr},
    {"5E-1", Effect::Run, 0.5, nullptr},
    {"1e2", Effect::Run, 100.0, nullptr},
    {"1e", Effect::Run, 1.0, nullptr},
    {",", Effect::Ignored, 0, nullptr},
    {"0", Effect::Ignored, 0, nullptr},
    {"-1", Effect::Ignored, 0, nullptr},
    {"-0,5", Effect::Ignored, 0, nullptr},
    {"1.5.2", Effect::NotANumber, 0, "'1,5.2' is not a valid floating point value"},
    {"1 000", Effect::NotANumber, 0, "'1 000' is not a valid floating point value"},
    {"", Effect::NotANumber, 0, "'' is not a valid floating point value"},
    {"abc", Effect::NotANumber, 0, "'abc' is not a valid floating point value"},
};

// Ten draws of 0.5 - 2^-20: every velocity component becomes exactly 2^-20 / speed, so small that no run of
// this test can carry a tile from the staged layout to its goal cell.
constexpr std::uint32_t NearHalf = 0x7FFFF000u;
// 0x7FFFF000 lies 0x1000 below 0x80000000; as a fraction of 2^32 that is 2^12 / 2^32 = 2^-20 below
// one half. Ten words serve two components for each of five tiles.
const std::uint32_t NearHalfDraws[10] = {NearHalf, NearHalf, NearHalf, NearHalf, NearHalf,
                                         NearHalf, NearHalf, NearHalf, NearHalf, NearHalf};
// Reads 4 1 5 / 3 2 gap on the board.
constexpr int SomeLayout[5] = {2, 5, 4, 1, 3};

TEST_F(CommandTest, GoReadsTheSpeedTextAsTheTableSays) {
  StartProgram();
  for (const TSpeedCase& c : SpeedCases) {
    SCOPED_TRACE(std::string("speed text \"") + c.typed + "\"");
    TypeSpeed(c.typed);
    headless::ClearMessageBoxes();
    StageTiles(SomeLayout);
    const TTileSnapshot before = SnapshotTiles();
    ScriptRandomWords(NearHalfDraws, 10);
    Click(GoPoint);
    if (c.effect == Effect::Run) {
      EXPECT_TRUE(InRun());
      const TTileSnapshot after = SnapshotTiles();
      // Components only swap and change sign as the tiles collide, so every one keeps its size.
      for (int n = 1; n <= TileCount; ++n) {
        EXPECT_EQ(Fabs(after.vx[n]), Real(0x1p-20) / c.speed) << "tile " << n;
        EXPECT_EQ(Fabs(after.vy[n]), Real(0x1p-20) / c.speed) << "tile " << n;
      }
      EXPECT_EQ(SpeedText(), c.typed) << "the box keeps showing what was typed";
      Click(GoPoint);  // Stop
      EXPECT_TRUE(Idle());
    } else {
      ScriptRandomWords(nullptr, 0);
      EXPECT_TRUE(Idle());
      EXPECT_TRUE(SameTiles(before, SnapshotTiles())) << "velocities changed";
      EXPECT_TRUE(IsWindowEnabled(ResetButton));
      EXPECT_TRUE(IsWindowEnabled(SpeedEdit));
      const std::vector<headless::ShownBox> boxes = headless::MessageBoxes();
      if (c.effect == Effect::Ignored) {
        EXPECT_TRUE(boxes.empty());
        EXPECT_FALSE(headless::BoxOpen());
      } else {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, c.message);
        AnswerBox();
      }
    }
    EXPECT_EQ(headless::Title(), " Vexlora");
  }
}

TEST_F(CommandTest, GoStartsARunAndStopEndsIt) {
  StartProgram();
  StageEndlessRun();
  // Taken before Go, so it holds the staged positions together with the velocities from before the
  // run.
  const TTileSnapshot dealt = SnapshotTiles();
  Click(GoPoint);
  EXPECT_TRUE(InRun());
  EXPECT_FALSE(IsWindowEnabled(ResetButton));
  EXPECT_FALSE(IsWindowEnabled(SpeedEdit));
  EXPECT_TRUE(IsWindowEnabled(GoButton));
  EXPECT_TRUE(IsWindowEnabled(VisibleCheck));
  ASSERT_TRUE(WaitForSteps(4000));
  EXPECT_FALSE(SameTiles(dealt, SnapshotTiles())) << "the tiles did not move";

  Click(GoPoint);  // Stop
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(IsWindowEnabled(ResetButton));
  EXPECT_TRUE(IsWindowEnabled(SpeedEdit));
  // Once the window's thread has had the lock after the Stop, no further step can come.
  const TTileSnapshot stopped = SnapshotTiles();
  const std::uint64_t steps = StepsTaken.load();
  // Gives a worker that had wrongly kept going time to show itself in the tiles or in the step
  // count.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_TRUE(SameTiles(stopped, SnapshotTiles()));
  EXPECT_EQ(StepsTaken.load(), steps);
}

TEST_F(CommandTest, TheBoxAndResetCannotBeUsedDuringARun) {
  StartProgram();
  StageEndlessRun();
  Click(GoPoint);
  ASSERT_TRUE(InRun());
  // The board is copied during the run, before the forbidden input, so a fresh deal by Reset would
  // show as a difference.
  TBoard dealt;
  {
    StateGuard guard;
    std::copy(&Board[0][0], &Board[0][0] + 6, &dealt[0][0]);
  }
  headless::Click(ResetPoint.x, ResetPoint.y);
  headless::Click(SpeedPoint.x, SpeedPoint.y);
  headless::TypeText("9");
  ASSERT_TRUE(headless::WaitInputHandled());
  // Nothing was typed before the run, so "0,5" is the text the program starts with, and also the
  // speed the endless run needs.
  EXPECT_EQ(SpeedText(), "0,5");
  EXPECT_TRUE(InRun());
  {
    StateGuard guard;
    EXPECT_TRUE(std::equal(&Board[0][0], &Board[0][0] + 6, &dealt[0][0])) << "the disabled Reset dealt anew";
  }
  Click(GoPoint);
  EXPECT_TRUE(Idle());
}

TEST_F(CommandTest, ResetDealsANewLayoutShowsItAndRestoresTheTitle) {
  StartProgram();
  // A title other than the normal one is set first; otherwise the check that Reset restores it
  // would pass without any change.
  SetWindowTextA(MainWnd, "Goal achieved!");
  ASSERT_EQ(headless::Title(), "Goal achieved!");
  TBoard first;
  {
    StateGuard guard;
    std::copy(&Board[0][0], &Board[0][0] + 6, &first[0][0]);
  }
  bool changed = false;
  // A fair deal may repeat the first layout, so one equal result proves nothing. The loop stops at
  // the first different board and fails only after twenty equal ones.
  for (int attempt = 0; attempt < 20 && !changed; ++attempt) {
    Click(ResetPoint);
    // Locked only once Click has returned and released at the end of each pass, so the test never
    // holds the state lock while waiting for the window's thread.
    StateGuard guard;
    changed = !std::equal(&Board[0][0], &Board[0][0] + 6, &first[0][0]);
  }
  EXPECT_TRUE(changed) << "twenty deals gave the same layout";
  EXPECT_EQ(headless::Title(), " Vexlora");
  // Lets the repaint that follows the deal finish before the picture is taken.
  ASSERT_TRUE(headless::WaitInputHandled());
  const TClientPicture picture = TakePicture();
  EXPECT_EQ(CheckDealtField(picture), "");
  EXPECT_EQ(CheckFrameBackground(picture), "");
  EXPECT_TRUE(Idle());
}

TEST_F(CommandTest, UntickingVisibleStopsTheRedrawingWhileTheTilesMoveOn) {
  StartProgram();
  StageEndlessRun();
  Click(GoPoint);
  ASSERT_TRUE(InRun());
  // The count is taken after Go, so draws made at start-up do not pass for redraws of the run.
  const long drawsAtGo = FieldDraws.load();
  ASSERT_TRUE(WaitFor([drawsAtGo] { return FieldDraws.load() > drawsAtGo + 5; })) << "no redraws while ticked";

  Click(VisiblePoint);
  EXPECT_EQ(SendMessageA(VisibleCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
  EXPECT_FALSE(ShowMotion);
  ASSERT_TRUE(WaitForSteps(2 * StepsPerFrame));  // the batch in progress may still draw
  ASSERT_TRUE(headless::WaitInputHandled());
  // The baseline for count, pixels and tiles is read only after two batches have passed and the
  // pending input is handled, so a late draw cannot upset it.
  const long draws = FieldDraws.load();
  const std::vector<std::uint32_t> field = FieldPixels();
  const TTileSnapshot tiles = SnapshotTiles();
  // Two hundred batches would normally bring many redraws, so an unchanged count shows that
  // drawing is really off and not merely slow.
  ASSERT_TRUE(WaitForSteps(200 * StepsPerFrame));
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(FieldDraws.load(), draws);
  EXPECT_EQ(FieldPixels(), field);
  EXPECT_FALSE(SameTiles(tiles, SnapshotTiles())) << "the tiles stopped moving";
  EXPECT_TRUE(InRun());

  Click(VisiblePoint);
  EXPECT_TRUE(ShowMotion);
  // `draws` still serves as the baseline, since the count was just shown not to have moved while
  // the box was unticked.
  ASSERT_TRUE(WaitFor([draws] { return FieldDraws.load() > draws + 5; })) << "redrawing did not resume";
  Click(GoPoint);
  EXPECT_TRUE(Idle());
}

TEST_F(CommandTest, NotANumberTellsTheUserAndChangesNothing) {
  StartProgram();
  TypeSpeed("abc");
  headless::ClearMessageBoxes();
  SetWindowTextA(MainWnd, "Goal achieved!");
  const TTileSnapshot before = SnapshotTiles();
  const long draws = FieldDraws.load();
  Click(GoPoint);
  // The box is still open here. The state is checked now and again after the answer, so neither
  // showing nor dismissing it may touch the tiles or the title.
  const std::vector<headless::ShownBox> boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "'abc' is not a valid floating point value");
  EXPECT_FALSE(boxes[0].caption.empty());
  EXPECT_TRUE(Idle());
  EXPECT_EQ(headless::Title(), "Goal achieved!");
  EXPECT_TRUE(IsWindowEnabled(ResetButton));
  EXPECT_TRUE(IsWindowEnabled(SpeedEdit));
  EXPECT_TRUE(SameTiles(before, SnapshotTiles()));
  EXPECT_EQ(FieldDraws.load(), draws);
  AnswerBox();
  EXPECT_TRUE(Idle());
  EXPECT_EQ(headless::Title(), "Goal achieved!");
  EXPECT_TRUE(SameTiles(before, SnapshotTiles()));
  // Once corrected, the same button starts a run.
  TypeSpeed("0,5");
  StageEndlessRun();
  Click(GoPoint);
  EXPECT_TRUE(InRun());
  // The list was not cleared after the first click, so a count still at one means that the
  // corrected text raised no second box. The test ends during the run, and TearDown closes the
  // program from that state.
  EXPECT_EQ(headless::MessageBoxes().size(), 1u);
}

TEST_F(CommandTest, NotificationsOtherThanClicksAndUnknownControlsChangeNothing) {
  StartProgram();
  // The three messages differ in one respect each: the Go button with a code that is not a click,
  // then a click code from a window that is no panel control, then a click code with no window at
  // all.
  EXPECT_EQ(SendMessageA(MainWnd, WM_COMMAND, MAKEWPARAM(0, EN_CHANGE), reinterpret_cast<LPARAM>(GoButton)), 0);
  EXPECT_EQ(SendMessageA(MainWnd, WM_COMMAND, 0, reinterpret_cast<LPARAM>(MainWnd)), 0);
  EXPECT_EQ(SendMessageA(MainWnd, WM_COMMAND, 0, 0), 0);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(Idle());
  EXPECT_EQ(headless::Title(), " Vexlora");
}

// Tiny divisors give huge or infinite velocities and positions that become infinite or NaN: the program goes
// on drawing, Stop works, and Reset deals the tiles back onto the board.
TEST_F(CommandTest, TinySpeedsKeepTheProgramWorking) {
  StartProgram();
  const struct {
    const char* text;
    bool overflows;  // 0.5 / speed exceeds the largest extended real
  } tinySpeeds[] = {{"1e-4900", false}, {"1e-4940", true}, {"4e-4951", true}};  // the last: the least subnormal
  for (const auto& tiny : tinySpeeds) {
    SCOPED_TRACE(tiny.text);
    TypeSpeed(tiny.text);
    StageEndlessRun();
    Click(GoPoint);
    ASSERT_TRUE(InRun());
    ASSERT_TRUE(WaitForSteps(100 * StepsPerFrame));
    const TTileSnapshot wild = SnapshotTiles();
    bool nonFinite = false;
    for (int n = 1; n <= TileCount; ++n) nonFinite |= !RealIsFinite(wild.x[n]) || !RealIsFinite(wild.y[n]);
    EXPECT_EQ(nonFinite, tiny.overflows);
    Click(GoPoint);
    EXPECT_TRUE(Idle());
    Click(ResetPoint);
    ASSERT_TRUE(headless::WaitInputHandled());
    EXPECT_EQ(CheckDealtField(TakePicture()), "");
  }
}

}  // namespace
}  // namespace apptest
