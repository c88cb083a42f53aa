// The ATK objects of the layer's windows, read and driven through ATK's own calls as the bridge reads and
// drives them, with the module fed by the core's notes on the headless screen and no bus at all: the tree,
// roles, names, states and places; actions and text edits that reach the controls as a person's input; the
// signals the bridge turns into events; the toolkit's listeners and keys.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/accessible.h"
#include "platform/atk/access_atk.h"
#include "platform/atk/access_bus.h"
#include "platform/atk/atk_access_test.h"
#include "platform/core/host.h"
#include "platform/headless/headless.h"
#include "tests/platform/loop_thread.h"
#include "tests/wait_for.h"

namespace {

// Places are left, top, right and bottom in the client area. Make and the expected extents both
// read these constants, so a control moved here moves its expectations too. The hit point in the
// places test and the numbers of the scaled test are written out by hand and must follow GoPlace.
constexpr RECT ResetPlace{10, 12, 85, 37};
constexpr RECT GoPlace{10, 64, 85, 89};
constexpr RECT VisiblePlace{10, 110, 85, 135};
constexpr RECT EditPlace{10, 140, 85, 160};
// No window is made for this one: SetUp hands the rectangle to SetAccessibleImage, so the tree
// shows an image where the window has no control.
constexpr RECT FieldPlace{195, 100, 316, 181};
// Posted, not sent: MessageBoxA returns when the box is answered, so a sender would be held until
// then and could not answer it.
constexpr UINT AskForBox = WM_USER + 1;

struct Panel {
  HWND main = nullptr, reset = nullptr, go = nullptr, visible = nullptr, edit = nullptr;
};
// A global, because MainProc and lambdas without captures read it. It is filled on the loop's
// thread while the windows are made; the scaled test fills main, reset and go and leaves the rest
// null.
Panel ThePanel;

// A main window that answers its controls as the toy does: Go and Stop relabel the button and disable or
// enable Reset and the speed box; Reset sets the title back.
LRESULT MainProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // For a control's message the high word of wParam holds the notification and lParam the
  // control's handle. Make gives the controls no ids, so they are told apart by handle.
  if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const HWND control = reinterpret_cast<HWND>(lParam);
    if (control == ThePanel.go) {
      char label[16];
      GetWindowTextA(control, label, sizeof label);
      // The label is the state: a click that finds "Go" starts, shows "Stop" and disables Reset
      // and the edit; the next click finds "Stop" and reverses all three.
      const bool start = std::string(label) == "Go";
      SetWindowTextA(control, start ? "Stop" : "Go");
      EnableWindow(ThePanel.reset, start ? FALSE : TRUE);
      EnableWindow(ThePanel.edit, start ? FALSE : TRUE);
    } else if (control == ThePanel.reset) {
      SetWindowTextA(hWnd, "Reset done");
    }
    // A click on Visible ends here with nothing done; its check mark is changed by the button
    // itself.
    return 0;
  }
  if (msg == AskForBox) {
    MessageBoxA(hWnd, "'abc' is not a valid floating point value", "Error", MB_ICONERROR);
    return 0;
  }
  // Ends the loop once the main window goes; TearDown's WaitEnded depends on it.
  if (msg == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

HWND Make(HWND parent, const char* cls, const char* text, DWORD style, const RECT& r) {
  // CreateWindowExA takes a width and a height, not a right and bottom edge: GoPlace (10, 64, 85,
  // 89) becomes 75 by 25 at 10, 64.
  return CreateWindowExA(0, cls, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                         nullptr, nullptr);
}

// Takes the backend's part in telling where a client area lies on the screen. The handle is
// ignored, so any window asked about lies at 100, 50, and a control at 10, 12 is expected at 110,
// 62.
bool ScreenOrigin(HWND, int* x, int* y) {
  *x = 100;
  *y = 50;
  return true;
}

// What the bridge would hear: the event types its listeners were added for, with the object's name and the
// signal's first argument where it has one.
struct Heard {
  std::string event;
  std::string name;
  // Built by Listen from the argument's type: "enabled=0" for a state change, a position such as
  // "0" for a text change, an index for a removed child, and empty where the argument is none of
  // the types it handles.
  std::string detail;
};
std::vector<Heard> Events;  // the loop's thread only

// Runs as a signal emission hook: values[0] is the object that emitted, the signal's own arguments
// follow from values[1], and data is read as the event type the listener was added for.
gboolean Listen(GSignalInvocationHint* hint, guint count, const GValue* values, gpointer data) {
  Heard h;
  h.event = static_cast<const char*>(data);
  if (count > 0 && G_VALUE_HOLDS_OBJECT(&values[0])) {
    const char* name = atk_object_get_name(ATK_OBJECT(g_value_get_object(&values[0])));
    h.name = name != nullptr ? name : "";
  }
  if (count > 1 && G_VALUE_HOLDS_STRING(&values[1])) h.detail = g_value_get_string(&values[1]);
  if (count > 1 && G_VALUE_HOLDS_INT(&values[1])) h.detail = std::to_string(g_value_get_int(&values[1]));
  if (count > 1 && G_VALUE_HOLDS_UINT(&values[1])) h.detail = std::to_string(g_value_get_uint(&values[1]));
  // A state change carries the state's name and then its new value, so the name stored just above
  // gets "=1" or "=0" added.
  if (count > 2 && G_VALUE_HOLDS_BOOLEAN(&values[2])) h.detail += g_value_get_boolean(&values[2]) ? "=1" : "=0";
  // The signal's detail is a quark in the hint, zero when there is none. With it a rename reads
  // "Gtk:AtkObject:property-change::accessible-name", the form the tests look for.
  if (hint->detail != 0) h.event += std::string("::") + g_quark_to_string(hint->detail);
  Events.push_back(h);
  // TRUE keeps an emission hook installed; FALSE would remove it after the first signal.
  return TRUE;
}

class AtkObjectsTest : public testing::Test {
 protected:
  void SetUp() override {
    // Set before the loop's thread starts, so that the notes about the windows made there already
    // have somewhere to go.
    headless::SetAccessSink(atk_access::Note);
    loop = std::make_unique<LoopThread>([this] {
      atk_access::test::OpenWithoutBridge({ScreenOrigin});
      RegisterTestClass("AtkMain", MainProc);
      Panel& p = ThePanel;
      p.main = MakeMainWindow("AtkMain", " Vexlora");
      // The order of creation is the order of the frame's children, which the enum ResetAt to
      // FieldAt indexes. A control added in between shifts the numbers after it.
      p.reset = Make(p.main, "BUTTON", "Reset", 0x50001000, ResetPlace);
      p.go = Make(p.main, "BUTTON", "Go", 0x50001000, GoPlace);
      p.visible = Make(p.main, "BUTTON", "Visible", 0x50000003, VisiblePlace);
      SendMessageA(p.visible, BM_SETCHECK, BST_CHECKED, 0);
      p.edit = Make(p.main, "EDIT", "0,5", 0x50800000, EditPlace);
      // The starting point for the focus checks: Reset has the keyboard until a click or an edit
      // moves it.
      SetFocus(p.reset);
      // The box's own text is "0,5", which is its content and not its name; the tests find its
      // events under the name given here.
      SetAccessibleName(p.edit, "Speed divisor");
      SetAccessibleImage(p.main, &FieldPlace, "Field", "4 gap 1 / 2 5 3");
      // Events outlives a test, so what the last one left is dropped before the new listeners are
      // added.
      Events.clear();
      for (const char* type :
           {"Gtk:AtkObject:state-change", "Gtk:AtkObject:property-change", "Gtk:AtkObject:children-changed",
            "Gtk:AtkText:text-insert", "Gtk:AtkText:text-remove", "Gtk:AtkText:text-caret-moved",
            "Atk:AtkWindow:activate", "Atk:AtkWindow:create", "Atk:AtkWindow:destroy"}) {
        // The ids are kept because TearDown needs them to remove the hooks, which would otherwise
        // go on into the next test and record its events twice.
        listeners.push_back(atk_add_global_event_listener(Listen, type));
      }
    });
    Settle();
    // Creating and naming the controls may itself cause signals. Clearing after the loop has
    // settled leaves a test with the events of its own actions.
    OnLoop([] { Events.clear(); });
  }
  void TearDown() override {
    OnLoop([this] {
      // Removed before the window is destroyed, so that its going adds nothing to Events.
      for (guint id : listeners) atk_remove_global_event_listener(id);
      listeners.clear();
      // The quit message that ends the loop comes from this window's WM_DESTROY, so it must go
      // before the wait below.
      if (IsWindow(ThePanel.main)) DestroyWindow(ThePanel.main);
    });
    EXPECT_TRUE(loop->WaitEnded());
    loop.reset();
    // Closed when the loop's thread has ended, so no window procedure or queued call can still be
    // using the module.
    atk_access::test::CloseWithoutBridge();
    headless::SetAccessSink(nullptr);
  }

  // Clicks and edits made through ATK are queued as input, so their results may be read after this
  // and not before. A failed ASSERT returns from Settle alone; the test goes on.
  void Settle() { ASSERT_TRUE(headless::WaitInputHandled(5000)); }
  // Run comes back when fn has finished, so lambdas may capture the caller's locals by reference.
  // An ASSERT that fails in fn leaves fn and not the test.
  void OnLoop(const std::function<void()>& fn) { loop->Run(fn); }

  // On the loop's thread: the frame, and its children in order.
  static AtkObject* Frame() { return atk_object_ref_accessible_child(atk_access::test::RootObject(), 0); }
  // The result is a new reference that the caller must drop with g_object_unref.
  static AtkObject* Child(AtkObject* parent, int i) { return atk_object_ref_accessible_child(parent, i); }
  static AtkObject* FrameChild(int i) {
    AtkObject* frame = Frame();
    AtkObject* child = Child(frame, i);
    // Drops the frame's reference, taken just to reach the child; the child's own reference passes
    // to the caller.
    g_object_unref(frame);
    return child;
  }
  static std::string NameOf(AtkObject* o) { return atk_object_get_name(o) != nullptr ? atk_object_get_name(o) : ""; }
  static bool Has(AtkObject* o, AtkStateType state) {
    AtkStateSet* set = atk_object_ref_state_set(o);
    const bool has = atk_state_set_contains_state(set, state);
    g_object_unref(set);
    return has;
  }
  // An end offset of -1 means up to the end of the text. ATK returns an allocated string, so it is
  // copied and then freed.
  static std::string TextOf(AtkObject* o) {
    gchar* text = atk_text_get_text(ATK_TEXT(o), 0, -1);
    std::string s = text;
    g_free(text);
    return s;
  }
  // What the loop's thread reads of the child at `index` of the frame, by fn.
  template <class T>
  T Read(int index, const std::function<T(AtkObject*)>& fn) {
    // The result is copied out to the test's thread while the object stays on the loop's. The
    // reference is dropped as soon as fn returns, so fn must not hand the object itself back.
    T result{};
    OnLoop([&] {
      AtkObject* o = FrameChild(index);
      result = fn(o);
      g_object_unref(o);
    });
    return result;
  }
  bool EventHeard(const std::string& event, const std::string& name, const std::string& detail) {
    bool heard = false;
    OnLoop([&] {
      // Event, name and detail must all match. Order and number are not looked at, and everything
      // since the last clear counts, so an earlier equal event satisfies the check too.
      for (const Heard& h : Events) heard = heard || (h.event == event && h.name == name && h.detail == detail);
    });
    return heard;
  }

  std::unique_ptr<LoopThread> loop;
  std::vector<guint> listeners;
};

enum Child { ResetAt, GoAt, VisibleAt, SpeedAt, FieldAt };

TEST_F(AtkObjectsTest, TheTreeHasTheApplicationItsFrameAndTheControlsWithTheirRolesNamesAndStates) {
  OnLoop([] {
    AtkObject* root = atk_access::test::RootObject();
    EXPECT_EQ(atk_get_root(), root);
    EXPECT_EQ(atk_object_get_role(root), ATK_ROLE_APPLICATION);
    EXPECT_STREQ(atk_get_toolkit_name(), "Vexlora");
    AtkObject* frame = Frame();
    EXPECT_EQ(atk_object_get_role(frame), ATK_ROLE_FRAME);
    EXPECT_EQ(NameOf(frame), " Vexlora");
    EXPECT_EQ(atk_object_get_parent(frame), root);
    EXPECT_TRUE(ATK_IS_WINDOW(frame));
    // Four controls and the image, which comes last though it has no window.
    ASSERT_EQ(atk_object_get_n_accessible_children(frame), 5);
    struct Expected {
      AtkRole role;
      const char* name;
      std::vector<AtkStateType> states;
    };
    const Expected expected[] = {
        {ATK_ROLE_PUSH_BUTTON, "Reset", {ATK_STATE_ENABLED, ATK_STATE_FOCUSABLE, ATK_STATE_FOCUSED, ATK_STATE_SHOWING}},
        {ATK_ROLE_PUSH_BUTTON, "Go", {ATK_STATE_ENABLED, ATK_STATE_SENSITIVE, ATK_STATE_FOCUSABLE, ATK_STATE_VISIBLE}},
        {ATK_ROLE_CHECK_BOX, "Visible", {ATK_STATE_CHECKABLE, ATK_STATE_CHECKED, ATK_STATE_FOCUSABLE}},
        {ATK_ROLE_ENTRY, "Speed divisor", {ATK_STATE_EDITABLE, ATK_STATE_SINGLE_LINE, ATK_STATE_FOCUSABLE}},
        {ATK_ROLE_IMAGE, "Field", {ATK_STATE_VISIBLE, ATK_STATE_SHOWING}},
    };
    for (int i = 0; i < 5; ++i) {
      AtkObject* c = Child(frame, i);
      EXPECT_EQ(atk_object_get_role(c), expected[i].role) << i;
      EXPECT_EQ(NameOf(c), expected[i].name) << i;
      EXPECT_EQ(atk_object_get_index_in_parent(c), i);
      EXPECT_EQ(atk_object_get_parent(c), frame);
      // The lists name states that must be there and say nothing of others; the focus alone is
      // also checked for absence, on the children other than Reset.
      for (AtkStateType s : expected[i].states) EXPECT_TRUE(Has(c, s)) << i << " " << atk_state_type_get_name(s);
      if (i != ResetAt) {
        EXPECT_FALSE(Has(c, ATK_STATE_FOCUSED)) << i;
      }
      g_object_unref(c);
    }
    AtkObject* field = Child(frame, FieldAt);
    // The text given to SetAccessibleImage is offered in two ways, as the object's description and
    // as the image's, and both must agree.
    EXPECT_STREQ(atk_object_get_description(field), "4 gap 1 / 2 5 3");
    EXPECT_STREQ(atk_image_get_image_description(ATK_IMAGE(field)), "4 gap 1 / 2 5 3");
    g_object_unref(field);
    g_object_unref(frame);
  });
}

TEST_F(AtkObjectsTest, PlacesAreGivenInTheWindowAndOnTheScreenFromWhereTheBackendSaysTheClientAreaIs) {
  struct Case {
    int child;
    RECT place;
  };
  for (const Case& c : {Case{ResetAt, ResetPlace}, Case{SpeedAt, EditPlace}, Case{FieldAt, FieldPlace}}) {
    OnLoop([&c] {
      AtkObject* o = FrameChild(c.child);
      gint x, y, w, h;
      atk_component_get_extents(ATK_COMPONENT(o), &x, &y, &w, &h, ATK_XY_WINDOW);
      const RECT& r = c.place;
      EXPECT_EQ(std::vector<gint>({x, y, w, h}),
                std::vector<gint>({r.left, r.top, r.right - r.left, r.bottom - r.top}));
      atk_component_get_extents(ATK_COMPONENT(o), &x, &y, &w, &h, ATK_XY_SCREEN);
      EXPECT_EQ(x, 100 + c.place.left);
      EXPECT_EQ(y, 50 + c.place.top);
      g_object_unref(o);
    });
  }
  OnLoop([] {
    AtkObject* frame = Frame();
    gint x, y, w, h;
    atk_component_get_extents(ATK_COMPONENT(frame), &x, &y, &w, &h, ATK_XY_SCREEN);
    // The frame's place is its client area: it starts exactly at the origin ScreenOrigin gives,
    // with no title bar or border counted.
    EXPECT_EQ(std::vector<gint>({x, y, w, h}), std::vector<gint>({100, 50, 444, 325}));
    // What lies at a point of the screen: the control drawn there.
    AtkObject* at = atk_component_ref_accessible_at_point(ATK_COMPONENT(frame), 100 + 20, 50 + 70, ATK_XY_SCREEN);
    // The point 120, 120 less the origin 100, 50 is 20, 70 in the client area, which lies inside
    // GoPlace (10 to 85 across, 64 to 89 down).
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(NameOf(at), "Go");
    g_object_unref(at);
    g_object_unref(frame);
  });
}

TEST_F(AtkObjectsTest, ClickReachesGoAsAPersonsClickAndADisabledControlRefusesIt) {
  bool clicked = false;
  OnLoop([&clicked] {
    AtkObject* go = FrameChild(GoAt);
    ASSERT_EQ(atk_action_get_n_actions(ATK_ACTION(go)), 1);
    EXPECT_STREQ(atk_action_get_name(ATK_ACTION(go), 0), "click");
    clicked = atk_action_do_action(ATK_ACTION(go), 0);
    // Queued, not run inside the call.
    EXPECT_EQ(NameOf(go), "Go");
    g_object_unref(go);
  });
  EXPECT_TRUE(clicked);
  Settle();
  EXPECT_EQ(Read<std::string>(GoAt, NameOf), "Stop");
  // The detail is empty because a property change carries a pointer to its values, which Listen
  // does not unpack.
  EXPECT_TRUE(EventHeard("Gtk:AtkObject:property-change::accessible-name", "Stop", ""));
  EXPECT_TRUE(EventHeard("Gtk:AtkObject:state-change::enabled", "Reset", "enabled=0"));
  // The click took the keyboard, as a person's does.
  EXPECT_TRUE(Read<bool>(GoAt, [](AtkObject* o) { return Has(o, ATK_STATE_FOCUSED); }));
  EXPECT_TRUE(EventHeard("Gtk:AtkObject:state-change::focused", "Go", "focused=1"));
  EXPECT_FALSE(Read<bool>(ResetAt,
                          [](AtkObject* o) { return Has(o, ATK_STATE_ENABLED) || Has(o, ATK_STATE_FOCUSABLE); }));
  EXPECT_FALSE(Read<bool>(SpeedAt, [](AtkObject* o) { return Has(o, ATK_STATE_EDITABLE); }));
  EXPECT_FALSE(Read<bool>(ResetAt, [](AtkObject* o) { return atk_action_do_action(ATK_ACTION(o), 0) != FALSE; }));
  EXPECT_FALSE(Read<bool>(SpeedAt, [](AtkObject* o) { return atk_text_set_caret_offset(ATK_TEXT(o), 1) != FALSE; }));
  // Gives a click that was queued despite the refusal time to arrive, so that the unchanged title
  // really shows that none was.
  Settle();
  OnLoop([] {
    AtkObject* frame = Frame();
    EXPECT_EQ(NameOf(frame), " Vexlora") << "the refused Reset set the title";
    g_object_unref(frame);
  });

  // Visible is not among the controls Go disables, and SetUp left it checked, so one click must
  // clear it.
  Read<bool>(VisibleAt, [](AtkObject* o) { return atk_action_do_action(ATK_ACTION(o), 0) != FALSE; });
  Settle();
  EXPECT_FALSE(Read<bool>(VisibleAt, [](AtkObject* o) { return Has(o, ATK_STATE_CHECKED); }));
  EXPECT_TRUE(EventHeard("Gtk:AtkObject:state-change::checked", "Visible", "checked=0"));
}

TEST_F(AtkObjectsTest, TheEntryBoxsTextIsSetInsertedAndDeletedAsTypedWithItsCaretAndSelection) {
  // Makes one edit on the loop's thread and then waits, since the box takes the edit as typed
  // input after the call has returned.
  const auto edit = [this](const std::function<void(AtkEditableText*)>& fn) {
    OnLoop([&fn] {
      AtkObject* o = FrameChild(SpeedAt);
      fn(ATK_EDITABLE_TEXT(o));
      g_object_unref(o);
    });
    Settle();
  };
  edit([](AtkEditableText* t) { atk_editable_text_set_text_contents(t, "1.5"); });
  EXPECT_EQ(Read<std::string>(SpeedAt, TextOf), "1.5");
  // Setting the text leaves the caret behind what was typed, at 3 for "1.5", and takes the focus
  // from Reset.
  EXPECT_EQ(Read<int>(SpeedAt, [](AtkObject* o) { return atk_text_get_caret_offset(ATK_TEXT(o)); }), 3);
  EXPECT_TRUE(Read<bool>(SpeedAt, [](AtkObject* o) { return Has(o, ATK_STATE_FOCUSED); }));
  // The detail is the position of the change, not its length: the old text went from 0 and the new
  // one came in at 0.
  EXPECT_TRUE(EventHeard("Gtk:AtkText:text-remove", "Speed divisor", "0"));
  EXPECT_TRUE(EventHeard("Gtk:AtkText:text-insert", "Speed divisor", "0"));

  edit([](AtkEditableText* t) {
    // In and out: the place to insert at, moved on by the length inserted. It goes from 1 to 2 at
    // once, though the text becomes "12.5" when the loop has handled the input.
    gint at = 1;
    atk_editable_text_insert_text(t, "2", 1, &at);
    EXPECT_EQ(at, 2);
  });
  EXPECT_EQ(Read<std::string>(SpeedAt, TextOf), "12.5");
  // The end offset is not part of the range: 0 to 1 takes away the "1" of "12.5".
  edit([](AtkEditableText* t) { atk_editable_text_delete_text(t, 0, 1); });
  EXPECT_EQ(Read<std::string>(SpeedAt, TextOf), "2.5");
  // Only what changed is told: one character gone at the start.
  EXPECT_TRUE(EventHeard("Gtk:AtkText:text-remove", "Speed divisor", "0"));

  OnLoop([] {
    AtkObject* o = FrameChild(SpeedAt);
    AtkText* t = ATK_TEXT(o);
    // Offsets 1 to 3 of "2.5" select ".5"; the end again lies one past the last character.
    EXPECT_TRUE(atk_text_set_selection(t, 0, 1, 3));
    g_object_unref(o);
  });
  Settle();
  OnLoop([] {
    AtkObject* o = FrameChild(SpeedAt);
    AtkText* t = ATK_TEXT(o);
    EXPECT_EQ(atk_text_get_n_selections(t), 1);
    gint from = -1, to = -1;
    gchar* selected = atk_text_get_selection(t, 0, &from, &to);
    EXPECT_STREQ(selected, ".5");
    EXPECT_EQ(from, 1);
    EXPECT_EQ(to, 3);
    g_free(selected);
    EXPECT_EQ(atk_text_get_character_count(t), 3);
    EXPECT_EQ(atk_text_get_character_at_offset(t, 1), static_cast<gunichar>('.'));
    gchar* ch = atk_text_get_string_at_offset(t, 2, ATK_TEXT_GRANULARITY_CHAR, &from, &to);
    EXPECT_STREQ(ch, "5");
    g_free(ch);
    // One run of text, without attributes: readers split what they say by runs.
    AtkAttributeSet* run = atk_text_get_run_attributes(t, 1, &from, &to);
    EXPECT_EQ(run, nullptr);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    gchar* line = atk_text_get_string_at_offset(t, 2, ATK_TEXT_GRANULARITY_LINE, &from, &to);
    EXPECT_STREQ(line, "2.5");
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 3);
    g_free(line);
    g_object_unref(o);
  });
  edit([](AtkEditableText* t) { atk_editable_text_set_text_contents(t, ""); });
  EXPECT_EQ(Read<std::string>(SpeedAt, TextOf), "");
}

