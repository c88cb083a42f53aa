// What the core tells its backend for assistive technology, as the headless backend records it: every window
// made with its role, text, state and place, and every change a screen reader presents, as it happens.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "control_panel.h"
#include "platform/accessible.h"
#include "platform/core/host.h"
#include "platform/headless/headless.h"
#include "tests/wait_for.h"

namespace {

using core::AccessChange;
using core::AccessNote;
using core::AccessRole;

// Puts the control panel through the headless backend and compares the accessibility notes
// recorded there with what was done to it. Two helpers copy the matching notes out of the shared
// record in their recorded order, so a test can count and index them. Three fixtures differ in
// what the record holds when a test body starts: the notes of the panel's making, the same at a
// doubled desktop scale, or a record cleared after set-up. The panel's loop runs on its own
// thread, so tests that act on it wait for that thread before they read the notes.
std::vector<AccessNote> NotesAbout(HWND window, AccessChange change) {
  std::vector<AccessNote> out;
  for (const AccessNote& n : headless::AccessNotes()) {
    if (n.window == window && n.change == change) out.push_back(n);
  }
  return out;
}

// Takes notes of every window, unlike NotesAbout, so that the order between windows can be
// checked, such as a parent made before its controls.
std::vector<AccessNote> Notes(AccessChange change) {
  std::vector<AccessNote> out;
  for (const AccessNote& n : headless::AccessNotes()) {
    if (n.change == change) out.push_back(n);
  }
  return out;
}

// The notes of the panel's making, as PanelTest left them.
class AccessNotesOfCreation : public PanelTest {};

// The panel on a desktop at 200 %.
class AccessNotesOfScale : public PanelTest {
 protected:
  void SetUp() override {
    // The scale must stand before the panel is made, because the test reads the boxes in its
    // creation notes.
    host::SetDesktopScale(2);
    PanelTest::SetUp();
  }
  void TearDown() override {
    PanelTest::TearDown();
    // The scale is not part of the panel and would outlast it, so it goes back to 1 for the tests
    // that follow.
    host::SetDesktopScale(1);
  }
};

// Numbers from WM_USER up are left to a window class for its own use, so no system message is
// mistaken for this request.
constexpr UINT AskForBox = WM_USER + 1;

LRESULT BoxAskerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // MessageBoxA returns only when the box is closed, so this procedure stays inside the call while
  // the test's thread examines the box. The null owner is why the alert is expected to have no
  // parent.
  if (msg == AskForBox) MessageBoxA(nullptr, "'abc' is not a valid floating point value", "Error", MB_ICONERROR);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

class AccessNotesTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    // Making the panel leaves Checked and Focus notes of its own, which would spoil the counts of
    // exactly one in these tests.
    headless::ClearAccessNotes();
  }
  // Runs the calls on the panel's thread and then settles, so their notes can be read as soon as
  // it returns.
  void Do(const std::function<void()>& fn) {
    loop->Run(fn);
    Settle();
  }
};

TEST_F(AccessNotesOfCreation, EveryWindowIsMadeKnownParentFirstWithItsRoleTextStateAndPlace) {
  const Panel& p = panel;
  std::vector<AccessNote> made = Notes(AccessChange::Created);
  // Only the first five notes are compared below; stopping here keeps made[i] within the vector.
  ASSERT_GE(made.size(), 5u);
  struct Expected {
    HWND window;
    HWND parent;
    AccessRole role;
    const char* text;
    core::AccessBox box;
  };
  // The rows stand in the expected order of creation. A control's box is its place with the far
  // edges turned into sizes: GoPlace 10, 64, 85, 89 becomes 10, 64, 75, 25.
  const Expected expected[] = {
      {p.main, nullptr, AccessRole::Frame, " Vexlora", {0, 0, 444, 325}},
      {p.reset, p.main, AccessRole::PushButton, "Reset", {10, 12, 75, 25}},
      {p.go, p.main, AccessRole::PushButton, "Go", {10, 64, 75, 25}},
      {p.visible, p.main, AccessRole::CheckBox, "Visible", {10, 110, 75, 25}},
      {p.edit, p.main, AccessRole::Entry, "0,5", {10, 140, 75, 20}},
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const AccessNote& n = made[i];
    const Expected& e = expected[i];
    EXPECT_EQ(n.window, e.window) << i;
    EXPECT_EQ(n.parent, e.parent) << i;
    EXPECT_EQ(n.role, e.role) << i;
    EXPECT_EQ(n.text, e.text) << i;
    EXPECT_TRUE(n.on) << "made enabled: " << i;
    EXPECT_EQ(std::tie(n.box.x, n.box.y, n.box.width, n.box.height),
              std::tie(e.box.x, e.box.y, e.box.width, e.box.height))
        << i;
  }
  // The tick and the focus the panel set while it was built follow.
  ASSERT_EQ(NotesAbout(p.visible, AccessChange::Checked).size(), 1u);
  EXPECT_TRUE(NotesAbout(p.visible, AccessChange::Checked)[0].on);
  // The focus may be told more than once during creation, so just the last note has to say that
  // Reset holds it.
  ASSERT_FALSE(NotesAbout(p.reset, AccessChange::Focus).empty());
  EXPECT_TRUE(NotesAbout(p.reset, AccessChange::Focus).back().on);
}

