// Making and destroying windows: CreateWindowExA, DestroyWindow, IsWindow, GetClientRect.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/accessibility.h"
#include "platform/core/active_backend.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/class_table.h"
#include "platform/core/windows/close_signals.h"
#include "platform/core/windows/desktop_scale.h"
#include "platform/core/windows/latin1.h"
#include "platform/core/windows/present.h"
#include "platform/core/windows/timers.h"
#include "platform/core/window_frame.h"
#include "platform/core/windows/window_paint.h"
#include "platform/core/windows/window_table.h"

using namespace core;

namespace {

// The defaults a top-level window's size is held to, before its procedure may change them. The screen sets
// only the maximised size: a window is not cut to the screen.
MINMAXINFO DefaultMinMax() {
  int screenW = 0, screenH = 0;
  desktop_scale::ScreenSize(&screenW, &screenH);
  MINMAXINFO info{};
  info.ptMaxSize = {screenW + 2 * WindowFrameWidth, screenH + 2 * WindowFrameWidth};
  info.ptMaxPosition = {-WindowFrameWidth, -WindowFrameWidth};
  info.ptMinTrackSize = {WindowMinTrackWidth, WindowMinTrackHeight};
  info.ptMaxTrackSize = {WindowMaxTrackWidth, WindowMaxTrackHeight};
  return info;
}

// Sizes the new top-level window's client picture and gives it the class background.
void PrepareClientSurface(PlatformWindow* w) {
  w->client.Resize(w->clientW, w->clientH);
  DWORD color;
  if (BackgroundColor(w->background, &color)) SurfaceFill(w->client, 0, 0, w->clientW, w->clientH, color);
  std::lock_guard<std::mutex> lock(LayerLock());
  w->invalid = w->clientW > 0 && w->clientH > 0;
  w->invalidErase = w->invalid;
  w->invalidRect = {0, 0, w->clientW, w->clientH};
}

// Whole subtree of a window, parents before their children; caller holds the lock.
void CollectSubtreeLocked(HWND h, std::vector<HWND>* out) {
  out->push_back(h);
  const PlatformWindow* w = LiveWindowLocked(h);
  if (w == nullptr) return;
  for (HWND c : w->children) {
    if (LiveWindowLocked(c) != nullptr) CollectSubtreeLocked(c, out);
  }
}

// The live top-level windows hWnd owns.
std::vector<HWND> OwnedWindows(HWND hWnd) {
  std::vector<HWND> owned;
  std::lock_guard<std::mutex> lock(LayerLock());
  for (const auto& [number, w] : WindowsLocked()) {
    if (!w->destroying && w->owner == hWnd) owned.push_back(w->handle);
  }
  return owned;
}

// Where a control is made: its parent, live and of the calling thread; null (and the creation fails) otherwise.
WindowRef ControlParent(HWND parent) {
  WindowRef p = LiveWindow(parent);
  if (p == nullptr) return nullptr;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (!p->alive || p->destroying) return nullptr;
  }
  // A control is drawn into its parent's picture by the parent's thread, so it is made there.
  if (!OnWindowThread(*p)) {
    ReportWrongThread("CreateWindowExA of a control");
    return nullptr;
  }
  return p;
}

