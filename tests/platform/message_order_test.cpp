// Message order: creation messages inside CreateWindowExA, posted before paint, WM_QUIT, closing paths.
#include <gtest/gtest.h>

#include <csignal>

#include "loop_thread.h"
#include "platform/core/input.h"
#include "platform/headless/headless.h"

using core::ModAlt;

namespace {

// Checks which messages reach a window's procedure and in what order, with the window and its loop
// on the test's own thread. RecordingProc logs each message before handling it; a typical test
// makes a window, clears what creation logged, posts or closes something, calls RunLoop and
// compares the logged numbers. A loop needs a quit to end it, so the two flags choose whether
// painting or destruction posts one. SetUp restores the flags and empties the log, as they outlive
// a single test.
MessageLog Log;
bool QuitOnDestroy = true;
bool QuitOnPaint = false;

LRESULT RecordingProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  Log.Add(hWnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // BeginPaint validates the window; without it the invalid area would remain and paints would
      // keep coming.
      BeginPaint(hWnd, &ps);
      EndPaint(hWnd, &ps);
      if (QuitOnPaint) PostQuitMessage(0);
      return 0;
    }
    case WM_DESTROY:
      if (QuitOnDestroy) PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

// Runs this thread's loop until WM_QUIT; the exit code.
int RunLoop() {
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  EXPECT_EQ(msg.message, WM_QUIT);
  return static_cast<int>(msg.wParam);
}

class MessageOrder : public testing::Test {
 protected:
  void SetUp() override {
    Log.Clear();
    QuitOnDestroy = true;
    QuitOnPaint = false;
  }
};

HWND MakeRecordedWindow() {
  RegisterTestClass("Recorded", RecordingProc);
  return MakeMainWindow("Recorded");
}

TEST_F(MessageOrder, CreationSendsMinMaxCreateAndSizeBeforeReturning) {
  HWND w = MakeRecordedWindow();
  ASSERT_NE(w, nullptr);
  const auto seen = Log.All();
  // No loop has run yet, so these three were sent directly to the procedure from inside
  // CreateWindowExA.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].msg, WM_GETMINMAXINFO);
  EXPECT_EQ(seen[1].msg, WM_CREATE);
  EXPECT_EQ(seen[2].msg, WM_SIZE);
  EXPECT_EQ(seen[2].wParam, SIZE_RESTORED);
  // 450 x 350 outside: a 19-pixel caption and a 3-pixel frame on every side leave 444 x 325.
  EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(seen[2].lParam)), 444);
  EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(seen[2].lParam)), 325);
  // The handle is already the final one in the messages that arrive before CreateWindowExA returns
  // it.
  for (const SeenMessage& s : seen) EXPECT_EQ(s.hwnd, w);
  RECT r;
  ASSERT_TRUE(GetClientRect(w, &r));
  EXPECT_EQ(r.right - r.left, 444);
  EXPECT_EQ(r.bottom - r.top, 325);
  EXPECT_EQ(headless::Title(), "Test");
}

// The 444 x 325 client size expected by the other tests rests on these metrics.
TEST_F(MessageOrder, ClientSizeFollowsTheFixedFrameMetrics) {
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXFIXEDFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CYFIXEDFRAME), 3);
  EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
  EXPECT_EQ(450 - 2 * GetSystemMetrics(SM_CXFIXEDFRAME), 444);
  EXPECT_EQ(350 - 2 * GetSystemMetrics(SM_CYFIXEDFRAME) - GetSystemMetrics(SM_CYCAPTION), 325);
}

TEST_F(MessageOrder, MinMaxInfoChangesDoNotShrinkTheFixedWindow) {
  // Having no captures, the lambda converts to a WNDPROC. It does not write to Log, so the result
  // is read from the client rectangle.
  static const auto proc = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GETMINMAXINFO) {
      auto* info = reinterpret_cast<MINMAXINFO*>(l);
      EXPECT_GT(info->ptMaxTrackSize.x, 450);  // the defaults are in place when the procedure sees them
      info->ptMinTrackSize = {350, 250};
      return 0;
    }
    return DefWindowProcA(h, m, w, l);
  };
  RegisterTestClass("MinTrack", proc);
  HWND w = MakeMainWindow("MinTrack");
  RECT r;
  ASSERT_TRUE(GetClientRect(w, &r));
  EXPECT_EQ(r.right, 444);
  EXPECT_EQ(r.bottom, 325);
}

TEST_F(MessageOrder, PostedMessagesComeBeforeThePaint) {
  HWND w = MakeRecordedWindow();  // its whole client area starts invalid
  Log.Clear();
  // The paint itself posts the quit, so the loop ends only after the window has been painted.
  QuitOnPaint = true;
  PostMessageA(w, WM_USER + 1, 0, 0);
  PostMessageA(w, WM_USER + 2, 0, 0);
  RunLoop();
  EXPECT_EQ(Log.Numbers(), (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_PAINT}));
}