TEST_F(AtkObjectsTest, WordsOfTheEntryRunFromTheirFirstCharacterToTheNextWordsFirst) {
  OnLoop([] { SetWindowTextA(ThePanel.edit, "1 e 5"); });
  struct Case {
    int offset;
    const char* word;
    int from, to;
  };
  // In "1 e 5" the space at 1 belongs to the word before it, so offsets 0 and 1 both give "1 "
  // from 0 to 2. Offset 5 lies behind the last character and still gives the last word.
  for (const Case& c : {Case{0, "1 ", 0, 2}, Case{1, "1 ", 0, 2}, Case{2, "e ", 2, 4}, Case{4, "5", 4, 5},
                        Case{5, "5", 4, 5}}) {
    OnLoop([&c] {
      AtkObject* o = FrameChild(SpeedAt);
      gint from = -1, to = -1;
      gchar* word = atk_text_get_string_at_offset(ATK_TEXT(o), c.offset, ATK_TEXT_GRANULARITY_WORD, &from, &to);
      EXPECT_STREQ(word, c.word) << c.offset;
      EXPECT_EQ(from, c.from) << c.offset;
      EXPECT_EQ(to, c.to) << c.offset;
      g_free(word);
      g_object_unref(o);
    });
  }
}

TEST_F(AtkObjectsTest, TheMessageBoxIsAModalAlertWithItsMessageAndItsOkButtonAndItsOwnerTakesNothing) {
  PostMessageA(ThePanel.main, AskForBox, 0, 0);
  // The box opens when the loop gets to the posted message, so the test waits for it before it
  // lets the loop settle and reads the tree.
  ASSERT_TRUE(WaitFor([] { return headless::BoxOpen(); }));
  Settle();
  OnLoop([] {
    AtkObject* root = atk_access::test::RootObject();
    AtkObject* alert = nullptr;
    // The box stands beside the frame under the root, so it is looked for by role and not by a
    // fixed index. The reference of the alert is kept and the others are dropped in passing.
    for (int i = 0; i < atk_object_get_n_accessible_children(root); ++i) {
      AtkObject* c = Child(root, i);
      if (atk_object_get_role(c) == ATK_ROLE_ALERT) alert = c;
      else g_object_unref(c);
    }
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(NameOf(alert), "Error");
    EXPECT_TRUE(Has(alert, ATK_STATE_MODAL));
    ASSERT_EQ(atk_object_get_n_accessible_children(alert), 2);
    AtkObject* label = Child(alert, 0);
    AtkObject* ok = Child(alert, 1);
    EXPECT_EQ(atk_object_get_role(label), ATK_ROLE_LABEL);
    EXPECT_EQ(NameOf(label), "'abc' is not a valid floating point value");
    EXPECT_EQ(atk_object_get_role(ok), ATK_ROLE_PUSH_BUTTON);
    EXPECT_EQ(NameOf(ok), "OK");
    EXPECT_TRUE(Has(ok, ATK_STATE_FOCUSED));
    AtkObject* frame = Frame();
    EXPECT_FALSE(Has(frame, ATK_STATE_ENABLED));
    g_object_unref(frame);
    // Reset under the box refuses; OK answers the box.
    AtkObject* reset = FrameChild(ResetAt);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(reset), 0));
    g_object_unref(reset);
    // Queues the click that answers the box. The box is still open when this returns, hence the
    // wait that follows.
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(ok), 0));
    g_object_unref(label);
    g_object_unref(ok);
    g_object_unref(alert);
  });
  ASSERT_TRUE(WaitFor([] { return !headless::BoxOpen(); }));
  Settle();
  EXPECT_TRUE(EventHeard("Atk:AtkWindow:create", "Error", ""));
  EXPECT_TRUE(EventHeard("Atk:AtkWindow:destroy", "Error", ""));
  OnLoop([] {
    AtkObject* frame = Frame();
    EXPECT_TRUE(Has(frame, ATK_STATE_ENABLED));
    EXPECT_EQ(NameOf(frame), " Vexlora");
    g_object_unref(frame);
  });
}

