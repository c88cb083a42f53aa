// The buttons and the check box: clicks by mouse and space bar, disabling, focus, notification order.
#include <gtest/gtest.h>

#include "control_panel.h"
#include "platform/core/host.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"

using core::InputKind;

namespace {

using ButtonTest = PanelTest;

// Reset already has the keyboard from SetUp, so it is the second click, on Go, that shows a click
// moving the focus. The id is 0 because the controls are created with a null menu argument.
TEST_F(ButtonTest, ClickNotifiesTheParentOnceAndTakesFocus) {
  const POINT m = Middle(ResetPlace);
  headless::Click(m.x, m.y);
  Settle();
  const auto clicks = NotificationsWithCode(BN_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].control, panel.reset);
  EXPECT_EQ(clicks[0].id, 0);
  headless::Click(Middle(GoPlace).x, Middle(GoPlace).y);
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.go);
}

// A click is a press and a release both on the button.
struct PointerCase {
  const char* name;
  std::vector<std::pair<InputKind, POINT>> steps;
  int clicks;
};

// Lets GoogleTest name the case in its messages instead of dumping the struct's bytes.
void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.name; }

// The middle of ResetPlace: (10 + 85) / 2 = 47 and (12 + 37) / 2 = 24 in whole numbers.
const POINT Inside = {47, 24};
// A RECT leaves out its right and bottom edges, 85 and 37 for Reset, so this is the last pixel
// still on the button.
const POINT InsideEdge = {84, 36};
// In the gap between Reset, which ends at y = 37, and Go, which starts at y = 64, so it lies on no
// control.
const POINT Outside = {47, 50};
const POINT FarAway = {300, 300};

// Every sequence is judged against Reset. In the last one the release at (47, 75) falls on Go,
// whose rows run from 64 to 88, and neither button may notify.
const PointerCase PointerCases[] = {
    {"PressAndRelease", {{InputKind::MouseDown, Inside}, {InputKind::MouseUp, Inside}}, 1},
    {"ReleaseOnTheLastPixel", {{InputKind::MouseDown, Inside}, {InputKind::MouseUp, InsideEdge}}, 1},
    {"PressThenLeave",
     {{InputKind::MouseDown, Inside}, {InputKind::MouseMove, Outside}, {InputKind::MouseUp, Outside}},
     0},
    {"PressLeaveAndComeBack",
     {{InputKind::MouseDown, Inside},
      {InputKind::MouseMove, FarAway},
      {InputKind::MouseMove, Inside},
      {InputKind::MouseUp, Inside}},
     1},
    {"PressOutsideReleaseInside", {{InputKind::MouseDown, Outside}, {InputKind::MouseUp, Inside}}, 0},
    {"ReleaseOnAnotherButton", {{InputKind::MouseDown, Inside}, {InputKind::MouseUp, {47, 75}}}, 0},
};

class PointerTest : public PanelTest, public testing::WithParamInterface<PointerCase> {};

// The steps are injected one after another and settled once at the end. The count takes in
// BN_CLICKED from all controls, so a stray click on Go would fail the test as well.
TEST_P(PointerTest, ClicksOnlyWhenPressAndReleaseAreOnTheButton) {
  for (const auto& [kind, p] : GetParam().steps) {
    if (kind == InputKind::MouseDown) headless::MouseDown(p.x, p.y);
    if (kind == InputKind::MouseMove) headless::MouseMove(p.x, p.y);
    if (kind == InputKind::MouseUp) headless::MouseUp(p.x, p.y);
  }
  Settle();
  const auto clicks = NotificationsWithCode(BN_CLICKED);
  EXPECT_EQ(static_cast<int>(clicks.size()), GetParam().clicks);
  for (const auto& c : clicks) EXPECT_EQ(c.control, panel.reset);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Sequences, PointerTest, testing::ValuesIn(PointerCases),
                         [](const testing::TestParamInfo<PointerCase>& info) { return std::string(info.param.name); });