TEST_F(MessageOrder, PostedPaintIsDeliveredWithNothingInvalid) {
  HWND w = MakeRecordedWindow();
  QuitOnPaint = true;
  RunLoop();  // the first, made-up paint validates the window
  Log.Clear();
  PostMessageA(w, WM_PAINT, 0, 0);
  PostMessageA(w, WM_USER, 0, 0);
  RunLoop();
  // A posted WM_PAINT keeps its place in the queue, ahead of WM_USER, unlike one generated for an
  // invalid area. Its handler posts the quit, yet WM_USER still arrives, because the quit waits
  // for messages already posted.
  EXPECT_EQ(Log.Numbers(), (std::vector<UINT>{WM_PAINT, WM_USER}));
}

TEST_F(MessageOrder, InvalidateRectBringsOnePaint) {
  HWND w = MakeRecordedWindow();
  QuitOnPaint = true;
  RunLoop();
  Log.Clear();
  // The rectangles do not touch, yet both join the same update region, and a single BeginPaint
  // validates them together.
  RECT a{0, 0, 10, 10}, b{100, 100, 120, 130};
  InvalidateRect(w, &a, TRUE);
  InvalidateRect(w, &b, FALSE);
  RunLoop();
  EXPECT_EQ(Log.Numbers(), (std::vector<UINT>{WM_PAINT}));
}

TEST_F(MessageOrder, QuitEndsTheLoopWithItsCodeAfterPostedMessages) {
  HWND w = MakeRecordedWindow();
  Log.Clear();
  PostMessageA(w, WM_USER, 0, 0);
  PostQuitMessage(7);
  EXPECT_EQ(RunLoop(), 7);
  // The new window is still invalid here, so the missing WM_PAINT also shows that the quit goes
  // ahead of a generated paint.
  EXPECT_EQ(Log.Numbers(), (std::vector<UINT>{WM_USER}));
}

TEST_F(MessageOrder, PostingToAGoneWindowFailsAndItsQueuedMessagesAreDropped) {
  HWND w = MakeRecordedWindow();
  PostMessageA(w, WM_USER, 0, 0);
  // Keeps WM_DESTROY from posting a quit, so the one that ends the loop is posted explicitly
  // below.
  QuitOnDestroy = false;
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(w));
  EXPECT_FALSE(PostMessageA(w, WM_USER + 1, 0, 0));
  // Removes WM_DESTROY and the creation messages, so anything logged afterwards would have come
  // from the dead window's queue.
  Log.Clear();
  PostQuitMessage(0);
  RunLoop();
  EXPECT_TRUE(Log.All().empty());
}

// SIGHUP at its default, as for a program started from a terminal, though the suite may run under nohup: the
// layer leaves a signal ignored at its start ignored.
const bool HangUpAtItsDefault = (std::signal(SIGHUP, SIG_DFL), true);

// Every way of closing the window ends in WM_CLOSE, which the default processing turns into WM_DESTROY.
struct CloseCase {
  const char* name;
  void (*close)();
  // The whole log from the closing action to the quit, so an extra message fails the case as
  // surely as a missing one.
  std::vector<UINT> expected;
};

// The close box enters at WM_SYSCOMMAND, Alt+F4 puts its key message before that, and the signals
// start directly at WM_CLOSE.
const CloseCase CloseCases[] = {
    {"CloseBox", [] { headless::Close(); }, {WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}},
    {"AltF4", [] { headless::KeyDown(VK_F4, ModAlt); }, {WM_SYSKEYDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}},
    {"SIGTERM", [] { std::raise(SIGTERM); }, {WM_CLOSE, WM_DESTROY}},
    {"SIGINT", [] { std::raise(SIGINT); }, {WM_CLOSE, WM_DESTROY}},
    {"SIGHUP", [] { std::raise(SIGHUP); }, {WM_CLOSE, WM_DESTROY}},
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of its
// raw bytes.
void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }

class Closing : public MessageOrder, public testing::WithParamInterface<CloseCase> {};

TEST_P(Closing, EndsInDestroy) {
  HWND w = MakeRecordedWindow();
  // The first loop uses up the new window's pending paint, so no WM_PAINT mixes with the closing
  // messages. The flag is then turned off, leaving WM_DESTROY as the handler that ends the second
  // loop.
  QuitOnPaint = true;
  RunLoop();
  QuitOnPaint = false;
  Log.Clear();
  GetParam().close();
  RunLoop();
  auto seen = Log.Numbers();
  EXPECT_EQ(seen, GetParam().expected);
  EXPECT_FALSE(IsWindow(w));
}

// The name becomes part of the test's name, so each must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Ways, Closing, testing::ValuesIn(CloseCases),
                         [](const testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

}  // namespace
