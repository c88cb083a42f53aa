// The message box for a speed that is no number: its window and picture, what the main window does and does
// not do while it is up, the ways to answer it, and closing the program under it.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "app/window_handles.h"
#include "board/game_state.h"
#include "drawing/frame.h"
#include "motion/run_control.h"
#include "platform/core/input.h"
#include "platform/core/test_host.h"
#include "platform/headless/headless.h"
#include "tests/app/app_harness.h"
#include "tests/app/picture_check.h"
#include "tests/heap_in_use.h"

using core::ModAlt;

namespace apptest {
namespace {

constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Face = 0xC0C0C0, Red = 0x0000FF;
constexpr const char* AbcMessage = "'abc' is not a valid floating point value";

// Everything a click or typing on the main window could change.
struct TPanelState {
  TTileSnapshot tiles;
  std::uint8_t board[6];
  std::string title, label, speedText;
  LRESULT check;
  bool showMotion, moving, resetEnabled, speedEnabled;
  long fieldDraws;
};

TPanelState ReadPanel() {
  TPanelState s{};
  s.tiles = SnapshotTiles();
  {
    StateGuard guard;
    std::copy(&Board[0][0], &Board[0][0] + 6, s.board);
  }
  s.title = headless::Title();
  s.label = TextOf(GoButton);
  s.speedText = SpeedText();
  s.check = SendMessageA(VisibleCheck, BM_GETCHECK, 0, 0);
  s.showMotion = ShowMotion;
  s.moving = Moving;
  s.resetEnabled = IsWindowEnabled(ResetButton) != FALSE;
  s.speedEnabled = IsWindowEnabled(SpeedEdit) != FALSE;
  s.fieldDraws = FieldDraws.load();
  return s;
}

// The first difference between two readings, or "".
std::string Difference(const TPanelState& a, const TPanelState& b) {
  if (!SameTiles(a.tiles, b.tiles)) return "the tiles";
  if (!std::equal(a.board, a.board + 6, b.board)) return "the board";
  if (a.title != b.title) return "the title: " + b.title;
  if (a.label != b.label) return "the label: " + b.label;
  if (a.speedText != b.speedText) return "the speed text: " + b.speedText;
  if (a.check != b.check || a.showMotion != b.showMotion) return "the check mark";
  if (a.moving != b.moving) return "the run flag";
  if (a.resetEnabled != b.resetEnabled || a.speedEnabled != b.speedEnabled) return "the enabled controls";
  if (a.fieldDraws != b.fieldDraws) return "the field was drawn";
  return "";
}

// As a person sees it: the keyboard's dotted frame inside the Go button (client 10, 64, 75 x 25), whose top
// edge has every other pixel black.
bool GoHasTheKeyboard() {
  constexpr int Top = 64 + 3, Left = 10 + 3, Right = 10 + 75 - 3;
  for (int x = Left; x < Right; ++x) {
    if ((headless::ClientPixel(x, Top) == Black) != ((x + Top) % 2 == 0)) return false;
  }
  return true;
}

// Where the box's parts lie in its client area: the icon at the top left, the button centred below.
struct TBoxParts {
  int clientW = 0, clientH = 0;
  RECT icon{}, button{};
};

TBoxParts BoxParts() {
  TBoxParts p;
  int x = 0, y = 0;
  EXPECT_TRUE(headless::BoxPlacement(&x, &y, &p.clientW, &p.clientH));
  const int buttonTop = p.clientH - 12 - 23;
  p.button = {(p.clientW - 75) / 2, buttonTop, (p.clientW - 75) / 2 + 75, buttonTop + 23};
  const int iconTop = 12 + (buttonTop - 12 - 12 - 32) / 2;
  p.icon = {12, iconTop, 12 + 32, iconTop + 32};
  return p;
}

class ErrorBoxTest : public AppTest {
 protected:
  // Types a text that is no number and clicks Go, as a person would; the box is up when this returns.
  void ShowTheBox() {
    TypeSpeed("abc");
    Click(GoPoint);
    ASSERT_TRUE(headless::BoxOpen());
  }
};

TEST_F(ErrorBoxTest, ShowsTheMessageCaptionErrorIconAndOneDefaultOkButtonOverTheMainWindow) {
  StartProgram();
  headless::ClearMessageBoxes();
  ShowTheBox();
  const std::vector<headless::ShownBox> boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, AbcMessage);
  EXPECT_EQ(boxes[0].caption, "Error");
  EXPECT_EQ(boxes[0].buttons, std::vector<std::string>{"OK"});
  EXPECT_EQ(headless::BoxTitle(), "Error");
  EXPECT_TRUE(headless::BoxOwnedByMain());
  EXPECT_FALSE(IsWindowEnabled(MainWnd));
  EXPECT_EQ(headless::Title(), " Vexlora");

