// Backend input becomes window messages: the mouse to the control under it (or the one that has the
// press), keys and typed characters to the focused control, window buttons to the top-level window. A
// disabled top-level window (the owner of a message box) takes no mouse or keys: they are dropped.
#include "platform/core/windows/input_router.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <string>

#include "platform/core/accessibility.h"
#include "platform/core/active_backend.h"
#include "platform/core/host.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/windows/desktop_scale.h"
#include "platform/core/windows/latin1.h"
#include "platform/core/windows/present.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

struct QueuedInput {
  HWND top;
  ThreadQueue* queue;  // top's thread's, which alone takes the event
  InputEvent ev;
};

// Guarded by LayerLock(), as the windows the events are for; never destroyed, as the layer's records.
std::deque<QueuedInput>& Events() {
  static auto* events = new std::deque<QueuedInput>;
  return *events;
}

WPARAM MouseKeyBits(unsigned mods) {
  WPARAM bits = 0;
  if (mods & ModShift) bits |= MK_SHIFT;
  if (mods & ModCtrl) bits |= MK_CONTROL;
  return bits;
}

void Emit(ThreadQueue& q, HWND target, UINT message, WPARAM wParam, LPARAM lParam, unsigned mods) {
  MSG msg{};
  msg.hwnd = target;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  q.inputMessages.push_back({msg, mods});
}

// The enabled, visible control of `top` under client point (x, y); the top-level window itself where there
// is none. A disabled control lets the press fall through to its parent, which ignores it.
HWND WindowAt(const PlatformWindow& top, int x, int y) {
  std::lock_guard<std::mutex> lock(LayerLock());
  for (HWND h : top.children) {
    const PlatformWindow* c = LiveWindowLocked(h);
    if (c == nullptr || (c->style & WS_VISIBLE) == 0) continue;
    if (x >= c->surfaceX && x < c->surfaceX + c->width && y >= c->surfaceY && y < c->surfaceY + c->height) {
      return c->enabled.load() ? h : top.handle;
    }
  }
  return top.handle;
}

// A point in `target`'s own coordinates, which may lie outside it while it holds the press.
LPARAM PointIn(HWND target, int x, int y) {
  int lx = x, ly = y;
  if (const WindowRef t = LiveWindow(target)) {
    lx -= t->surfaceX;
    ly -= t->surfaceY;
  }
  return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(lx)), static_cast<WORD>(static_cast<SHORT>(ly)));
}

HWND KeyboardTarget(ThreadQueue& q, HWND top) {
  HWND focus = q.focus;
  if (focus != nullptr && TopOf(focus) == top) return focus;
  return top;
}

HWND CaptureOr(ThreadQueue& q, const PlatformWindow& top, int x, int y) {
  if (q.capture != nullptr) {
    const WindowRef c = LiveWindow(q.capture);
    if (c != nullptr && c->top == top.handle && c->enabled.load()) return q.capture;
    q.capture = nullptr;
  }
  return WindowAt(top, x, y);
}

// Mouse, keys and typed text: what a disabled window never sees.
bool IsUserInput(InputKind kind) {
  return kind != InputKind::Minimize && kind != InputKind::Restore && kind != InputKind::Close &&
         kind != InputKind::Expose && kind != InputKind::Activate && kind != InputKind::Deactivate;
}