TEST_F(ButtonTest, DisabledButtonTakesNoClickAndEnableWindowReportsThePreviousState) {
  // -1 is neither TRUE nor FALSE, so a result that was never stored would fail both checks below.
  BOOL first = -1, second = -1;
  loop->Run([&] {
    first = EnableWindow(panel.reset, FALSE);
    second = EnableWindow(panel.reset, FALSE);
  });
  EXPECT_EQ(first, FALSE);  // it was enabled
  EXPECT_EQ(second, TRUE);  // it was disabled
  EXPECT_FALSE(IsWindowEnabled(panel.reset));
  EXPECT_EQ(FocusedWindow(), nullptr);  // the disabled button lost the keyboard
  const POINT m = Middle(ResetPlace);
  headless::Click(m.x, m.y);
  // No window has the keyboard by now, so the space bar has no button to press.
  headless::PressKey(VK_SPACE);
  Settle();
  EXPECT_TRUE(NotificationsWithCode(BN_CLICKED).empty());

  // Enabled from another thread, the change is carried out on the window's thread.
  EXPECT_EQ(EnableWindow(panel.reset, TRUE), TRUE);
  EXPECT_TRUE(IsWindowEnabled(panel.reset));
  headless::Click(m.x, m.y);
  Settle();
  // Nothing was cleared since the button was disabled, so a count of one also shows that the
  // earlier click and key press were dropped, not kept for later.
  EXPECT_EQ(NotificationsWithCode(BN_CLICKED).size(), 1u);
}

TEST_F(ButtonTest, SpaceBarClicksTheFocusedButtonOnRelease) {
  Focus(panel.go);
  headless::KeyDown(VK_SPACE);
  Settle();
  EXPECT_TRUE(NotificationsWithCode(BN_CLICKED).empty());  // held down, not yet clicked
  headless::KeyUp(VK_SPACE);
  Settle();
  const auto clicks = NotificationsWithCode(BN_CLICKED);
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0].control, panel.go);
}

// Only BN_CLICKED is looked at, since the edit box may send notices of its own for the typed
// space.
TEST_F(ButtonTest, SpaceBarDoesNothingWhenTheEditBoxHasTheKeyboard) {
  Focus(panel.edit);
  headless::PressKey(VK_SPACE);
  Settle();
  EXPECT_TRUE(NotificationsWithCode(BN_CLICKED).empty());
}

// Tab is tried both as a key and as a typed character. The whole list must stay empty, so a focus
// notice from the edit box would fail it too.
TEST_F(ButtonTest, TabMovesNothing) {
  headless::PressKey(VK_TAB);
  headless::TypeText("\t");
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.reset);
  EXPECT_TRUE(Notifications().empty());
}

// The keyboard moved to a control without a click (the page's own Tab, a screen reader): the control takes
// the focus and nothing is pressed; keys then go to it.
void FocusAt(HWND main, POINT p) { host::QueueInput(main, host::MakeInput(InputKind::Focus, p.x, p.y)); }

TEST_F(ButtonTest, FocusInputMovesTheKeyboardWithoutAClick) {
  FocusAt(panel.main, Middle(GoPlace));
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.go);
  EXPECT_TRUE(Notifications().empty());
  headless::PressKey(VK_SPACE);
  Settle();
  ASSERT_EQ(NotificationsWithCode(BN_CLICKED).size(), 1u);
  EXPECT_EQ(NotificationsWithCode(BN_CLICKED)[0].control, panel.go);

  // Into the edit box with its caret where it was, at the start (a click in its middle would put it after
  // the short text).
  FocusAt(panel.main, Middle(EditPlace));
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.edit);
  headless::TypeText("1");
  Settle();
  EXPECT_EQ(EditText(), "10,5");
}

TEST_F(ButtonTest, FocusInputLeavesTheFocusWhereNoControlTakesIt) {
  FocusAt(panel.main, Middle(GoPlace));
  Settle();
  // The field is no control; a disabled control takes no keyboard; a disabled window takes no input at all.
  FocusAt(panel.main, {300, 150});
  loop->Run([this] { EnableWindow(panel.reset, FALSE); });
  FocusAt(panel.main, Middle(ResetPlace));
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.go);
  loop->Run([this] { EnableWindow(panel.main, FALSE); });
  FocusAt(panel.main, Middle(VisiblePlace));
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.go);
  loop->Run([this] { EnableWindow(panel.main, TRUE); });
  headless::Minimize();
  FocusAt(panel.main, Middle(VisiblePlace));
  Settle();
  EXPECT_EQ(FocusedWindow(), panel.go);
}