  // Centred over the main window.
  int mainX = 0, mainY = 0, x = 0, y = 0, clientW = 0, clientH = 0;
  headless::MainPosition(&mainX, &mainY);
  ASSERT_TRUE(headless::BoxPlacement(&x, &y, &clientW, &clientH));
  EXPECT_LE(std::abs(2 * x + clientW + 6 - (2 * mainX + 450)), 1);
  EXPECT_LE(std::abs(2 * y + clientH + 25 - (2 * mainY + 350)), 1);

  const TBoxParts parts = BoxParts();
  const RECT& i = parts.icon;
  // The error icon: a red disc, a white cross through its middle, the box's face colour around it.
  EXPECT_EQ(headless::BoxPixel(i.left + 16, i.top + 16), White);
  EXPECT_EQ(headless::BoxPixel(i.left + 16, i.top + 4), Red);
  EXPECT_EQ(headless::BoxPixel(i.left + 4, i.top + 16), Red);
  EXPECT_EQ(headless::BoxPixel(i.left + 11, i.top + 11), White);
  EXPECT_EQ(headless::BoxPixel(i.left, i.top), Face);
  EXPECT_EQ(headless::BoxPixel(i.right - 1, i.bottom - 1), Face);
  // The text to the right of the icon, in black.
  int ink = 0;
  for (int py = i.top; py < i.bottom; ++py) {
    for (int px = i.right; px < parts.clientW; ++px) ink += headless::BoxPixel(px, py) == Black ? 1 : 0;
  }
  EXPECT_GT(ink, 100);
  // The default button: a black outline around the raised edge, its label, and the keyboard's dotted frame.
  const RECT& b = parts.button;
  EXPECT_EQ(headless::BoxPixel(b.left, b.top), Black);
  EXPECT_EQ(headless::BoxPixel(b.right - 1, b.top + 10), Black);
  EXPECT_EQ(headless::BoxPixel(b.left + 10, b.bottom - 1), Black);
  EXPECT_EQ(headless::BoxPixel(b.left + 1, b.top + 1), White);
  EXPECT_EQ(headless::BoxPixel(b.left - 1, b.top), Face);
  int dots = 0, label = 0;
  for (int px = b.left + 4; px < b.right - 4; ++px) dots += headless::BoxPixel(px, b.top + 4) == Black ? 1 : 0;
  for (int py = b.top + 6; py < b.bottom - 6; ++py) {
    for (int px = b.left + 6; px < b.right - 6; ++px) label += headless::BoxPixel(px, py) == Black ? 1 : 0;
  }
  EXPECT_GT(dots, 20);
  EXPECT_GT(label, 10);
  AnswerBox();
}

TEST_F(ErrorBoxTest, ClicksAndTypingOnTheMainWindowWhileTheBoxIsUpAreLostThenAndLater) {
  StartProgram();
  SetWindowTextA(MainWnd, "Goal achieved!");  // a Reset would set it back
  headless::ClearMessageBoxes();
  ShowTheBox();
  const TPanelState before = ReadPanel();
  headless::Click(ResetPoint.x, ResetPoint.y);
  headless::Click(GoPoint.x, GoPoint.y);
  headless::Click(VisiblePoint.x, VisiblePoint.y);
  headless::Click(SpeedPoint.x, SpeedPoint.y);
  headless::TypeText("0,5");
  headless::PressKey(VK_BACK);
  headless::PressKey(VK_SPACE);
  headless::PressKey(VK_RETURN);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(headless::BoxOpen());
  EXPECT_EQ(headless::MessageBoxes().size(), 1u) << "a click on Go showed another box";
  EXPECT_EQ(Difference(before, ReadPanel()), "");
  AnswerBox();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(Difference(before, ReadPanel()), "") << "input kept for later";
  EXPECT_EQ(headless::MessageBoxes().size(), 1u);
  // Enabled again, the main window takes clicks as before.
  Click(VisiblePoint);
  EXPECT_EQ(SendMessageA(VisibleCheck, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));
}

TEST_F(ErrorBoxTest, TheMainWindowRepaintsMinimisesAndRestoresWhileTheBoxIsUp) {
  StartProgram();
  ShowTheBox();
  // The whole window to be painted again, as when another window that covered it goes away.
  const long paints = FramePaints.load();
  const long presents = headless::PresentCount();
  InvalidateRect(MainWnd, nullptr, TRUE);
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_GT(FramePaints.load(), paints);
  EXPECT_GT(headless::PresentCount(), presents);
  EXPECT_EQ(CheckFrameBackground(TakePicture()), "");
  EXPECT_EQ(CheckDealtField(TakePicture()), "");
  EXPECT_EQ(headless::ClientPixel(5, 50), Face);

  headless::Minimize();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_TRUE(headless::IsMinimized());
  headless::Restore();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_FALSE(headless::IsMinimized());
  EXPECT_EQ(CheckFrameBackground(TakePicture()), "");
  EXPECT_EQ(CheckDealtField(TakePicture()), "");
  EXPECT_TRUE(headless::BoxOpen());
  AnswerBox();
}

TEST_F(ErrorBoxTest, ATitleSetByAnotherThreadWhileTheBoxIsUpIsAppliedAtOnce) {
  StartProgram();
  ShowTheBox();
  // This test runs on a thread of its own, as the worker does when it reaches the goal.
  EXPECT_TRUE(SetWindowTextA(MainWnd, "Goal achieved!"));
  EXPECT_EQ(headless::Title(), "Goal achieved!");
  EXPECT_EQ(TextOf(MainWnd), "Goal achieved!");
  EXPECT_TRUE(headless::BoxOpen());
  AnswerBox();
  EXPECT_EQ(headless::Title(), "Goal achieved!");
}

// A program may show the box any number of times: each one, once answered, leaves nothing behind, neither a
// window record nor its picture, so that the layer's memory stays flat however long the toy runs.
TEST_F(ErrorBoxTest, AThousandBoxesShownAndAnsweredLeaveTheMemoryFlat) {
  StartProgram();
  TypeSpeed("abc");
  const auto showAndAnswer = [] {
    headless::Click(GoPoint.x, GoPoint.y);
    ASSERT_TRUE(WaitFor([] { return headless::BoxOpen(); })) << "no box came";
    headless::BoxPressKey(VK_RETURN);
    ASSERT_TRUE(WaitFor([] { return !headless::BoxOpen(); })) << "the box did not go";
    headless::ClearMessageBoxes();  // the test backend's own logs: what each box said, and the notes for
    headless::ClearAccessNotes();   // assistive technology that every box and its button brought
  };
  // The first ones warm the caches up (fonts, glyphs, the allocator's own pools).
  for (int i = 0; i < 20; ++i) showAndAnswer();
  ASSERT_TRUE(headless::WaitInputHandled());
  const long records = test_host::WindowRecords();
  const std::size_t heap = HeapInUse();
  for (int i = 20; i < 1000 && !HasFatalFailure(); ++i) showAndAnswer();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(test_host::WindowRecords(), records) << "window records were left behind by the boxes";
  // One box's picture alone is some 100 KiB: 980 of them left behind would be about 100 MB.
  const long grown = static_cast<long>(HeapInUse()) - static_cast<long>(heap);
  EXPECT_LT(grown, 256 * 1024) << "the heap grew by " << grown << " bytes over 980 boxes";
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(IsWindowEnabled(MainWnd));
}

// Each way a person answers the box.
struct TAnswer {
  const char* name;
  std::function<void()> answer;
};

void PrintTo(const TAnswer& a, std::ostream* out) { *out << a.name; }

class AnswerTest : public ErrorBoxTest, public ::testing::WithParamInterface<TAnswer> {};

TEST_P(AnswerTest, EndsTheBoxAndGivesTheKeyboardBackToTheButtonThatHadIt) {
  StartProgram();
  ShowTheBox();
  EXPECT_FALSE(GoHasTheKeyboard()) << "the box's button has the keyboard while it is up";
  const TPanelState before = ReadPanel();
  GetParam().answer();
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_FALSE(headless::BoxOpen());
  EXPECT_TRUE(IsWindowEnabled(MainWnd));
  EXPECT_TRUE(GoHasTheKeyboard());
  EXPECT_EQ(Difference(before, ReadPanel()), "");
  EXPECT_EQ(headless::MessageBoxes().size(), 1u);
  EXPECT_TRUE(Idle());
}

const TAnswer Answers[] = {
    {"Return", [] { headless::BoxPressKey(VK_RETURN); }},
    {"Space", [] { headless::BoxPressKey(VK_SPACE); }},
    {"Escape", [] { headless::BoxPressKey(VK_ESCAPE); }},
    {"ClickOnOk",
     [] {
       const TBoxParts parts = BoxParts();
       headless::BoxClick((parts.button.left + parts.button.right) / 2, (parts.button.top + parts.button.bottom) / 2);
     }},
    {"CloseBox", [] { headless::BoxClose(); }},
    {"AltF4", [] { headless::BoxPressKey(VK_F4, ModAlt); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, AnswerTest, ::testing::ValuesIn(Answers),
                         [](const ::testing::TestParamInfo<TAnswer>& info) { return std::string(info.param.name); });

// A close while the box is up: the window manager's close of the main window, or a signal.
struct TClose {
  const char* name;
  bool bySignal;
  std::function<void()> close;
};

// A program in a page is sent no signals: the browser build's tests are built without them.
#if defined(VEXLORA_TESTS_WITHOUT_SIGNALS)
constexpr bool SignalsReachTheProgram = false;
#else
constexpr bool SignalsReachTheProgram = true;
#endif

// SIGHUP at its default, as for a program started from a terminal, though the suite may run under nohup: the
// layer leaves a signal ignored at its start ignored.
const bool HangUpAtItsDefault = (std::signal(SIGHUP, SIG_DFL), true);

void PrintTo(const TClose& c, std::ostream* out) { *out << c.name; }

class CloseUnderTheBoxTest : public ErrorBoxTest, public ::testing::WithParamInterface<TClose> {};

TEST_P(CloseUnderTheBoxTest, EndsTheBoxAndTheProgramWithExitCodeZero) {
  if (GetParam().bySignal && !SignalsReachTheProgram) GTEST_SKIP() << "no process sends a page a signal";
  StartProgram();
  ShowTheBox();
  GetParam().close();
  ASSERT_TRUE(WaitFor([this] { return ended_.load(); })) << "the program did not end";
  program_.join();
  EXPECT_EQ(exitCode_, 0);
  EXPECT_FALSE(headless::BoxOpen());
  EXPECT_EQ(FrameBitmap, nullptr);
}

const TClose Closes[] = {
    {"WindowManager", false, [] { headless::Close(); }},
    {"Terminate", true, [] { std::raise(SIGTERM); }},
    {"Interrupt", true, [] { std::raise(SIGINT); }},
    {"HangUp", true, [] { std::raise(SIGHUP); }},
};

INSTANTIATE_TEST_SUITE_P(Ways, CloseUnderTheBoxTest, ::testing::ValuesIn(Closes),
                         [](const ::testing::TestParamInfo<TClose>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