TEST_F(AtkObjectsTest, ActivationIsAWindowEventWithTheFocusToldAgainInsideTheWindow) {
  headless::Activate();
  Settle();
  EXPECT_TRUE(EventHeard("Atk:AtkWindow:activate", " Vexlora", ""));
  // SetUp gave Reset the focus and then cleared Events, so this event can come from the activation
  // alone, without the focus having moved.
  EXPECT_TRUE(EventHeard("Gtk:AtkObject:state-change::focused", "Reset", "focused=1"));
  OnLoop([] {
    AtkObject* frame = Frame();
    EXPECT_TRUE(Has(frame, ATK_STATE_ACTIVE));
    g_object_unref(frame);
  });
  headless::Minimize();
  Settle();
  OnLoop([] {
    AtkObject* frame = Frame();
    EXPECT_TRUE(Has(frame, ATK_STATE_ICONIFIED));
    EXPECT_FALSE(Has(frame, ATK_STATE_SHOWING));
    AtkObject* go = FrameChild(GoAt);
    EXPECT_FALSE(Has(go, ATK_STATE_SHOWING));
    // A minimised window takes no clicks.
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(go), 0));
    g_object_unref(go);
    g_object_unref(frame);
  });
}

TEST_F(AtkObjectsTest, ADestroyedWindowLeavesItsParentAndItsObjectsGoDefunct) {
  AtkObject* go = nullptr;
  OnLoop([&go] {
    // The reference is held across the destruction and into the next call on the loop, so that the
    // object can still be asked about after its window is gone.
    go = FrameChild(GoAt);
    DestroyWindow(ThePanel.go);
  });
  Settle();
  OnLoop([go] {
    EXPECT_TRUE(Has(go, ATK_STATE_DEFUNCT));
    EXPECT_EQ(atk_object_get_index_in_parent(go), -1);
    EXPECT_FALSE(atk_action_do_action(ATK_ACTION(go), 0));
    AtkObject* frame = Frame();
    EXPECT_EQ(atk_object_get_n_accessible_children(frame), 4);
    g_object_unref(frame);
    g_object_unref(go);
  });
  // The detail is the index Go had before it went, 1, which is how a listener knows which child to
  // drop.
  EXPECT_TRUE(EventHeard("Gtk:AtkObject:children-changed::remove", " Vexlora", "1"));
}

