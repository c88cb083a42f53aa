// Thousands of random user actions at random moments while the worker runs, with what must hold checked
// after each one, and a close at the end.
//
// For a soak, VEXLORA_STRESS_ACTIONS sets the number of actions per test and VEXLORA_STRESS_SEED a seed of
// its own; otherwise the figures of the table below hold.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "app/speed_text.h"
#include "app/window_handles.h"
#include "board/game_state.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "motion/simulation_worker.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"
#include "tests/board/board_test_support.h"
#include "tests/stress/settled_panel.h"
#include "tests/stress/worker_watch.h"

using core::ModCtrl;
using core::ModShift;

namespace stresstest {
namespace {

using apptest::GoPoint;
using apptest::ResetPoint;
using apptest::SpeedPoint;
using apptest::VisiblePoint;

enum class Kind { Run, Ignored, NotANumber };

struct TSpeedText {
  const char* typed;  // UTF-8, as a person types it
  Kind kind;
  const char* held;   // what the box then holds (Latin-1), when it differs from what was typed
};

// Divisors from 0.08 to 2: tiles fast enough that runs now and then end at the goal by themselves.
const TSpeedText SpeedTexts[] = {
    {"0,5", Kind::Run, nullptr},     {"0.5", Kind::Run, nullptr},   {",3", Kind::Run, nullptr},
    {"2,", Kind::Run, nullptr},      {" 1 ", Kind::Run, nullptr},   {"+0,2", Kind::Run, nullptr},
    {"5E-1", Kind::Run, nullptr},    {"1e-1", Kind::Run, nullptr},  {"1e", Kind::Run, nullptr},
    {"0,08", Kind::Run, nullptr},    {"0.15", Kind::Run, nullptr},  {"3e-1", Kind::Run, nullptr},
    {"0", Kind::Ignored, nullptr},   {",", Kind::Ignored, nullptr}, {"-0", Kind::Ignored, nullptr},
    {"0e7", Kind::Ignored, nullptr}, {"0,000", Kind::Ignored, nullptr},
    {"-1", Kind::Ignored, nullptr},  {"-0,5", Kind::Ignored, nullptr}, {"-2e-1", Kind::Ignored, nullptr},
    {"abc", Kind::NotANumber, nullptr},   {"", Kind::NotANumber, nullptr},
    {"1.5.2", Kind::NotANumber, nullptr}, {"1 000", Kind::NotANumber, nullptr},
    {"--1", Kind::NotANumber, nullptr},   {"e5", Kind::NotANumber, nullptr},
    {"inf", Kind::NotANumber, nullptr},   {"nan", Kind::NotANumber, nullptr},
    {"0x1A", Kind::NotANumber, nullptr},  {"1,2,3", Kind::NotANumber, nullptr},
    {"\xC2\xBD", Kind::NotANumber, "\xBD"},          // one half: Latin-1, kept
    {"1\xC3\xA9", Kind::NotANumber, "1\xE9"},        // e acute
    {"\xE2\x82\xAC", Kind::NotANumber, ""},          // the euro sign has no Latin-1 form: dropped
    {"\xF0\x9F\x99\x82", Kind::NotANumber, ""},       // an emoji: dropped
    {"7\xF0\x9F\x99\x82", Kind::Run, "7"},            // the same after a digit: the digit alone stays
};

// Texts typed while a run is active, when the box is disabled: none of them may reach it.
const char* const TypedDuringRuns[] = {"9", "abc", "-1", "0,01", "\xC3\xA9"};

constexpr int GoalCells[5] = {1, 2, 3, 4, 5};
constexpr const char* CrawlSpeed = "1e4900";  // tiles that never leave their cells

enum class Action { Go, Visible, Reset, Type, TypeDuringRun, Minimize, Restore, Repaint, Pause, StagedGoal };
constexpr int ActionKinds = static_cast<int>(Action::StagedGoal) + 1;
const char* Name(Action a) {
  switch (a) {
    case Action::Go: return "Go/Stop";
    case Action::Visible: return "Visible";
    case Action::Reset: return "Reset";
    case Action::Type: return "type";
    case Action::TypeDuringRun: return "type during run";
    case Action::Minimize: return "minimise";
    case Action::Restore: return "restore";
    case Action::Repaint: return "repaint";
    case Action::Pause: return "pause";
    case Action::StagedGoal: return "staged goal";
  }
  return "?";
}

struct TWeight {
  Action action;
  int idle, run, minimized;  // weights in each state
};
const TWeight Weights[] = {
    {Action::Go, 22, 12, 0},     {Action::Visible, 6, 10, 0},     {Action::Reset, 8, 3, 0},
    {Action::Type, 16, 0, 0},    {Action::TypeDuringRun, 0, 5, 0}, {Action::Minimize, 3, 5, 0},
    {Action::Restore, 0, 0, 60}, {Action::Repaint, 6, 8, 0},      {Action::Pause, 3, 16, 40},
    {Action::StagedGoal, 1, 0, 0},
};

struct TStressCase {
  const char* name;
  std::uint64_t seed;
  int actions;
};

void PrintTo(const TStressCase& c, std::ostream* out) { *out << c.name; }

int ActionCount(int fallback) {
  const char* soak = std::getenv("VEXLORA_STRESS_ACTIONS");
  return soak != nullptr && std::atoi(soak) > 0 ? std::atoi(soak) : fallback;
}

std::uint64_t Seed(std::uint64_t fallback) {
  const char* soak = std::getenv("VEXLORA_STRESS_SEED");
  return soak != nullptr && *soak != '\0' ? std::strtoull(soak, nullptr, 0) : fallback;
}

std::string Held(const TSpeedText& t) { return t.held != nullptr ? t.held : t.typed; }

// The box's text as ReadSpeed reads it: its first full stop turned into a comma.
std::string AsRead(std::string text) {
  if (const auto dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
  return text;
}

// What Go makes of a text in the box, for the rare text the test did not choose from its table.
Kind KindOf(const std::string& text) {
  Real speed;
  if (!ParseSpeedText(AsRead(text).c_str(), &speed)) return Kind::NotANumber;
  return speed > 0 ? Kind::Run : Kind::Ignored;
}

std::string NotANumberMessage(const std::string& text) {
  return "'" + AsRead(text) + "' is not a valid floating point value";
}

class RandomActionsTest : public apptest::AppTest, public ::testing::WithParamInterface<TStressCase> {
 protected:
  // The model: what the test knows it did, against which the program is checked.
  struct TModel {
    bool run = false;
    bool minimized = false;
    bool visible = true;
    std::string title = " Vexlora";
    std::string boxText = "0,5";
    Kind boxKind = Kind::Run;
    std::size_t boxes = 0;
    bool lastIdle = true;
    std::uint64_t goals = 0;  // goals begun when the panel was last read
    std::uint64_t idleSteps = 0;
    // A repaint during a run with Visible unticked shows positions no worker picture recorded; until a
    // picture can be checked again, the shown field is not compared.
    bool unrecordedPaint = false;
  };

  struct TFigures {
    int actions = 0, goals = 0, stagedGoals = 0, boxes = 0, fieldChecks = 0, fieldSkips = 0, idleWaits = 0;
    int counts[ActionKinds] = {};
  };

  // A box for a text that is no number is answered as soon as it shows, with Return, before the next action.
  void SetUp() override {
    headless::ClearMessageBoxes();
    headless::AnswerBoxesAtOnce(true);
  }

  Action Choose() {
    const auto weight = [this](const TWeight& w) {
      return model_.minimized ? w.minimized : model_.run ? w.run : w.idle;
    };
    int total = 0;
    for (const TWeight& w : Weights) total += weight(w);
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    for (const TWeight& w : Weights) {
      if (pick < weight(w)) return w.action;
      pick -= weight(w);
    }
    return Action::Pause;
  }

  void TypeIntoBox(const std::string& text) {
    headless::Click(SpeedPoint.x, SpeedPoint.y);
    headless::PressKey(VK_HOME);
    headless::PressKey(VK_END, ModShift);
    headless::PressKey(VK_DELETE);
    if (!text.empty()) headless::TypeText(text);
  }

  void Perform(Action action) {
    switch (action) {
      case Action::Go:
        headless::Click(GoPoint.x, GoPoint.y);
        break;
      case Action::Visible:
        headless::Click(VisiblePoint.x, VisiblePoint.y);
        model_.visible = !model_.visible;
        break;
      case Action::Reset:
        headless::Click(ResetPoint.x, ResetPoint.y);
        break;
      case Action::Type: {
        const TSpeedText& t = SpeedTexts[std::uniform_int_distribution<std::size_t>(0, std::size(SpeedTexts) - 1)(random_)];
        TypeIntoBox(t.typed);
        model_.boxText = Held(t);
        model_.boxKind = t.kind;
        break;
      }
      case Action::TypeDuringRun: {
        // Select all and type over it, then paste: the box is disabled, so none of it may arrive.
        const char* text = TypedDuringRuns[std::uniform_int_distribution<std::size_t>(0, std::size(TypedDuringRuns) - 1)(random_)];
        headless::SetClipboard("0,02");
        headless::Click(SpeedPoint.x, SpeedPoint.y);
        headless::PressKey('A', ModCtrl);
        headless::TypeText(text);
        headless::PressKey(VK_BACK);
        headless::PressKey('V', ModCtrl);
        break;
      }
      case Action::Minimize:
        headless::Minimize();
        model_.minimized = true;
        break;
      case Action::Restore:
        headless::Restore();
        model_.minimized = false;
        break;
      case Action::Repaint:
        // As the system does when the window is uncovered, or as a paint request queued by the program.
        if (std::uniform_int_distribution<int>(0, 1)(random_) == 0) {
          InvalidateRect(MainWnd, nullptr, FALSE);
        } else {
          PostMessageA(MainWnd, WM_PAINT, 0, 0);
        }
        break;
      case Action::Pause:
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 25)(random_)));
        break;
      case Action::StagedGoal:
        // The lucky layout a person might find: the tiles on their goal cells, a speed that keeps them there.
        TypeIntoBox(CrawlSpeed);
        ASSERT_TRUE(headless::WaitInputHandled());
        model_.boxText = CrawlSpeed;
        model_.boxKind = Kind::Run;
        apptest::StageTiles(GoalCells);
        headless::Click(GoPoint.x, GoPoint.y);
        ASSERT_TRUE(apptest::WaitFor([this] { return GoalsPosted() > goalsBefore_; }))
            << "a run from the goal layout did not end at the goal";
        ++figures_.stagedGoals;
        break;
    }
  }

