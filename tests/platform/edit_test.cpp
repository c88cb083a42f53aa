// The entry box: typing within its width, editing keys, selection, clipboard, single-byte text.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "control_panel.h"
#include "platform/core/controls/edit_control.h"
#include "platform/core/draw/font.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"
#include "tests/wait_for.h"

using core::EditBorder;
using core::EditMargin;
using core::EditTextRoom;
using core::FontTextWidth;
using core::ModCtrl;
using core::ModShift;

namespace {

using EditTest = PanelTest;

// Types, clicks, drags and pastes into the panel's entry box through the headless backend, then
// reads back its text, its notifications, the clipboard or single pixels. The editing keys are
// covered by a table whose rows one parameterised test plays on a panel of their own. Input is
// injected from the test's thread and handled on the window's, so results are read after a Settle
// or by waiting for them. The box holds Latin-1, one byte a character, while typed text and the
// clipboard are UTF-8, so expected strings differ in bytes between the two.
void Key(WPARAM vk, unsigned mods = 0) { headless::PressKey(vk, mods); }

struct EditCase {
  const char* name;
  const char* start;                  // the box's text; the caret stands at its start
  // A function, because the table is built before any panel exists; the input is injected only
  // when the test calls it.
  std::function<void()> keys;         // what the user does
  std::string expected;               // the text afterwards
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in place of the
// bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

// The comma operator runs a row's keys from left to right. In ShiftLeftSelectsAndTypingReplaces
// the caret goes from 3 to 1 with ",5" selected, so typing 7 gives "07". In
// RightCollapsesTheSelectionToItsEnd the plain Right only drops the selection and leaves the caret
// at 1, so x gives "0x,5" and not "0,x5".
const EditCase EditCases[] = {
    {"BackspaceAtTheEnd", "0,5", [] { Key(VK_END), Key(VK_BACK); }, "0,"},
    {"DeleteAtTheStart", "0,5", [] { Key(VK_DELETE); }, ",5"},
    {"BackspaceAtTheStartDoesNothing", "0,5", [] { Key(VK_BACK); }, "0,5"},
    {"DeleteAtTheEndDoesNothing", "0,5", [] { Key(VK_END), Key(VK_DELETE); }, "0,5"},
    {"TypingInsertsAtTheCaret", "0,5", [] { Key(VK_RIGHT), headless::TypeText("7"); }, "07,5"},
    {"HomeAfterEnd", "0,5", [] { Key(VK_END), Key(VK_HOME), headless::TypeText("-"); }, "-0,5"},
    {"RightStopsAtTheEnd", "0,5", [] { Key(VK_END), Key(VK_RIGHT), headless::TypeText("1"); }, "0,51"},
    {"ShiftLeftSelectsAndTypingReplaces", "0,5",
     [] { Key(VK_END), Key(VK_LEFT, ModShift), Key(VK_LEFT, ModShift), headless::TypeText("7"); }, "07"},
    {"ShiftEndSelectsAll", "0,5", [] { Key(VK_END, ModShift), headless::TypeText("2"); }, "2"},
    {"ShiftHomeSelectsBack", "0,5", [] { Key(VK_END), Key(VK_HOME, ModShift), Key(VK_BACK); }, ""},
    {"BackspaceDeletesTheSelection", "12345", [] { Key(VK_RIGHT), Key(VK_RIGHT, ModShift), Key(VK_BACK); }, "1345"},
    {"DeleteDeletesTheSelection", "12345", [] { Key(VK_RIGHT, ModShift), Key(VK_RIGHT, ModShift), Key(VK_DELETE); },
     "345"},
    {"LeftCollapsesTheSelectionToItsStart", "0,5",
     [] { Key(VK_END, ModShift), Key(VK_LEFT), headless::TypeText("x"); }, "x0,5"},
    {"RightCollapsesTheSelectionToItsEnd", "0,5",
     [] { Key(VK_RIGHT, ModShift), Key(VK_RIGHT), headless::TypeText("x"); }, "0x,5"},
    {"CtrlASelectsAll", "0,5", [] { Key('A', ModCtrl), headless::TypeText("9"); }, "9"},
    {"TabAndEnterTypeNothing", "0,5", [] { Key(VK_TAB), Key(VK_RETURN), headless::TypeText("\t\r\n"); }, "0,5"},
    {"LatinOneLettersAreTaken", "", [] { headless::TypeText("\xC3\xA9\xC3\x9F"); }, "\xE9\xDF"},  // é ß
    {"OthersAreRefused", "", [] { headless::TypeText("\xE2\x82\xAC\xCE\xA9x\xF0\x9F\x98\x80"); }, "x"},  // € Ω x 😀
};

class EditKeysTest : public PanelTest, public testing::WithParamInterface<EditCase> {};

TEST_P(EditKeysTest, GivesTheExpectedText) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, GetParam().start));
  // Keys go to the focused control, which is Reset when the panel has just been made.
  Focus(panel.edit);
  GetParam().keys();
  Settle();
  EXPECT_EQ(EditText(), GetParam().expected);
}

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Keys, EditKeysTest, testing::ValuesIn(EditCases),
                         [](const testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(EditTest, TakesNoMoreTextThanFitsItsWidth) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, ""));
  Focus(panel.edit);
  headless::TypeText(std::string(40, '8'));
  Settle();
  const std::string taken = EditText();
  // EditTextRoom is given the box's whole width, 85 - 10 = 75, and the result is compared with the
  // width of the text alone.
  const int room = EditTextRoom(EditPlace.right - EditPlace.left);
  EXPECT_GT(taken.size(), 3u);
  EXPECT_LT(taken.size(), 40u);
  EXPECT_EQ(taken, std::string(taken.size(), '8'));
  EXPECT_LE(FontTextWidth(panel.font, taken), room);
  // With the check above, this pins the length from both sides: the text taken fits, and one more
  // 8 would not.
  EXPECT_GT(FontTextWidth(panel.font, taken + "8"), room);
  // One change notice per character taken; every refused one says the box is full.
  EXPECT_EQ(NotificationsWithCode(EN_CHANGE).size(), taken.size());
  EXPECT_EQ(NotificationsWithCode(EN_MAXTEXT).size(), 40 - taken.size());
  for (const auto& n : NotificationsWithCode(EN_CHANGE)) EXPECT_EQ(n.control, panel.edit);

  // Pasting into the full box is refused too; deleting one makes room for exactly one.
  headless::SetClipboard("1");
  Key('V', ModCtrl);
  // The paste must come before this key, while the box is still full. From n eights, Backspace
  // leaves n - 1, the 1 takes the free place and the 2 is refused.
  Key(VK_BACK);
  headless::TypeText("12");
  Settle();
  EXPECT_EQ(EditText(), taken.substr(0, taken.size() - 1) + "1");
}