TEST_F(AccessNotesTest, TextsStatesAndTheFocusAreToldAsTheyChange) {
  Do([this] {
    SetWindowTextA(panel.go, "Stop");
    EnableWindow(panel.reset, FALSE);
    SetWindowTextA(panel.main, "Goal achieved!");
  });
  ASSERT_EQ(NotesAbout(panel.go, AccessChange::Text).size(), 1u);
  EXPECT_EQ(NotesAbout(panel.go, AccessChange::Text)[0].text, "Stop");
  ASSERT_EQ(NotesAbout(panel.main, AccessChange::Text).size(), 1u);
  EXPECT_EQ(NotesAbout(panel.main, AccessChange::Text)[0].text, "Goal achieved!");
  // Disabled, Reset also lost the keyboard: the focus goes to nobody, and that is told too.
  ASSERT_EQ(NotesAbout(panel.reset, AccessChange::Enabled).size(), 1u);
  EXPECT_FALSE(NotesAbout(panel.reset, AccessChange::Enabled)[0].on);
  ASSERT_EQ(NotesAbout(panel.reset, AccessChange::Focus).size(), 1u);
  EXPECT_FALSE(NotesAbout(panel.reset, AccessChange::Focus)[0].on);

  // Without this the Focus and Checked counts below would not belong to the click alone.
  headless::ClearAccessNotes();
  const POINT visible = Middle(VisiblePlace);
  headless::Click(visible.x, visible.y);  // the check box takes the keyboard and unticks itself
  Settle();
  ASSERT_EQ(NotesAbout(panel.visible, AccessChange::Focus).size(), 1u);
  EXPECT_TRUE(NotesAbout(panel.visible, AccessChange::Focus)[0].on);
  ASSERT_EQ(NotesAbout(panel.visible, AccessChange::Checked).size(), 1u);
  EXPECT_FALSE(NotesAbout(panel.visible, AccessChange::Checked)[0].on);
}

TEST_F(AccessNotesTest, TheEntryBoxTellsItsTextAndItsCaretAndSelectionInCharacters) {
  const POINT edit = Middle(EditPlace);
  headless::Click(edit.x, edit.y);
  // Selecting everything makes the first typed character replace the starting text, so the first
  // Text note is "2" alone.
  headless::PressKey('A', core::ModCtrl);
  headless::TypeText("2\xC3\xA9");  // 2 and e-acute: two characters, one Latin-1 byte each
  headless::PressKey(VK_LEFT, core::ModShift);
  Settle();
  const std::vector<AccessNote> texts = NotesAbout(panel.edit, AccessChange::Text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "2");
  EXPECT_EQ(texts[1].text, "2\xC3\xA9");
  const std::vector<AccessNote> carets = NotesAbout(panel.edit, AccessChange::Caret);
  ASSERT_FALSE(carets.empty());
  // Shift+Left moves the caret from 2 to 1 and leaves the anchor at 2. Counted in the note's UTF-8
  // bytes, the end would have been 3.
  EXPECT_EQ(carets.back().caret, 1);
  EXPECT_EQ(carets.back().anchor, 2);

  headless::ClearAccessNotes();
  Do([this] { SetWindowTextA(panel.edit, "0,5"); });
  ASSERT_EQ(NotesAbout(panel.edit, AccessChange::Text).size(), 1u);
  // Text set by the program puts the caret back at the start, and that is told although no key
  // moved it.
  ASSERT_EQ(NotesAbout(panel.edit, AccessChange::Caret).size(), 1u);
  EXPECT_EQ(NotesAbout(panel.edit, AccessChange::Caret)[0].caret, 0);
}

TEST_F(AccessNotesTest, TheDesktopsActivationAndMinimisingAreToldForTheTopLevelWindow) {
  headless::Activate();
  headless::Minimize();
  headless::Restore();
  headless::Deactivate();
  Settle();
  // Kind and state are kept as pairs in the order they came, so the sequence is pinned and not
  // only the number of notes.
  std::vector<std::pair<AccessChange, bool>> seen;
  for (const AccessNote& n : headless::AccessNotes()) {
    if (n.window == panel.main && (n.change == AccessChange::Active || n.change == AccessChange::Minimized)) {
      seen.emplace_back(n.change, n.on);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::pair<AccessChange, bool>>{{AccessChange::Active, true},
                                                              {AccessChange::Minimized, true},
                                                              {AccessChange::Minimized, false},
                                                              {AccessChange::Active, false}}));
}