  // What the model expects of the run state after the action, unless a goal came in between.
  void Expect(Action action, bool* run, std::string* title) {
    *run = model_.run;
    *title = model_.title;
    if (action == Action::Go) {
      if (model_.run) {
        *run = false;
      } else if (model_.boxKind == Kind::Run) {
        *run = true;
        *title = " Vexlora";
      }
    }
    if (action == Action::Reset && !model_.run) *title = " Vexlora";
  }

  static bool InsideField(const apptest::TTileSnapshot& tiles) {
    for (int n = 1; n <= TileCount; ++n) {
      if (!(tiles.x[n] >= 100 && tiles.x[n] <= 181 && tiles.y[n] >= 100 && tiles.y[n] <= 141)) return false;
    }
    return true;
  }

  void CheckPicture(Action action, bool runBefore, const TPanel& panel) {
    if (model_.minimized) return;
    const bool run = panel.label == "Stop";
    if (action == Action::Repaint || action == Action::Restore) {
      if (run && !model_.visible) model_.unrecordedPaint = true;
    }
    const apptest::TTileSnapshot tiles = apptest::SnapshotTiles();
    const std::uint64_t current = FieldHash(ExpectedField(tiles));
    std::uint64_t shown = FieldHash(ShownField());
    const bool idleThrough = !runBefore && !run;
    if (idleThrough && (action == Action::Reset || action == Action::Repaint || action == Action::Restore)) {
      // The window's thread has just drawn the field from the positions as they stand.
      ASSERT_EQ(shown, current) << "the field shown after " << Name(action) << " is not the tiles' positions";
    }
    if (idleThrough && action == Action::Reset) {
      ASSERT_EQ(apptest::CheckDealtField(apptest::TakePicture()), "");
    }
    if (idleThrough && action == Action::Restore && InsideField(tiles)) {
      // Restoring rebuilt the frame; no tile lies outside the field to leave pixels on it.
      ASSERT_EQ(apptest::CheckFrameBackground(apptest::TakePicture()), "");
    }
    bool known = shown == current || FieldKnown(shown);
    for (int retry = 0; !known && retry < 3; ++retry) {
      { StateGuard guard; }  // a worker picture being recorded right now
      ASSERT_TRUE(headless::WaitInputHandled());
      shown = FieldHash(ShownField());
      known = shown == current || FieldKnown(shown);
    }
    if (known) {
      if (shown == current) RememberField(current);
      model_.unrecordedPaint = false;
      ++figures_.fieldChecks;
      return;
    }
    if (model_.unrecordedPaint) {
      ++figures_.fieldSkips;
      return;
    }
    FAIL() << "after " << Name(action) << " the window shows a field that no picture of the program composed";
  }

