// A window's record: what is fixed when it is made, what the layer lock guards, what its thread alone touches.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/accessibility.h"
#include "platform/core/surface.h"
#include "platform/win32.h"

namespace core {

struct NativeWindow;
struct ThreadQueue;

// Private state of a window the layer drives itself (a control, a message box); window's thread only.
struct ControlState {
  virtual ~ControlState() = default;
};

struct Surface;
struct PlatformWindow;
// How one of the layer's controls draws itself into its top-level window's picture (its class's entry).
using ControlPaint = void (*)(PlatformWindow* control, Surface& picture);

// A window's record lives in the window table while the window exists, and goes once the window is destroyed
// and nothing holds it any more (a procedure of it still running, a device context on its picture). Windows
// name each other by handle, never by record: a handle outlives its window harmlessly.
struct PlatformWindow {
  // Fixed at creation; read anywhere without the lock.
  HWND handle = nullptr;  // given by the window table
  ControlPaint paint = nullptr;  // a control's, from its class: the layer draws it; null for every other window
  WNDPROC proc = nullptr;
  DWORD style = 0;
  int id = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;         // a top-level window's owner: the top-level window it stays above
  HWND top = nullptr;           // the top-level window whose client surface this window draws into
  // A control's top-level window, held so that the picture it draws into lasts as long as it does; null for a
  // top-level window. Top() is the record `top` names.
  std::shared_ptr<PlatformWindow> topWindow;
  ThreadQueue* queue = nullptr;  // the queue of the thread that created it
  HBRUSH background = nullptr;
  HICON icon = nullptr;
  AccessRole accessRole = AccessRole::Frame;  // from its class and style
  int x = 0, y = 0, width = 0, height = 0;  // outer rectangle; a child's is relative to its parent's client
  int surfaceX = 0, surfaceY = 0;           // a child's top-left inside the top-level client surface
  int clientW = 0, clientH = 0;             // client size while not minimised

  // Guarded by LayerLock().
  bool alive = true;  // in the table: not destroyed
  bool destroying = false;  // DestroyWindow has begun: cross-thread sends are refused
  bool minimized = false;
  bool reportedMinimized = false;  // as the backend last reported the window (the window's thread only)
  bool invalid = false;  // the client has an invalid region (kept as its bounding rectangle)
  bool invalidErase = false;
  RECT invalidRect{0, 0, 0, 0};
  unsigned long paintsBegun = 0;  // BeginPaint calls so far
  std::vector<HWND> children;  // live ones, in the order they were made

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

  PlatformWindow& Top() { return topWindow ? *topWindow : *this; }
};

}  // namespace core