TEST_F(AccessNotesTest, ANameAndADescribedPictureComeFromAnyThreadAndAreToldOnTheWindowsThread) {
  const RECT field{195, 100, 316, 181};
  // Called straight from the test's thread, without loop->Run; the notes are read after Settle,
  // once the window's thread has had its turn.
  EXPECT_TRUE(SetAccessibleName(panel.edit, "Speed divisor"));
  EXPECT_TRUE(SetAccessibleImage(panel.main, &field, "Field", "4 gap 1 / 2 5 3"));
  EXPECT_FALSE(SetAccessibleName(nullptr, "Nothing"));
  Settle();
  ASSERT_EQ(NotesAbout(panel.edit, AccessChange::Name).size(), 1u);
  EXPECT_EQ(NotesAbout(panel.edit, AccessChange::Name)[0].text, "Speed divisor");
  const std::vector<AccessNote> parts = NotesAbout(panel.main, AccessChange::Part);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].role, AccessRole::Image);
  EXPECT_EQ(parts[0].part, core::ProgramImagePart);
  EXPECT_EQ(parts[0].text, "Field");
  EXPECT_EQ(parts[0].description, "4 gap 1 / 2 5 3");
  // The RECT gives right and bottom edges, the note a width and a height: 316 - 195 = 121 and 181
  // - 100 = 81.
  EXPECT_EQ(std::tie(parts[0].box.x, parts[0].box.y, parts[0].box.width, parts[0].box.height),
            std::make_tuple(195, 100, 121, 81));
}

TEST_F(AccessNotesTest, AMessageBoxIsAnAlertWithItsMessageAsADrawnLabelAndItsOkButton) {
  // Asked for by a window of the panel's thread, whose loop the box's own loop then stands in for.
  HWND asker = nullptr;
  // A window belongs to the thread that creates it, so the asker is made on the loop's thread to
  // have its messages handled there.
  loop->Run([&asker] {
    RegisterTestClass("BoxAsker", BoxAskerProc);
    asker = CreateWindowExA(0, "BoxAsker", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  });
  // Posted, not sent: SendMessageA would wait until the box was closed, and the test could never
  // go on to press its key.
  PostMessageA(asker, AskForBox, 0, 0);
  ASSERT_TRUE(WaitFor([] { return headless::BoxOpen(); }));
  Settle();
  std::vector<AccessNote> made = Notes(AccessChange::Created);
  // The record also holds the asker's own creation, so the box is found by its role and not by its
  // position.
  const auto alert =
      std::find_if(made.begin(), made.end(), [](const AccessNote& n) { return n.role == AccessRole::Alert; });
  ASSERT_NE(alert, made.end());
  EXPECT_EQ(alert->text, "Error");
  EXPECT_EQ(alert->parent, nullptr);
  const auto ok =
      std::find_if(made.begin(), made.end(), [&](const AccessNote& n) { return n.parent == alert->window; });
  ASSERT_NE(ok, made.end());
  // Both iterators point into the same copy, so their distances from its start show that the alert
  // was made before its button.
  EXPECT_GT(ok - made.begin(), alert - made.begin());
  EXPECT_EQ(ok->role, AccessRole::PushButton);
  EXPECT_EQ(ok->text, "OK");
  // The message is no window of its own. It is told as a part of the alert, and therefore has no
  // Created note to look for.
  const std::vector<AccessNote> parts = NotesAbout(alert->window, AccessChange::Part);
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_EQ(parts[0].role, AccessRole::Label);
  EXPECT_EQ(parts[0].text, "'abc' is not a valid floating point value");
  EXPECT_GT(parts[0].box.width, 0);

  headless::BoxPressKey(VK_RETURN);
  Settle();
  EXPECT_FALSE(headless::BoxOpen());
  // The alert iterator points into the copy taken earlier, so its window can still be read after
  // the box is gone.
  ASSERT_FALSE(NotesAbout(alert->window, AccessChange::Destroyed).empty());
}

TEST_F(AccessNotesOfScale, PlacesAreInTheScreensPixelsOnAScaledDesktop) {
  const std::vector<AccessNote> made = NotesAbout(panel.go, AccessChange::Created);
  ASSERT_EQ(made.size(), 1u);
  // Go's place of 10, 64, 75, 25 doubled, position as well as size.
  EXPECT_EQ(std::tie(made[0].box.x, made[0].box.y, made[0].box.width, made[0].box.height),
            std::make_tuple(20, 128, 150, 50));
  const std::vector<AccessNote> main = NotesAbout(panel.main, AccessChange::Created);
  ASSERT_EQ(main.size(), 1u);
  // The main window's 444 by 325, doubled.
  EXPECT_EQ(std::tie(main[0].box.width, main[0].box.height), std::make_tuple(888, 650));
}

TEST_F(AccessNotesTest, AWindowDestroyedIsToldOnceForItAndEverythingInIt) {
  HWND main = panel.main;
  loop->Run([main] { DestroyWindow(main); });
  // Destroying the main window ends the panel's loop, so the test waits for the thread to finish
  // instead of settling.
  EXPECT_TRUE(loop->WaitEnded());
  const std::vector<AccessNote> gone = Notes(AccessChange::Destroyed);
  // Counted over all windows: the four controls go with the panel, but none gets a Destroyed note
  // of its own.
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].window, main);
}

}  // namespace