  void Check(Action action) {
    const bool runBefore = model_.run;
    bool expectedRun;
    std::string expectedTitle;
    Expect(action, &expectedRun, &expectedTitle);

    TPanel panel;
    ASSERT_TRUE(ReadSettledPanel(&panel)) << "the program did not settle after " << Name(action);
    const bool goalMeanwhile = panel.goals != model_.goals;  // since the last reading
    ASSERT_TRUE(panel.label == "Go" || panel.label == "Stop") << panel.label;
    const bool run = panel.label == "Stop";
    EXPECT_EQ(panel.moving, run) << "the label does not match the run state";
    EXPECT_EQ(panel.resetEnabled, !run) << "Reset must be enabled exactly when idle";
    EXPECT_EQ(panel.speedEnabled, !run) << "the speed box must be enabled exactly when idle";
    EXPECT_TRUE(panel.title == " Vexlora" || panel.title == "Goal achieved!") << panel.title;
    if (run) {
      EXPECT_EQ(panel.title, " Vexlora") << "every run begins with Go, which sets the title";
    }
    EXPECT_EQ(panel.visibleTicked, model_.visible);
    EXPECT_EQ(panel.showMotion, model_.visible);
    EXPECT_EQ(panel.minimized, model_.minimized);
    if (goalMeanwhile && action == Action::TypeDuringRun && panel.speedText != model_.boxText) {
      // The goal's click came before the typing, which then found the box enabled again.
      model_.boxText = panel.speedText;
      model_.boxKind = KindOf(panel.speedText);
    }
    EXPECT_EQ(panel.speedText, model_.boxText) << "the speed box holds something else than was typed";
    if (goalMeanwhile) {
      // A Reset whose click came after the goal's click found the button enabled and set the title back.
      if (!run && action != Action::Reset) {
        EXPECT_EQ(panel.title, "Goal achieved!");
      }
    } else {
      EXPECT_EQ(run, expectedRun) << "after " << Name(action);
      EXPECT_EQ(panel.title, expectedTitle) << "after " << Name(action);
    }

    // A click on Go while idle with a text that is no number tells the user, once; nothing else does.
    std::size_t boxes = headless::MessageBoxes().size();
    if (action == Action::Go && !model_.run && model_.boxKind == Kind::NotANumber) {
      ASSERT_EQ(boxes, model_.boxes + 1) << "no message for the speed text '" << model_.boxText << "'";
      EXPECT_EQ(headless::MessageBoxes().back().text, NotANumberMessage(model_.boxText));
      ++figures_.boxes;
    } else if (!goalMeanwhile) {
      EXPECT_EQ(boxes, model_.boxes) << "a message box after " << Name(action);
    }
    model_.boxes = boxes;  // a goal's click handled as a Go may read a text that is no number: also a box

    // The worker steps only while a run is active.
    const std::uint64_t steps = StepsUnderLock();
    if (!run) {
      const bool mayHaveRun = action == Action::Go || action == Action::StagedGoal || goalMeanwhile;
      if (model_.lastIdle && !mayHaveRun) {
        EXPECT_EQ(steps, model_.idleSteps) << "the worker stepped while idle, during " << Name(action);
      }
      if (std::uniform_int_distribution<int>(0, 7)(random_) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(12));  // more than one idle pause
        EXPECT_EQ(StepsUnderLock(), steps) << "the worker stepped while idle";
        ++figures_.idleWaits;
      }
      model_.idleSteps = steps;
    } else {
      const std::uint64_t goals = panel.goals;
      EXPECT_TRUE(apptest::WaitFor([steps, goals] { return StepsTaken.load() > steps || GoalsBegun() != goals; },
                                   std::chrono::seconds(5)))
          << "a run is active but the worker does not step";
    }
    model_.lastIdle = !run;
    model_.run = run;
    model_.title = panel.title;
    model_.goals = panel.goals;

