// The window-thread harness and the message log shared by the platform tests.
#include "loop_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>

#include "platform/freetype/freetype_fonts.h"
#include "platform/headless/headless.h"

namespace {

// Runs a window's message loop on its own thread and lets the test's thread call functions there,
// through a message whose parameter points at the function. The constructor starts Body and waits
// for its ready flag, Run sends to the runner window, and WaitEnded watches the flag set after the
// loop; lock_ guards both flags and changed_ announces them. The message log has its own mutex, so
// window threads can add while a test reads. A listener resets the headless platform before each
// test.
constexpr UINT RunFunction = WM_USER + 0x300;

// Every test starts on the headless screen with no windows, classes or queued messages left by the one
// before, even when several run in one process.
class FreshLayer : public testing::EmptyTestEventListener {
  void OnTestStart(const testing::TestInfo& /*test*/) override {
    core::UseBackend(HeadlessBackend());
    core::UseFonts(FreetypeFonts());
    headless::Reset();
  }
};

// The backend is also chosen here, at start: a death test's child process runs its one test without the
// listeners.
const bool FreshLayerInstalled = [] {
  core::UseBackend(HeadlessBackend());
  core::UseFonts(FreetypeFonts());
  // The listener list takes ownership of the object.
  testing::UnitTest::GetInstance()->listeners().Append(new FreshLayer);
  return true;
}();

// The pointer in lParam refers to the caller's own function object, which stays valid because the
// sender is held in SendMessageA until this returns.
LRESULT RunnerProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == RunFunction) {
    (*reinterpret_cast<const std::function<void()>*>(lParam))();
    return 1;
  }
  return DefWindowProcA(hWnd, msg, wParam, lParam);
}

}  // namespace

LoopThread::LoopThread(std::function<void()> setup) {
  thread_ = std::thread([this, setup = std::move(setup)]() mutable { Body(std::move(setup)); });
  std::unique_lock<std::mutex> lock(lock_);
  changed_.wait_for(lock, std::chrono::seconds(10), [this] { return ready_; });
}

LoopThread::~LoopThread() {
  // A zero timeout just reads the flag: a loop that has already ended can no longer answer Run.
  // Otherwise the quit is posted from inside the loop's thread, since PostQuitMessage acts on the
  // calling thread's queue.
  if (!WaitEnded(0)) {
    Run([] { PostQuitMessage(0); });
    WaitEnded(5000);
  }
  // Destroying a std::thread that is still joinable would terminate the process.
  if (thread_.joinable()) thread_.join();
}

void LoopThread::Body(std::function<void()> setup) {
  // Setup comes before the runner exists, so it must not call Run; the windows it makes are there
  // once ready_ is set.
  setup();
  RegisterTestClass("LoopThreadRunner", RunnerProc);
  runner_ = CreateWindowExA(0, "LoopThreadRunner", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  {
    std::lock_guard<std::mutex> lock(lock_);
    ready_ = true;
  }
  changed_.notify_all();
  MSG msg;
  while (GetMessageA(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
  std::lock_guard<std::mutex> lock(lock_);
  // GetMessageA returned 0 for WM_QUIT, whose wParam carries the code given to PostQuitMessage.
  exitCode_ = static_cast<int>(msg.wParam);
  ended_ = true;
  changed_.notify_all();
}

void LoopThread::Run(const std::function<void()>& fn) {
  SendMessageA(runner_, RunFunction, 0, reinterpret_cast<LPARAM>(&fn));
}

bool LoopThread::WaitEnded(int timeoutMs) {
  std::unique_lock<std::mutex> lock(lock_);
  return changed_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return ended_; });
}

void MessageLog::Add(HWND h, UINT m, WPARAM w, LPARAM l) {
  std::lock_guard<std::mutex> lock(lock_);
  seen_.push_back({h, m, w, l});
}

std::vector<SeenMessage> MessageLog::All() {
  std::lock_guard<std::mutex> lock(lock_);
  return seen_;
}

std::vector<UINT> MessageLog::Numbers() {
  std::vector<UINT> out;
  // All locks and returns a copy, so lock_ must not be held here: std::mutex is not recursive.
  for (const SeenMessage& s : All()) out.push_back(s.msg);
  return out;
}

std::vector<SeenMessage> MessageLog::Only(UINT msg) {
  std::vector<SeenMessage> out;
  for (const SeenMessage& s : All()) {
    if (s.msg == msg) out.push_back(s);
  }
  return out;
}

void MessageLog::Clear() {
  std::lock_guard<std::mutex> lock(lock_);
  seen_.clear();
}

void RegisterTestClass(const char* name, WNDPROC proc) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = proc;
  wc.hIcon = LoadIconA(GetModuleHandleA(nullptr), "MAINICON");
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  // A class background names a system colour by its index plus one.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::intptr_t>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name;
  RegisterClassA(&wc);
}

HWND MakeMainWindow(const char* className, const char* title) {
  // Centres the outer rectangle: on a 1024 x 768 screen, x is (1024 - 450) / 2 = 287 and y is (768
  // - 350) / 2 = 209.
  const int x = (GetSystemMetrics(SM_CXSCREEN) - 450) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - 350) / 2;
  return CreateWindowExA(0, className, title, WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX, x, y, 450, 350, nullptr,
                         nullptr, GetModuleHandleA(nullptr), nullptr);
}