// The listeners the bridge adds: an event type names a signal of a type, in the toolkit's terms; the old
// "window:" form has none, and the bridge then takes AtkWindow's signals.
TEST_F(AtkObjectsTest, GlobalListenersAreHooksOnTheNamedSignalAndGoWhenRemoved) {
  OnLoop([] {
    // Zero is the answer for a type that cannot be hooked; the next two fail on an unknown type
    // and an unknown signal.
    EXPECT_EQ(atk_add_global_event_listener(Listen, "window:create"), 0u);
    EXPECT_EQ(atk_add_global_event_listener(Listen, "Gtk:NoSuchType:state-change"), 0u);
    EXPECT_EQ(atk_add_global_event_listener(Listen, "Gtk:AtkObject:no-such-signal"), 0u);
    // A signal SetUp does not listen for, so what is counted below comes through this hook. It is
    // emitted once before and once after the removal, and one must be heard.
    const guint id = atk_add_global_event_listener(Listen, "Gtk:AtkObject:visible-data-changed");
    EXPECT_NE(id, 0u);
    AtkObject* go = FrameChild(GoAt);
    g_signal_emit_by_name(go, "visible-data-changed");
    atk_remove_global_event_listener(id);
    g_signal_emit_by_name(go, "visible-data-changed");
    g_object_unref(go);
    int heard = 0;
    for (const Heard& h : Events) heard += h.event == "Gtk:AtkObject:visible-data-changed" ? 1 : 0;
    EXPECT_EQ(heard, 1);
  });
}

