// Test harness: a window's thread with its message loop, driven from the test's own thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32.h"

// Runs `setup` on a new thread (it makes the windows), then that thread's message loop until WM_QUIT.
class LoopThread {
 public:
  explicit LoopThread(std::function<void()> setup);
  ~LoopThread();

  // Runs fn on the loop's thread and returns when it has run.
  void Run(const std::function<void()>& fn);
  // Waits (bounded) for the loop to end; true when it did.
  bool WaitEnded(int timeoutMs = 5000);
  int ExitCode() const { return exitCode_; }

 private:
  void Body(std::function<void()> setup);

  std::thread thread_;
  HWND runner_ = nullptr;  // a hidden window whose procedure runs the functions handed to Run
  std::mutex lock_;
  bool ready_ = false, ended_ = false;
  std::condition_variable changed_;
  int exitCode_ = -1;
};

// A message as a window procedure saw it.
struct SeenMessage {
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

// A thread-safe list of messages seen by test window procedures.
class MessageLog {
 public:
  void Add(HWND h, UINT m, WPARAM w, LPARAM l);
  std::vector<SeenMessage> All();
  std::vector<UINT> Numbers();
  std::vector<SeenMessage> Only(UINT msg);
  void Clear();

 private:
  std::mutex lock_;
  std::vector<SeenMessage> seen_;
};

// Registers a class (once per name) with the given procedure and the button-face background.
void RegisterTestClass(const char* name, WNDPROC proc);
// Makes a visible main window of the toy's shape (450 x 350 outer, system menu and minimise box).
HWND MakeMainWindow(const char* className, const char* title = "Test");
