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

// The defaults a top-level window's size is held to, before its procedure may change them.
MINMAXINFO DefaultMinMax() {
  int screenW = 0, screenH = 0;
  desktop_scale::ScreenSize(&screenW, &screenH);
  MINMAXINFO info{};
  info.ptMaxSize = {screenW + 2 * WindowFrameWidth, screenH + 2 * WindowFrameWidth};
  info.ptMaxPosition = {-WindowFrameWidth, -WindowFrameWidth};
  info.ptMinTrackSize = {WindowMinTrackWidth, WindowMinTrackHeight};
  info.ptMaxTrackSize = info.ptMaxSize;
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

// Whole subtree of a window, parents before their children.
void CollectSubtreeLocked(HWND h, std::vector<HWND>* out) {
  out->push_back(h);
  for (HWND c : h->children) {
    if (c->alive) CollectSubtreeLocked(c, out);
  }
}

// The live top-level windows hWnd owns.
std::vector<HWND> OwnedWindows(HWND hWnd) {
  std::vector<HWND> owned;
  std::lock_guard<std::mutex> lock(LayerLock());
  for (const auto& w : WindowsLocked()) {
    if (w->alive && !w->destroying && w->owner == hWnd) owned.push_back(w.get());
  }
  return owned;
}

}  // namespace

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  WindowClassInfo cls;
  if (!FindWindowClass(className, &cls)) return nullptr;
  const bool child = (style & WS_CHILD) != 0;
  HWND owner = nullptr;
  if (child) {
    // A control is drawn into its parent's picture by the parent's thread, so it is made there.
    PlatformWindow* p = LiveWindow(parent);
    if (p == nullptr || p->destroying) return nullptr;
    if (!OnWindowThread(parent)) {
      ReportWrongThread("CreateWindowExA of a control");
      return nullptr;
    }
  } else {
    EnsureBackend();
    InstallCloseSignals();
    // A top-level window's "parent" is its owner: the top-level window it belongs to, of the same thread.
    PlatformWindow* p = LiveWindow(parent);
    if (p != nullptr && !p->destroying && OnWindowThread(parent)) owner = p->top;
  }

  auto owned = std::make_unique<PlatformWindow>();
  PlatformWindow* w = owned.get();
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
    w->top = parent->top;
    w->surfaceX = parent->surfaceX + x;
    w->surfaceY = parent->surfaceY + y;
    w->clientW = w->width;
    w->clientH = w->height;
    AddWindow(std::move(owned));
    NoteCreated(w);
  } else {
    w->top = w;
    w->owner = owner;
    AddWindow(std::move(owned));
    MINMAXINFO info = DefaultMinMax();
    CallWindowProcedure(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    w->width = std::clamp(w->width, static_cast<int>(info.ptMinTrackSize.x),
                          std::max(info.ptMinTrackSize.x, info.ptMaxTrackSize.x));
    w->height = std::clamp(w->height, static_cast<int>(info.ptMinTrackSize.y),
                           std::max(info.ptMinTrackSize.y, info.ptMaxTrackSize.y));
    // A pop-up window has a frame only when it asks for a caption; an overlapped one always has one.
    const bool framed = (style & WS_POPUP) == 0 || (style & WS_CAPTION) == WS_CAPTION;
    w->clientW = std::max(framed ? ClientWidthOf(w->width) : w->width, 0);
    w->clientH = std::max(framed ? ClientHeightOf(w->height) : w->height, 0);
    PrepareClientSurface(w);
    NoteCreated(w);
  }

  CREATESTRUCTA create{param, instance, menu, parent, w->height, w->width, w->y, w->x, static_cast<LONG>(style),
                       windowName, className, exStyle};
  if (CallWindowProcedure(w, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  if (child) {
    DrawControl(w);
    return w;
  }
  CallWindowProcedure(w, WM_SIZE, SIZE_RESTORED,
                      MAKELPARAM(static_cast<WORD>(w->clientW), static_cast<WORD>(w->clientH)));
  if ((style & WS_VISIBLE) != 0 && LiveWindow(w) != nullptr) {
    NativeWindow* ownedBy = LiveWindow(owner) != nullptr ? owner->native : nullptr;
    w->native = desktop_scale::CreateNative(w, Latin1ToUtf8(w->text).c_str(), x, y, w->clientW, w->clientH, w->icon,
                                            ownedBy);
    // A window nobody can see is no window: it goes again as one whose WM_CREATE refused, and the call fails.
    if (w->native == nullptr) {
      DestroyWindow(w);
      return nullptr;
    }
    MarkChanged(w);
  }
  return LiveWindow(w);
}

BOOL DestroyWindow(HWND hWnd) {
  std::vector<HWND> subtree;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(hWnd);
    // A second destroy while the first runs does nothing.
    if (w == nullptr || w->destroying) return FALSE;
    // Only the window's own thread destroys it.
    if (!OnWindowThread(hWnd)) {
      ReportWrongThread("DestroyWindow");
      return FALSE;
    }
    CollectSubtreeLocked(hWnd, &subtree);
    for (HWND h : subtree) h->destroying = true;
    // From here on no sender waits for these windows: a closing program never hangs a sending thread.
    EndCallsLocked(*hWnd->queue,
                   [&subtree](HWND h) { return std::find(subtree.begin(), subtree.end(), h) != subtree.end(); });
  }
  // The windows it owns go first: none outlives its owner.
  for (HWND owned : OwnedWindows(hWnd)) DestroyWindow(owned);
  ThreadQueue& q = *hWnd->queue;
  auto inSubtree = [&subtree](HWND h) { return std::find(subtree.begin(), subtree.end(), h) != subtree.end(); };
  if (q.focus != nullptr && inSubtree(q.focus)) SetFocus(nullptr);
  if (q.capture != nullptr && inSubtree(q.capture)) q.capture = nullptr;
  for (HWND h : subtree) KillWindowTimers(q, h);
  if (hWnd->native != nullptr) {
    ChosenBackend().destroyNative(hWnd->native);
    hWnd->native = nullptr;
  }
  for (HWND h : subtree) CallWindowProcedure(h, WM_DESTROY, 0, 0);
  NoteDestroyed(hWnd);

  HWND parent = hWnd->parent;
  bool parentAlive = false;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    for (HWND h : subtree) {
      h->alive = false;
      h->invalid = false;
    }
    if (parent != nullptr) {
      auto& siblings = parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), hWnd), siblings.end());
      parentAlive = parent->alive && !parent->destroying;
    }
  }
  // Where a control was, its parent's background shows again.
  if (parentAlive) {
    RECT area{hWnd->x, hWnd->y, hWnd->x + hWnd->width, hWnd->y + hWnd->height};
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