struct KeySeen {
  gint type;
  guint keyval;
  guint state;
  std::string string;
  guint16 keycode;
};
std::vector<KeySeen> KeysSeen;

gint TakeInsert(AtkKeyEventStruct* event, gpointer) {
  KeysSeen.push_back({event->type, event->keyval, event->state, event->string, event->keycode});
  // TRUE takes the key away from the window; here that is done for Insert and no other key.
  return event->keyval == XKB_KEY_Insert ? TRUE : FALSE;
}

// Keys as a screen reader's key listener gets them: the character a key types, or the key's name; the
// listener's answer is whether the key goes on to the window.
TEST_F(AtkObjectsTest, KeyListenersHearTheKeysNameOrCharacterAndMayTakeTheKey) {
  OnLoop([] {
    KeysSeen.clear();
    const guint id = atk_add_key_event_listener(TakeInsert, nullptr);
    atk_access::KeyReport insert{true, XKB_KEY_Insert, 118, 0, 1000};
    atk_access::KeyReport a{true, XKB_KEY_a, 38, 0, 1001};
    // A release with modifier state 4: the listener must still get "a" as the string, with the
    // state passed on beside it.
    atk_access::KeyReport ctrlA{false, XKB_KEY_a, 38, 4, 1002};
    atk_access::KeyReport space{true, XKB_KEY_space, 65, 0, 1003};
    EXPECT_TRUE(atk_access::test::KeyTakenByTestListeners(insert));
    EXPECT_FALSE(atk_access::test::KeyTakenByTestListeners(a));
    EXPECT_FALSE(atk_access::test::KeyTakenByTestListeners(ctrlA));
    EXPECT_FALSE(atk_access::test::KeyTakenByTestListeners(space));
    atk_remove_key_event_listener(id);
    // With the listener gone nothing takes Insert, and the count of four below shows that it was
    // not called a fifth time.
    EXPECT_FALSE(atk_access::test::KeyTakenByTestListeners(insert));
    ASSERT_EQ(KeysSeen.size(), 4u);
    EXPECT_EQ(KeysSeen[0].string, "Insert");
    EXPECT_EQ(KeysSeen[0].keycode, 118);
    EXPECT_EQ(KeysSeen[0].type, ATK_KEY_EVENT_PRESS);
    EXPECT_EQ(KeysSeen[1].string, "a");
    EXPECT_EQ(KeysSeen[2].string, "a");
    EXPECT_EQ(KeysSeen[2].state, 4u);
    EXPECT_EQ(KeysSeen[2].type, ATK_KEY_EVENT_RELEASE);
    EXPECT_EQ(KeysSeen[3].string, "space");
  });
}