TEST_F(EditTest, PasteTakesWhatFitsAndDropsControlCharacters) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, "0,5"));
  Focus(panel.edit);
  // Tab, carriage return, line feed and DEL are dropped one by one without ending the paste, so 1,
  // 2 and 3 follow the "0,5".
  headless::SetClipboard("1\t2\r\n3\x7f");
  Key(VK_END);
  Key('V', ModCtrl);
  Settle();
  EXPECT_EQ(EditText(), "0,5123");
  headless::SetClipboard(std::string(60, '8'));
  Key('A', ModCtrl);
  Key('V', ModCtrl);
  Settle();
  const std::string text = EditText();
  EXPECT_LT(text.size(), 60u);
  EXPECT_LE(FontTextWidth(panel.font, text), EditTextRoom(EditPlace.right - EditPlace.left));
  // Text cut off in a paste is reported just as a refused typed character is.
  EXPECT_FALSE(NotificationsWithCode(EN_MAXTEXT).empty());
}

TEST_F(EditTest, CopyAndCutGoThroughTheClipboard) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, "12,5"));
  Focus(panel.edit);
  // A known text makes it visible if the copy with nothing selected overwrites the clipboard.
  headless::SetClipboard("before");
  Key(VK_RIGHT);
  Key(VK_RIGHT);
  Key('C', ModCtrl);  // nothing selected: the clipboard keeps its text
  Settle();
  EXPECT_EQ(headless::Clipboard(), "before");
  // The caret stands after "12", so the selection runs from there to the end and holds ",5".
  Key(VK_END, ModShift);
  Key('C', ModCtrl);
  Settle();
  EXPECT_EQ(headless::Clipboard(), ",5");
  EXPECT_EQ(EditText(), "12,5");
  Key('A', ModCtrl);
  Key('X', ModCtrl);
  Settle();
  EXPECT_EQ(headless::Clipboard(), "12,5");
  EXPECT_EQ(EditText(), "");
  // The cut left the box empty, so the text expected next can come only from the clipboard.
  Key(VK_INSERT, ModShift);  // the older paste key
  Settle();
  EXPECT_EQ(EditText(), "12,5");
}

TEST_F(EditTest, LatinOneTextGoesToTheClipboardAsUtf8) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, ""));
  Focus(panel.edit);
  headless::SetClipboard("\xC3\xA9\xE2\x82\xAC");  // é € : only é is Latin-1
  Key('V', ModCtrl);
  Settle();
  EXPECT_EQ(EditText(), "\xE9");
  Key('A', ModCtrl);
  // Ctrl+Insert is the older copy key. The clipboard must lose the euro sign it was given, which
  // shows that it was written anew from the box: one byte E9 there, two bytes C3 A9 here.
  Key(VK_INSERT, ModCtrl);
  Settle();
  EXPECT_EQ(headless::Clipboard(), "\xC3\xA9");
}

