// The speed box treated roughly: huge pastes, control characters, text in other scripts, typing over it
// during a run, and texts longer than the 255 characters ReadSpeed reads.
#include <gtest/gtest.h>

#include <chrono>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "app/window_handles.h"
#include "board/game_state.h"
#include "motion/simulation_worker.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"
#include "tests/app/app_harness.h"
#include "tests/board/board_test_support.h"
#include "tests/stress/settled_panel.h"

using core::ModCtrl;
using core::ModShift;

namespace stresstest {
namespace {

using apptest::GoPoint;
using apptest::SpeedPoint;

using SpeedBoxTest = apptest::AppTest;

std::string Message(const std::string& read) { return "'" + read + "' is not a valid floating point value"; }

// All of a window's text, however long.
std::string WholeText(HWND window) {
  std::string text(static_cast<std::size_t>(GetWindowTextLengthA(window)) + 1, '\0');
  text.resize(static_cast<std::size_t>(GetWindowTextA(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Puts the caret in the box with a click and selects everything in it.
void SelectAllInBox() {
  headless::Click(SpeedPoint.x, SpeedPoint.y);
  headless::PressKey('A', ModCtrl);
}

// Pasting replaces the selection with as much as fits; a box that is full takes no further character.
void ExpectFullBoxOf(const std::string& whole) {
  const std::string held = apptest::SpeedText();
  ASSERT_FALSE(held.empty());
  ASSERT_LT(held.size(), 40u) << "the box is 75 pixels wide";
  EXPECT_EQ(whole.compare(0, held.size(), held), 0) << "the box holds '" << held << "', not the start of the paste";
  headless::PressKey(VK_END);
  headless::TypeText("1");
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(apptest::SpeedText(), held) << "a full box took one more character";
}

// A paste keeps what fits and leaves the window answering: the box is measured a few times, not once per
// character of the paste.
class LongPasteTest : public apptest::AppTest, public ::testing::WithParamInterface<int> {};

TEST_P(LongPasteTest, KeepsWhatFitsAndTheWindowAnswers) {
  StartProgram();
  std::string digits;
  for (int i = 0; i < GetParam(); ++i) digits += static_cast<char>('1' + i % 9);
  headless::SetClipboard(digits);
  SelectAllInBox();
  headless::PressKey('V', ModCtrl);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(headless::WaitInputHandled(10000)) << "the paste hangs the window";
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::cout << "[ figures  ] a paste of " << GetParam() << " characters took " << ms << " ms\n";
  ExpectFullBoxOf(digits);
  // What was kept is a number like any other.
  apptest::StageEndlessRun();
  apptest::Click(GoPoint);
  EXPECT_TRUE(InRun());
  apptest::Click(GoPoint);
  EXPECT_TRUE(Idle());
}

INSTANTIATE_TEST_SUITE_P(Characters, LongPasteTest, ::testing::Values(10000, 200000));

// Ten thousand bytes of everything a clipboard may hold; only printable Latin-1 reaches the box.
TEST_F(SpeedBoxTest, PastingControlsAndOtherScriptsKeepsOnlyPrintableLatin1) {
  StartProgram();
  struct TPiece {
    std::string utf8;
    std::string kept;  // its Latin-1 form in the box
  };
  const TPiece pieces[] = {
      {"7", "7"},   {",", ","},   {"\t", ""},   {"\n", ""},   {"\r\n", ""},  {"\x01", ""},  {"\x1b", ""},
      {"\x7f", ""}, {std::string(1, '\0'), ""},
      {"\xC2\x85", ""},                       // a C1 control
      {"\xC3\xA9", "\xE9"},                   // e acute
      {"\xC2\xA0", "\xA0"},                   // no-break space
      {"\xE2\x82\xAC", ""},                   // euro sign
      {"\xE6\x97\xA5", ""},                   // a CJK ideograph
      {"\xF0\x9F\x99\x82", ""},               // an emoji
      {"\xFF", ""},                            // a byte that is no UTF-8
      {"\xE2\x82", ""},                        // a sequence cut short
  };
  std::mt19937 random(99);
  std::string clip, kept;
  while (clip.size() < 10000) {
    const TPiece& p = pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
    clip += p.utf8;
    kept += p.kept;
  }
  headless::SetClipboard(clip);
  SelectAllInBox();
  headless::PressKey('V', ModCtrl);
  ASSERT_TRUE(headless::WaitInputHandled(30000)) << "the paste hangs the window";
  ExpectFullBoxOf(kept);
}

TEST_F(SpeedBoxTest, ControlCharactersAndEditingKeysTypeNothing) {
  StartProgram();
  SelectAllInBox();
  headless::TypeText("12");
  headless::TypeText(std::string("\x01\x02\x03\x08\t\n\r\x1b\x7f\0", 10));
  for (WPARAM key : {VK_RETURN, VK_ESCAPE, VK_TAB, VK_INSERT, VK_LEFT, VK_LEFT, VK_LEFT, VK_LEFT, VK_BACK}) {
    headless::PressKey(key);
  }
  headless::PressKey(VK_END);
  headless::PressKey(VK_DELETE);
  headless::PressKey(VK_RIGHT);
  headless::TypeText("3");  // the Tab above moved nothing: the box still has the keyboard
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(apptest::SpeedText(), "123");
  EXPECT_TRUE(Idle());
  EXPECT_TRUE(headless::MessageBoxes().empty());
}

TEST_F(SpeedBoxTest, TextInOtherScriptsIsNotANumberAndChangesNothing) {
  StartProgram();
  SelectAllInBox();
  // Latin-1 letters stay; what Latin-1 cannot hold (euro, CJK, emoji) and broken UTF-8 are dropped.
  headless::TypeText("\xC3\xA9\xC2\xBD\xE2\x82\xAC\xE6\x97\xA5\xF0\x9F\x99\x82\xFF\xC3");
  ASSERT_TRUE(headless::WaitInputHandled());
  ASSERT_EQ(apptest::SpeedText(), "\xE9\xBD");
  const apptest::TTileSnapshot before = apptest::SnapshotTiles();
  apptest::Click(GoPoint);
  const auto boxes = headless::MessageBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, Message("\xE9\xBD"));
  apptest::AnswerBox();
  EXPECT_TRUE(Idle());
  EXPECT_EQ(headless::Title(), " Vexlora");
  EXPECT_TRUE(apptest::SameTiles(before, apptest::SnapshotTiles()));
}

// During a run the box is disabled: selecting, typing, pasting, cutting and deleting change nothing, even
// when the box had the keyboard and a selection as the run began.
TEST_F(SpeedBoxTest, SelectingAndReplacingTheBoxDuringARunChangesNothing) {
  StartProgram();
  apptest::StageEndlessRun();
  SelectAllInBox();
  ASSERT_TRUE(headless::WaitInputHandled());
  // The run begins with the box still holding the keyboard (a click that does not move it, as the
  // worker's own goal click would be).
  PostMessageA(MainWnd, WM_COMMAND, MAKEWPARAM(0, BN_CLICKED), reinterpret_cast<LPARAM>(GoButton));
  ASSERT_TRUE(headless::WaitInputHandled());
  ASSERT_TRUE(InRun());
  headless::SetClipboard("9");
  for (int round = 0; round < 2; ++round) {
    SelectAllInBox();
    headless::TypeText("123");
    headless::PressKey('V', ModCtrl);
    headless::PressKey(VK_INSERT, ModShift);
    headless::PressKey('X', ModCtrl);
    headless::PressKey(VK_DELETE, ModShift);
    headless::PressKey(VK_BACK);
    headless::PressKey(VK_DELETE);
    headless::MouseDown(SpeedPoint.x - 30, SpeedPoint.y);
    headless::MouseMove(SpeedPoint.x + 30, SpeedPoint.y);
    headless::MouseUp(SpeedPoint.x + 30, SpeedPoint.y);
    ASSERT_TRUE(headless::WaitInputHandled());
    EXPECT_EQ(apptest::SpeedText(), "0,5");
    EXPECT_TRUE(InRun());
    EXPECT_EQ(headless::Clipboard(), "9") << "nothing was cut from the disabled box";
    ASSERT_TRUE(WaitForSteps(100 * StepsPerFrame));
  }
  apptest::Click(GoPoint);
  ASSERT_TRUE(Idle());
  EXPECT_EQ(apptest::SpeedText(), "0,5");
  // Enabled again, the box takes typing as before.
  SelectAllInBox();
  headless::TypeText("2");
  ASSERT_TRUE(headless::WaitInputHandled());
  EXPECT_EQ(apptest::SpeedText(), "2");
}

// A person cannot type or paste more than the box shows; the program's own SetWindowTextA can put any
// length there. ReadSpeed reads at most 255 characters of it.
struct TLongText {
  const char* name;
  std::string text;
  bool runs;
  std::string message;  // for a text that is no number: the message, with the text as read
};

void PrintTo(const TLongText& c, std::ostream* out) { *out << c.name; }

class LongSpeedTextTest : public apptest::AppTest, public ::testing::WithParamInterface<TLongText> {};

TEST_P(LongSpeedTextTest, OnlyTheFirst255CharactersAreRead) {
  const TLongText& c = GetParam();
  StartProgram();
  apptest::StageEndlessRun();
  SetWindowTextA(SpeedEdit, c.text.c_str());
  ASSERT_EQ(WholeText(SpeedEdit), c.text) << "the program's own text is taken whole";
  apptest::Click(GoPoint);
  EXPECT_EQ(InRun(), c.runs);
  const auto boxes = headless::MessageBoxes();
  if (c.message.empty()) {
    EXPECT_TRUE(boxes.empty());
  } else {
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    apptest::AnswerBox();
  }
  if (c.runs) {
    ASSERT_TRUE(WaitForSteps(100 * StepsPerFrame));
    apptest::Click(GoPoint);  // Stop reads the text again
    EXPECT_TRUE(Idle());
  }
}

const TLongText LongTexts[] = {
    // 300 nines: the first 255 are a number of about 1e255, a crawling but real run.
    {"ThreeHundredNines", std::string(300, '9'), true, ""},
    // The 5 that would make it positive is the 256th character: what is read is 0, and Go is ignored.
    {"FiveBeyondTheLimit", "0," + std::string(253, '0') + "5", false, ""},
    {"FiveWithinTheLimit", "0," + std::string(252, '0') + "5", true, ""},
    // A text that is no number is shown as it was read: cut after 255 characters.
    {"LongGarbage", std::string(254, 'x') + "yz", false, Message(std::string(254, 'x') + "y")},
    // Blanks may surround a number, but 255 blanks alone are none.
    {"ThousandBlanksThenOne", std::string(1000, ' ') + "1", false, Message(std::string(255, ' '))},
};

INSTANTIATE_TEST_SUITE_P(ReadSpeedLimit, LongSpeedTextTest, ::testing::ValuesIn(LongTexts),
                         [](const ::testing::TestParamInfo<TLongText>& info) { return info.param.name; });

}  // namespace
}  // namespace stresstest