// Scaled, the places and clicks are in the screen's pixels and still land on their control.
TEST(AtkObjectsScaled, ClicksLandOnTheirControlAtTwoHundredPercent) {
  // Clears the handles left by an earlier test, since just three of the five are set again here.
  ThePanel = {};
  // Set before the window is made, and put back to 1 at the end because it is shared by the whole
  // process and later tests expect unscaled places.
  host::SetDesktopScale(2);
  headless::SetAccessSink(atk_access::Note);
  auto loop = std::make_unique<LoopThread>([] {
    atk_access::test::OpenWithoutBridge({ScreenOrigin});
    RegisterTestClass("AtkMain", MainProc);
    ThePanel.main = MakeMainWindow("AtkMain", " Vexlora");
    ThePanel.reset = Make(ThePanel.main, "BUTTON", "Reset", 0x50001000, ResetPlace);
    ThePanel.go = Make(ThePanel.main, "BUTTON", "Go", 0x50001000, GoPlace);
  });
  ASSERT_TRUE(headless::WaitInputHandled());
  loop->Run([] {
    AtkObject* frame = atk_object_ref_accessible_child(atk_access::test::RootObject(), 0);
    AtkObject* go = atk_object_ref_accessible_child(frame, 1);
    gint x, y, w, h;
    atk_component_get_extents(ATK_COMPONENT(go), &x, &y, &w, &h, ATK_XY_WINDOW);
    // GoPlace doubled: 10, 64 and 75 by 25 become 20, 128 and 150 by 50.
    EXPECT_EQ(std::vector<gint>({x, y, w, h}), std::vector<gint>({20, 128, 150, 50}));
    EXPECT_TRUE(atk_action_do_action(ATK_ACTION(go), 0));
    g_object_unref(go);
    g_object_unref(frame);
  });
  ASSERT_TRUE(headless::WaitInputHandled());
  char label[16] = {};
  GetWindowTextA(ThePanel.go, label, sizeof label);
  // MainProc changes this label for a click on Go and nothing else, so "Stop" shows that the
  // scaled click was mapped back onto the right control.
  EXPECT_STREQ(label, "Stop");
  loop->Run([] { DestroyWindow(ThePanel.main); });
  EXPECT_TRUE(loop->WaitEnded());
  loop.reset();
  atk_access::test::CloseWithoutBridge();
  headless::SetAccessSink(nullptr);
  host::SetDesktopScale(1);
}