TEST_F(EditTest, MouseDragSelectsAndAClickTakesTheKeyboard) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, "12345"));
  // Three pixels in from the left edge is still before the first digit, so the selection starts at
  // 0.
  headless::MouseDown(EditPlace.left + 3, EditPlace.top + 10);
  headless::MouseMove(EditPlace.left + 40, EditPlace.top + 10);
  headless::MouseMove(EditPlace.right + 40, EditPlace.top + 10);  // beyond the box: to the end
  headless::MouseUp(EditPlace.right + 40, EditPlace.top + 10);
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.edit);
  // Values that no five-character text can give, so an unanswered EM_GETSEL cannot pass for a
  // result.
  DWORD from = 99, to = 99;
  SendMessageA(panel.edit, EM_GETSEL, reinterpret_cast<WPARAM>(&from), reinterpret_cast<LPARAM>(&to));
  EXPECT_EQ(from, 0u);
  EXPECT_EQ(to, 5u);
  // The press gives the box the keyboard once; the moves and the release add no further notice.
  EXPECT_EQ(NotificationsWithCode(EN_SETFOCUS).size(), 1u);
  // Typing replaces all five digits, so the selection is real and the keyboard is with the box.
  headless::TypeText("z");
  Settle();
  EXPECT_EQ(EditText(), "z");
}

TEST_F(EditTest, ClickPlacesTheCaretBetweenCharacters) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, "12345"));
  // The text begins inside the border and margin; adding the width of "12" gives the boundary
  // between 2 and 3, where the x is to go in.
  const int x = EditPlace.left + EditBorder + EditMargin + FontTextWidth(panel.font, "12");
  headless::Click(x, EditPlace.top + 10);
  headless::TypeText("x");
  Settle();
  EXPECT_EQ(EditText(), "12x345");
}

TEST_F(EditTest, DisabledBoxTakesNoInput) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, "0,5"));
  Focus(panel.edit);
  // EnableWindow answers whether the window was disabled before, so FALSE here means that it had
  // been enabled.
  EXPECT_EQ(EnableWindow(panel.edit, FALSE), FALSE);
  headless::TypeText("9");
  // The typing before this click shows that the box lost the keyboard when disabled, the typing
  // after it that a click does not give it back.
  headless::Click(Middle(EditPlace).x, Middle(EditPlace).y);
  headless::TypeText("9");
  Settle();
  EXPECT_EQ(EditText(), "0,5");
  EXPECT_NE(FocusedWindow(), panel.edit);
}

TEST_F(EditTest, TheCaretBlinksWhileTheBoxHasTheKeyboardAndShowsAtOnceAfterTyping) {
  ASSERT_TRUE(SetWindowTextA(panel.edit, "0,5"));
  Focus(panel.edit);
  Key(VK_END);
  Settle();
  // The caret inverts what lies under it: black on the white after the text while it shows.
  const int y = Middle(EditPlace).y;
  // Reads the pixel just after the given text at the box's mid-height. The text is a parameter
  // because typing moves the caret to another column.
  const auto caretAt = [&](const std::string& before) {
    return headless::ClientPixel(EditPlace.left + EditBorder + EditMargin + FontTextWidth(panel.font, before), y);
  };
  EXPECT_EQ(caretAt("0,5"), 0x000000u);
  // It goes and comes back by itself.
  ASSERT_TRUE(WaitFor([&] { return caretAt("0,5") == 0xFFFFFFu; }));
  ASSERT_TRUE(WaitFor([&] { return caretAt("0,5") == 0x000000u; }));
  // Ends on purpose with the caret hidden: only from there does a black pixel right after typing
  // show that typing brought it back.
  ASSERT_TRUE(WaitFor([&] { return caretAt("0,5") == 0xFFFFFFu; }));
  // Typing shows it at once, after the new character.
  headless::TypeText("1");
  Settle();
  EXPECT_EQ(caretAt("0,51"), 0x000000u);
  // Without the keyboard the box shows none.
  Focus(panel.reset);
  Settle();
  EXPECT_EQ(caretAt("0,51"), 0xFFFFFFu);
}

TEST_F(EditTest, ProgramTextIsTakenWholeAndSetsNoChangeNotice) {
  // Far wider than the box. The limit on width holds for what the user types or pastes, not for
  // SetWindowTextA.
  const std::string wide(100, 'W');
  ASSERT_TRUE(SetWindowTextA(panel.edit, wide.c_str()));
  // Gives a change notice time to arrive before its absence is checked.
  Settle();
  EXPECT_EQ(EditText(), wide);
  EXPECT_TRUE(NotificationsWithCode(EN_CHANGE).empty());
}

}  // namespace
