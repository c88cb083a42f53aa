// The four-control panel fixture shared by the control and picture tests.
#include <gtest/gtest.h>

#include "control_panel.h"
#include "platform/headless/headless.h"

namespace {

// Guards Notices: PanelProc adds to it on the loop's thread while the fixture's methods copy or
// clear it from the test's thread.
std::mutex NoticeLock;
std::vector<Notification> Notices;

LRESULT PanelProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_COMMAND) {
    const HWND control = reinterpret_cast<HWND>(lParam);
    // The check box's state is read while its notification is being handled.
    const LRESULT check = SendMessageA(control, BM_GETCHECK, 0, 0);
    // Taken only after SendMessageA has returned, so no message is sent while the lock is held.
    std::lock_guard<std::mutex> lock(NoticeLock);
    Notices.push_back({control, HIWORD(wParam), LOWORD(wParam), check});
    return 0;
  }
  // The quit message ends the loop, which TearDown waits for after destroying the main window.
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

// The toy's panel: classes, texts and styles of its four controls.
HWND Make(HWND parent, const char* cls, const char* text, DWORD style, const RECT& r, HFONT font) {
  // The edges become a size here: ResetPlace {10, 12, 85, 37} gives a control 75 wide and 25 high.
  HWND h = CreateWindowExA(0, cls, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top, parent, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
  SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  return h;
}

}  // namespace

void PanelTest::SetUp() {
  ClearNotifications();
  Panel* p = &panel;
  loop = std::make_unique<LoopThread>([p] {
    RegisterTestClass("PanelMain", PanelProc);
    p->font = CreateFontA(8, 0, 0, 0, FW_DONTCARE, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                          DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "MS Sans Serif");
    p->main = MakeMainWindow("PanelMain", " Vexlora");
    p->reset = Make(p->main, "BUTTON", "Reset", 0x50001000, ResetPlace, p->font);
    p->go = Make(p->main, "BUTTON", "Go", 0x50001000, GoPlace, p->font);
    p->visible = Make(p->main, "BUTTON", "Visible", 0x50000003, VisiblePlace, p->font);
    SendMessageA(p->visible, BM_SETCHECK, BST_CHECKED, 0);
    p->edit = Make(p->main, "EDIT", "0,5", 0x50800000, EditPlace, p->font);
    // Tests start with the keyboard on Reset; TabMovesNothing relies on it.
    SetFocus(p->reset);
  });
  ASSERT_NE(panel.main, nullptr);
  Settle();
  // Drops whatever the set-up itself caused, so that each test counts its notifications from none.
  ClearNotifications();
}

void PanelTest::TearDown() {
  // Runs on the thread that made the window, as Win32 requires of DestroyWindow.
  loop->Run([this] { DestroyWindow(panel.main); });
  EXPECT_TRUE(loop->WaitEnded());
  loop.reset();
}

// A failed ASSERT here leaves only Settle; the calling test goes on, with the failure recorded.
void PanelTest::Settle() { ASSERT_TRUE(headless::WaitInputHandled(5000)); }

// Returns a copy made under the lock, so callers can walk it while new notices arrive.
std::vector<Notification> PanelTest::Notifications() {
  std::lock_guard<std::mutex> lock(NoticeLock);
  return Notices;
}

std::vector<Notification> PanelTest::NotificationsWithCode(WORD code) {
  std::vector<Notification> out;
  for (const Notification& n : Notifications()) {
    if (n.code == code) out.push_back(n);
  }
  return out;
}

void PanelTest::ClearNotifications() {
  std::lock_guard<std::mutex> lock(NoticeLock);
  Notices.clear();
}

// Holds 255 characters and the NUL; a longer text would come back cut.
std::string PanelTest::EditText() {
  char buffer[256];
  GetWindowTextA(panel.edit, buffer, sizeof buffer);
  return buffer;
}

void PanelTest::Focus(HWND control) {
  loop->Run([control] { SetFocus(control); });
}

// Win32 keeps the focus per thread, so it is asked for on the loop's thread and not the test's.
HWND PanelTest::FocusedWindow() {
  HWND focus = nullptr;
  loop->Run([&focus] { focus = GetFocus(); });
  return focus;
}