int ListeningSocket(const std::string& path) {
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  path.copy(address.sun_path, sizeof address.sun_path - 1);
  // Binding creates the socket's file at the path. Closing the descriptor does not remove it, so
  // the caller has to unlink it as well.
  EXPECT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << path;
  return fd;
}

// Whether a bus can be there, from the environment alone; a program never starts one for itself.
TEST(AccessibilityBus, IsLookedForOnlyWhereTheEnvironmentNamesOneAndNeverWhereItWouldBeAutolaunched) {
  // A directory of the test's own, named by process id, so that runs side by side do not meet and
  // a real session's socket is not found.
  const std::string runtime = testing::TempDir() + "atk-bus-runtime-" + std::to_string(getpid());
  mkdir(runtime.c_str(), 0700);
  struct Case {
    const char* atspi;
    const char* session;
    bool socket;
    const char* off;
    bool there;
  };
  const Case cases[] = {
      {nullptr, nullptr, false, nullptr, false},  // libdbus would autolaunch here
      {nullptr, "unix:path=/run/user/0/bus", false, nullptr, true},
      {nullptr, "autolaunch:", false, nullptr, false},
      {"unix:path=/tmp/a11y", nullptr, false, nullptr, true},
      {nullptr, nullptr, true, nullptr, true},  // the session's usual socket
      {nullptr, "unix:path=/run/user/0/bus", false, "1", false},
      {nullptr, "unix:path=/run/user/0/bus", false, "0", true},
  };
  for (const Case& c : cases) {
    // A null value removes the variable, so neither the case before nor the environment the tests
    // were started in shows through.
    const auto put = [](const char* name, const char* value) { value ? setenv(name, value, 1) : unsetenv(name); };
    put("AT_SPI_BUS_ADDRESS", c.atspi);
    put("DBUS_SESSION_BUS_ADDRESS", c.session);
    put("NO_AT_BRIDGE", c.off);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    const int bus = c.socket ? ListeningSocket(runtime + "/bus") : -1;
    EXPECT_EQ(atk_access::AccessibilityBusMayBeThere(), c.there)
        << (c.atspi ? c.atspi : "-") << " " << (c.session ? c.session : "-") << " " << c.socket;
    if (bus >= 0) {
      close(bus);
      // A file left here would make the next bind to this path fail, would count as a bus in later
      // cases, and would keep rmdir from removing the directory.
      unlink((runtime + "/bus").c_str());
    }
  }
  rmdir(runtime.c_str());
}

}  // namespace
