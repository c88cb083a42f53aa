// The window layer's own records: windows, message queues per thread, and the one lock that guards them.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/input.h"
#include "platform/core/surface.h"
#include "platform/win32.h"

struct NativeWindow;
struct ThreadQueue;

// Which procedure draws and drives a window: the program's own (or the layer's message box), or one of the
// layer's controls.
enum class WindowKind { Custom, Button, Edit };

// Private state of a window the layer drives itself (a control, a message box); window's thread only.
struct ControlState {
  virtual ~ControlState() = default;
};

struct PlatformWindow {
  // Fixed at creation; read anywhere without the lock.
  WindowKind kind = WindowKind::Custom;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  int id = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;         // a top-level window's owner: the top-level window it stays above
  HWND top = nullptr;           // the top-level window whose client surface this window draws into
  ThreadQueue* queue = nullptr;  // the queue of the thread that created it
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  int x = 0, y = 0, width = 0, height = 0;  // outer rectangle; a child's is relative to its parent's client
  int surfaceX = 0, surfaceY = 0;           // a child's top-left inside the top-level client surface
  int clientW = 0, clientH = 0;             // client size while not minimised

  // Guarded by LayerLock().
  bool alive = true;
  bool destroying = false;  // DestroyWindow has begun: cross-thread sends are refused
  bool minimized = false;
  bool invalid = false;  // the client has an invalid region (kept as its bounding rectangle)
  bool invalidErase = false;
  RECT invalidRect{0, 0, 0, 0};
  unsigned long paintsBegun = 0;  // BeginPaint calls so far
  std::vector<HWND> children;

  // Read from any thread.
  std::atomic<bool> enabled{true};

  // The window's thread only.
  std::string text;
  HFONT font = nullptr;
  std::unique_ptr<ControlState> control;
  NativeWindow* native = nullptr;

  // Top-level windows: the client picture every device context draws into, the lock every pixel access
  // holds, whether the picture changed since it was last presented, and since when (steady clock, ns).
  Surface client;
  std::mutex guard;
  std::atomic<bool> dirty{false};
  std::atomic<std::int64_t> changedAtNs{0};
  bool everPresented = false;  // the window's thread only
};

// An input message made from a backend event, with the modifier keys held when it was made.
struct InputMessage {
  MSG msg;
  unsigned mods;
};

struct ThreadQueue {
  // Guarded by LayerLock().
  std::deque<MSG> posted;
  bool quitPosted = false;
  int quitCode = 0;
  bool loopEnded = false;  // GetMessageA returned 0 (or the thread ended) and has not been called since

  // The queue's own thread only.
  std::deque<InputMessage> inputMessages;
  HWND focus = nullptr;
  HWND capture = nullptr;  // the window that had the mouse press and gets the moves and the release
  unsigned keyMods = 0;    // modifiers of the input message retrieved last
  std::chrono::steady_clock::time_point nextPresent{};
};

// A call handed to a window's thread by another thread (SendMessageA across threads).
struct PendingCall {
  HWND hwnd = nullptr;
  std::function<LRESULT()> fn;
  bool done = false;
  LRESULT result = 0;
};

struct QueuedInput {
  HWND top;
  InputEvent ev;
};

struct LayerState {
  std::mutex lock;
  // Every window ever made stays allocated, so a stale handle held by another thread is never dangling.
  std::vector<std::unique_ptr<PlatformWindow>> windows;
  std::unordered_set<const PlatformWindow*> known;
  std::vector<std::unique_ptr<ThreadQueue>> queues;

  std::deque<std::shared_ptr<PendingCall>> calls;
  std::condition_variable callDone;

  std::deque<QueuedInput> input;
  unsigned long inputQueued = 0;  // input events queued so far
  unsigned long inputTaken = 0;   // of those, turned into messages by a window's thread

  // The loop's quiet points: nothing queued, nothing to paint, everything drawn presented.
  unsigned long quietCount = 0;
  unsigned long quietInput = 0;  // inputTaken at the last quiet point
  std::condition_variable quietCv;
};

LayerState& Layer();
std::mutex& LayerLock();

// The calling thread's queue, made on first use.
ThreadQueue& CurrentQueue();
// The calling thread's queue if it has one, else null; never makes one.
ThreadQueue* CurrentQueueIfAny();

// A window that exists and is not destroyed; the caller holds LayerLock().
PlatformWindow* LiveWindowLocked(HWND hWnd);
// The same, taking the lock itself.
PlatformWindow* LiveWindow(HWND hWnd);
// True when the calling thread created hWnd.
bool OnWindowThread(HWND hWnd);

// Calls a window's procedure directly on the calling thread; 0 for a window that no longer exists.
LRESULT CallWindowProcedure(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Opens the backend on first use; a backend that cannot run ends the program with its one-line reason.
void EnsureBackend();

// Marks a top-level window's picture as changed and wakes its thread to present it.
void MarkSurfaceChanged(HWND top);
// Marks a top-level picture changed and notes when, without waking its thread; true when it was shown until now.
bool MarkChanged(HWND top);

// Runs fn on hWnd's thread and returns its result: at once on that thread, else handed over and waited for.
// 0 at once when the window is gone or being destroyed, or its thread has left its message loop.
LRESULT CallOnWindowThread(HWND hWnd, std::function<LRESULT()> fn);

// Ends every call waiting for the windows that `refuse` picks, with result 0; caller holds LayerLock().
void CancelCallsLocked(const std::function<bool(HWND)>& refuse);
// Runs the calls other threads handed to this thread's windows; window's thread only.
void RunPendingCalls();

// Turns the next queued input event of this thread's windows into messages; false when there is none.
bool TranslateNextInput(ThreadQueue& q);

// The colour a class background names (a system colour index + 1); false when it names none.
bool BackgroundColor(HBRUSH background, DWORD* color);
// Fills part of a top-level client area with its class background and redraws the controls it covers.
void EraseClientArea(HWND top, const RECT& area);

// Controls: their procedures, drawing, and the edit box's caret blink.
LRESULT ButtonProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT EditProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
void DrawControl(HWND hWnd);  // redraws a control into its top-level's picture; window's thread only
LRESULT PaintControlMessage(HWND hWnd);  // a control's WM_PAINT: validates it and redraws it
// Advances the focused edit box's caret blink; milliseconds until its next change, or -1 when none blinks.
int CaretBlinkTick(ThreadQueue& q);

// Installs SIGINT/SIGTERM handling once; TakeSignalCloseRequest takes a pending request (true once per signal).
void InstallCloseSignals();
bool TakeSignalCloseRequest();

// Window classes: the program's registered ones and the layer's own "BUTTON", "EDIT" and message box.
struct WindowClassInfo {
  WNDPROC proc = nullptr;
  WindowKind kind = WindowKind::Custom;
  HICON icon = nullptr;
  HBRUSH background = nullptr;
};
bool FindWindowClass(const char* name, WindowClassInfo* info);
void ResetClassTable();

// Forgets every window, queue and class the program made (tests only, with no loop running).
void ResetWindowLayer();
// Waits until the loop of a window's thread has passed a quiet point after everything queued so far.
bool WaitLoopQuiet(int timeoutMs);