// The box starts ticked by SetUp, so two clicks and a space bar press take it through unticked,
// ticked and unticked. PanelProc reads checkSeen inside WM_COMMAND, so a tick changed only after
// the notice would show the opposite values.
TEST_F(ButtonTest, CheckBoxChangesItsTickBeforeItNotifies) {
  EXPECT_EQ(SendMessageA(panel.visible, BM_GETCHECK, 0, 0), BST_CHECKED);
  const POINT m = Middle(VisiblePlace);
  headless::Click(m.x, m.y);
  Settle();
  headless::Click(m.x, m.y);
  Settle();
  Focus(panel.visible);
  headless::PressKey(VK_SPACE);
  Settle();
  const auto clicks = NotificationsWithCode(BN_CLICKED);
  ASSERT_EQ(clicks.size(), 3u);
  EXPECT_EQ(clicks[0].checkSeen, BST_UNCHECKED);
  EXPECT_EQ(clicks[1].checkSeen, BST_CHECKED);
  EXPECT_EQ(clicks[2].checkSeen, BST_UNCHECKED);
  for (const auto& c : clicks) EXPECT_EQ(c.control, panel.visible);
  EXPECT_EQ(SendMessageA(panel.visible, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// The tick is set and then read back as unchecked: a push button ignores BM_SETCHECK.
TEST_F(ButtonTest, PushButtonsHaveNoCheckState) {
  SendMessageA(panel.go, BM_SETCHECK, BST_CHECKED, 0);
  EXPECT_EQ(SendMessageA(panel.go, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ButtonTest, LabelIsTheWindowText) {
  char buffer[256];
  // The result counts the characters copied without the NUL: 2 for "Go", and 4 for "Stop" below.
  EXPECT_EQ(GetWindowTextA(panel.go, buffer, 256), 2);
  EXPECT_STREQ(buffer, "Go");
  EXPECT_TRUE(SetWindowTextA(panel.go, "Stop"));
  EXPECT_EQ(GetWindowTextA(panel.go, buffer, 256), 4);
  EXPECT_STREQ(buffer, "Stop");
}

// GetWindowTextA copies at most n - 1 bytes and a terminating NUL, on controls and titles alike.
TEST_F(ButtonTest, GetWindowTextKeepsToItsLimit) {
  const std::string longText(300, 'x');
  // Covers a title, an entry box and a button. The edit box must keep all 300 characters, although
  // typing into it is limited by its width.
  for (HWND w : {panel.main, panel.edit, panel.go}) {
    ASSERT_TRUE(SetWindowTextA(w, longText.c_str()));
    // Larger than the limit of 256 passed below, so a write past the limit lands on a '#' inside
    // the array, where it can be seen.
    char buffer[300];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    EXPECT_EQ(GetWindowTextA(w, buffer, 256), 255);
    EXPECT_EQ(std::string(buffer), std::string(255, 'x'));
    EXPECT_EQ(buffer[256], '#');  // nothing written past the limit
    // A limit of 1 leaves room for the NUL alone, while a limit of 0 must not touch the buffer at
    // all; the '#' is put back in between to tell the two apart.
    EXPECT_EQ(GetWindowTextA(w, buffer, 1), 0);
    EXPECT_EQ(buffer[0], '\0');
    buffer[0] = '#';
    EXPECT_EQ(GetWindowTextA(w, buffer, 0), 0);
    EXPECT_EQ(buffer[0], '#');
    // The full length is reported, not the 255 that a limited copy returned.
    EXPECT_EQ(GetWindowTextLengthA(w), 300);
  }
  EXPECT_EQ(headless::Title(), longText);
}

}  // namespace