    const TWatchReport report = WatchReport();
    ASSERT_EQ(report.failure, "");
    CheckPicture(action, runBefore, panel);
  }

  void RunActions(const TStressCase& c) {
    const std::uint64_t seed = Seed(c.seed);
    random_.seed(seed);
    TTestClock clock(seed);  // the program's deals and velocities follow from the seed too
    StartProgram();
    WatchWorker();
    model_.idleSteps = StepsUnderLock();
    const int count = ActionCount(c.actions);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) {
      // At a random moment: now and then at once, else after a short, random wait.
      if (std::uniform_int_distribution<int>(0, 2)(random_) != 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(random_)));
      }
      Action action = Choose();
      // Every test sees at least one goal: half-way through, a run from the goal layout if none came yet.
      if (i >= count / 2 && figures_.goals == 0 && !model_.run && !model_.minimized) action = Action::StagedGoal;
      goalsBefore_ = GoalsBegun();
      SCOPED_TRACE(::testing::Message() << "action " << i << ": " << Name(action));
      Perform(action);
      if (HasFatalFailure()) return;
      Check(action);
      if (HasFatalFailure() || HasFailure()) return;
      ++figures_.actions;
      ++figures_.counts[static_cast<int>(action)];
      figures_.goals = static_cast<int>(GoalsPosted());
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The close ends the program from wherever it stands: a run, a minimised window, anything.
    ASSERT_TRUE(CloseProgram());
    EXPECT_EQ(exitCode_, 0);
    EXPECT_EQ(FrameBitmap, nullptr);
    for (int n = 1; n <= TileCount; ++n) EXPECT_EQ(Tiles[n].Image, nullptr);
    EXPECT_GE(GoalsPosted(), 1u) << "no run reached the goal";

    const TWatchReport report = WatchReport();
    std::cout << "[ figures  ] seed " << seed << ": " << figures_.actions << " actions in " << seconds << " s;";
    for (int a = 0; a < ActionKinds; ++a) {
      std::cout << " " << Name(static_cast<Action>(a)) << " " << figures_.counts[a] << ",";
    }
    std::cout << "\n[ figures  ] goals " << GoalsPosted() << " (staged " << figures_.stagedGoals << "), message boxes "
              << figures_.boxes << ", fields checked " << figures_.fieldChecks << " (skipped " << figures_.fieldSkips
              << "), idle waits " << figures_.idleWaits << ", steps " << StepsTaken.load() << "\n[ figures  ] worker pictures "
              << report.draws << ", compared " << report.picturesChecked << ", confirmed by replay " << report.replays
              << " (" << report.replayedSteps << " steps; " << report.replaysSkipped << " gaps too long)\n";
    EXPECT_GT(report.replays, 0);
  }

  std::mt19937_64 random_;
  TModel model_;
  TFigures figures_;
  std::uint64_t goalsBefore_ = 0;
};

TEST_P(RandomActionsTest, EverythingHoldsAfterEveryAction) { RunActions(GetParam()); }

const TStressCase StressCases[] = {
    {"SeedA", 0x5eed0001, 600},
    {"SeedB", 0x5eed0002, 600},
};

INSTANTIATE_TEST_SUITE_P(Seeds, RandomActionsTest, ::testing::ValuesIn(StressCases),
                         [](const ::testing::TestParamInfo<TStressCase>& info) { return info.param.name; });

}  // namespace
}  // namespace stresstest