// A top-level window's "parent" is its owner: the top-level window it belongs to, of the same thread.
HWND OwnerFor(HWND parent) {
  const WindowRef p = LiveWindow(parent);
  if (p == nullptr || !OnWindowThread(*p)) return nullptr;
  std::lock_guard<std::mutex> lock(LayerLock());
  return p->alive && !p->destroying ? p->top : nullptr;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  WindowClassInfo cls;
  if (!FindWindowClass(className, &cls)) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  WindowRef parentRecord;
  HWND owner = nullptr;
  if (child) {
    parentRecord = ControlParent(parent);
    if (parentRecord == nullptr) return nullptr;
  } else {
    EnsureBackend();
    InstallCloseSignals();
    owner = OwnerFor(parent);
  }

  // Held to the end: the window's own procedure may destroy it while it is being made.
  const WindowRef record = NewWindowRecord();
  PlatformWindow* w = record.get();
  w->paint = cls.paint;
  w->proc = cls.proc;
  w->style = style;
  w->background = cls.background;
  w->icon = cls.icon;
  w->accessRole = cls.accessRole != nullptr ? cls.accessRole(style) : child ? AccessRole::Pane : AccessRole::Frame;
  w->queue = &CurrentQueue();
  w->enabled = (style & WS_DISABLED) == 0;
  w->text = windowName ? windowName : "";
  w->x = x;
  w->y = y;
  w->width = std::max(width, 0);
  w->height = std::max(height, 0);
  if (child) {
    w->id = static_cast<int>(reinterpret_cast<std::intptr_t>(menu));
    w->parent = parent;
    w->top = parentRecord->top;
    w->topWindow = parentRecord->topWindow != nullptr ? parentRecord->topWindow : parentRecord;
    w->surfaceX = parentRecord->surfaceX + x;
    w->surfaceY = parentRecord->surfaceY + y;
    w->clientW = w->width;
    w->clientH = w->height;
  } else {
    w->owner = owner;
  }
  const HWND h = AddWindow(record);
  if (h == nullptr) return nullptr;
  if (!child) {
    MINMAXINFO info = DefaultMinMax();
    CallWindowProcedure(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    w->width = std::clamp(w->width, static_cast<int>(info.ptMinTrackSize.x),
                          std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    w->height = std::clamp(w->height, static_cast<int>(info.ptMinTrackSize.y),
                           std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    // A pop-up window has a frame only when it asks for a caption; an overlapped one always has one.
    const bool framed = (style & WS_POPUP) == 0 || (style & WS_CAPTION) == WS_CAPTION;
    w->clientW = std::max(framed ? ClientWidthOf(w->width) : w->width, 0);
    w->clientH = std::max(framed ? ClientHeightOf(w->height) : w->height, 0);
    PrepareClientSurface(w);
  }
  NoteCreated(*w);

  CREATESTRUCTA create{param, instance, menu, parent, w->height, w->width, w->y, w->x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  if (CallWindowProcedure(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(h);
    return nullptr;
  }
  if (child) {
    DrawControl(h);
    return h;
  }
  CallWindowProcedure(h, WM_SIZE, SIZE_RESTORED,
                      MAKELPARAM(static_cast<WORD>(w->clientW), static_cast<WORD>(w->clientH)));
  if ((style & WS_VISIBLE) != 0 && IsWindow(h)) {
    const WindowRef ownerRecord = LiveWindow(owner);
    NativeWindow* ownedBy = ownerRecord != nullptr ? ownerRecord->native : nullptr;
    w->native = desktop_scale::CreateNative(h, Latin1ToUtf8(w->text).c_str(), x, y, w->clientW, w->clientH, w->icon,
                                            ownedBy);
    // A window nobody can see is no window: it goes again as one whose WM_CREATE refused, and the call fails.
    if (w->native == nullptr) {
      DestroyWindow(h);
      return nullptr;
    }
    MarkChanged(*w);
  }
  return IsWindow(h) ? h : nullptr;
}

BOOL DestroyWindow(HWND hWnd) {
  // Held to the end: the record is used after the window has left the table.
  const WindowRef self = LiveWindow(hWnd);
  if (self == nullptr) return FALSE;
  std::vector<HWND> subtree;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    // A second destroy while the first runs does nothing.
    if (!self->alive || self->destroying) return FALSE;
    // Only the window's own thread destroys it.
    if (!OnWindowThread(*self)) {
      ReportWrongThread("DestroyWindow");
      return FALSE;
    }
    CollectSubtreeLocked(hWnd, &subtree);
    for (HWND h : subtree) LiveWindowLocked(h)->destroying = true;
    // From here on no sender waits for these windows: a closing program never hangs a sending thread.
    EndCallsLocked(*self->queue,
                   [&subtree](HWND h) { return std::find(subtree.begin(), subtree.end(), h) != subtree.end(); });
  }
  // The windows it owns go first: none outlives its owner.
  for (HWND owned : OwnedWindows(hWnd)) DestroyWindow(owned);
  ThreadQueue& q = *self->queue;
  auto inSubtree = [&subtree](HWND h) { return std::find(subtree.begin(), subtree.end(), h) != subtree.end(); };
  if (q.focus != nullptr && inSubtree(q.focus)) SetFocus(nullptr);
  if (q.capture != nullptr && inSubtree(q.capture)) q.capture = nullptr;
  for (HWND h : subtree) KillWindowTimers(q, h);
  if (self->native != nullptr) {
    ChosenBackend().destroyNative(self->native);
    self->native = nullptr;
  }
  for (HWND h : subtree) CallWindowProcedure(h, WM_DESTROY, 0, 0);
  NoteDestroyed(hWnd);

  const HWND parent = self->parent;
  bool parentAlive = false;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (PlatformWindow* p = LiveWindowLocked(parent)) {
      auto& siblings = p->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
      parentAlive = !p->destroying;
    }
    // Their handles name nothing from now on; the records go as the last holds on them are let go of.
    RemoveWindowsLocked(subtree);
  }
  // Where a control was, its parent's background shows again.
  if (parentAlive) {
    RECT area{self->x, self->y, self->x + self->width, self->y + self->height};
    InvalidateRect(parent, &area, TRUE);
  }
  return TRUE;
}

BOOL IsWindow(HWND hWnd) { return LiveWindow(hWnd) != nullptr ? TRUE : FALSE; }

BOOL GetClientRect(HWND hWnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  std::lock_guard<std::mutex> lock(LayerLock());
  PlatformWindow* w = LiveWindowLocked(hWnd);
  if (w == nullptr) return FALSE;
  // A minimised window has no client area.
  if (w->minimized) {
    *rect = {0, 0, 0, 0};
  } else {
    *rect = {0, 0, w->clientW, w->clientH};
  }
  return TRUE;
}