void Route(ThreadQueue& q, PlatformWindow& topWindow, const InputEvent& ev) {
  const HWND top = topWindow.handle;
  bool minimized;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    minimized = topWindow.minimized;
  }
  // Dropped, not kept: nothing a person did to the window while it was disabled happens later.
  if (IsUserInput(ev.kind) && !topWindow.enabled.load()) return;
  switch (ev.kind) {
    case InputKind::MouseDown: {
      if (minimized) break;
      HWND target = WindowAt(topWindow, ev.x, ev.y);
      q.capture = target;
      Emit(q, target, WM_LBUTTONDOWN, MK_LBUTTON | MouseKeyBits(ev.mods), PointIn(target, ev.x, ev.y), ev.mods);
      break;
    }
    case InputKind::MouseMove: {
      if (minimized) break;
      const WPARAM held = q.capture != nullptr ? MK_LBUTTON : 0;
      HWND target = CaptureOr(q, topWindow, ev.x, ev.y);
      Emit(q, target, WM_MOUSEMOVE, held | MouseKeyBits(ev.mods), PointIn(target, ev.x, ev.y), ev.mods);
      break;
    }
    case InputKind::MouseUp: {
      HWND target = CaptureOr(q, topWindow, ev.x, ev.y);
      q.capture = nullptr;
      Emit(q, target, WM_LBUTTONUP, MouseKeyBits(ev.mods), PointIn(target, ev.x, ev.y), ev.mods);
      break;
    }
    case InputKind::KeyDown: {
      const bool alt = (ev.mods & ModAlt) != 0;
      const LPARAM flags = 1 | (alt ? (1 << 29) : 0);  // repeat count 1; bit 29: Alt held
      Emit(q, KeyboardTarget(q, top), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, ev.key, flags, ev.mods);
      break;
    }
    case InputKind::KeyUp:
      Emit(q, KeyboardTarget(q, top), WM_KEYUP, ev.key, 1 | (1u << 30) | (1u << 31), ev.mods);
      break;
    // Only a control takes it: a point on the window itself leaves the focus where it is.
    case InputKind::Focus: {
      if (minimized) break;
      HWND target = WindowAt(topWindow, ev.x, ev.y);
      if (target != top) SetFocus(target);
      break;
    }
    case InputKind::Text: {
      // Characters come only from here, never from TranslateMessage; one WM_CHAR per Latin-1 byte.
      HWND target = KeyboardTarget(q, top);
      for (const char c : Utf8ToPrintableLatin1(ev.text)) {
        Emit(q, target, WM_CHAR, static_cast<unsigned char>(c), 1, ev.mods);
      }
      break;
    }
    // A backend reports the state the window manager set, as often as it hears of it; only a change is a
    // command for the window.
    case InputKind::Minimize:
      if (topWindow.reportedMinimized) break;
      topWindow.reportedMinimized = true;
      Emit(q, top, WM_SYSCOMMAND, SC_MINIMIZE, 0, ev.mods);
      break;
    case InputKind::Restore:
      if (!topWindow.reportedMinimized) break;
      topWindow.reportedMinimized = false;
      Emit(q, top, WM_SYSCOMMAND, SC_RESTORE, 0, ev.mods);
      break;
    case InputKind::Close:
      Emit(q, top, WM_SYSCOMMAND, SC_CLOSE, 0, ev.mods);
      break;
    case InputKind::Expose:
      MarkChanged(topWindow);  // the picture is whole in the layer: showing it again is enough
      break;
    // Only assistive technology is told: the program's windows take keys whatever the desktop says.
    case InputKind::Activate:
    case InputKind::Deactivate:
      NoteActive(top, ev.kind == InputKind::Activate);
      break;
  }
}

}  // namespace

bool TranslateNextInput(ThreadQueue& q) {
  QueuedInput next;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    auto& events = Events();
    auto it = std::find_if(events.begin(), events.end(), [&q](const QueuedInput& i) { return i.queue == &q; });
    if (it == events.end()) return false;
    next = std::move(*it);
    events.erase(it);
    ++Progress().taken;
  }
  // An event for a window destroyed since is dropped here.
  if (const WindowRef top = LiveWindow(next.top)) Route(q, *top, next.ev);
  return true;
}

LoopProgress& Progress() {
  static auto* progress = new LoopProgress;  // never destroyed, as the layer's records
  return *progress;
}

bool InputWaitingLocked(const ThreadQueue& q) {
  const auto& events = Events();
  return std::any_of(events.begin(), events.end(), [&q](const QueuedInput& i) { return i.queue == &q; });
}

void NoteQuietPointLocked() {
  LoopProgress& progress = Progress();
  ++progress.quietPoints;
  progress.takenAtQuiet = progress.taken;
  progress.quiet.notify_all();
}

void ForgetInputLocked() {
  Events().clear();
  LoopProgress& progress = Progress();
  progress.queued = progress.taken = 0;
  progress.quietPoints = progress.takenAtQuiet = 0;
}

}  // namespace core

using namespace core;

InputEvent host::MakeInput(InputKind kind, int x, int y, WPARAM key, unsigned mods, std::string text) {
  InputEvent ev;
  ev.kind = kind;
  ev.x = x;
  ev.y = y;
  ev.key = key;
  ev.mods = mods;
  ev.text = std::move(text);
  return ev;
}

void host::QueueInput(HWND topLevel, const InputEvent& reported) {
  InputEvent ev = reported;
  if (ev.kind == InputKind::MouseDown || ev.kind == InputKind::MouseUp || ev.kind == InputKind::MouseMove ||
      ev.kind == InputKind::Focus) {
    ev.x = desktop_scale::Unscaled(ev.x);
    ev.y = desktop_scale::Unscaled(ev.y);
  }
  bool ownThread;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(topLevel);
    if (w == nullptr) return;
    Events().push_back({w->top, w->queue, ev});
    ++Progress().queued;
    ownThread = w->queue == CurrentQueueIfAny();
  }
  // The backend queues events on the window's thread while that thread is about to look at them anyway.
  if (!ownThread) ChosenBackend().wake();
}
