// Window device contexts and painting: GetDC, BeginPaint, invalid regions, erasing with the background,
// redrawing the layer's controls.
#include "platform/core/windows/window_paint.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/core/active_backend.h"
#include "platform/core/draw/dc.h"
#include "platform/core/threads/layer_lock.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/present.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

bool Intersects(const RECT& a, const RECT& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool BackgroundColor(HBRUSH background, DWORD* color) {
  // Only system colour indices stand in for brushes here: the layer makes no brush objects.
  const auto index = reinterpret_cast<std::uintptr_t>(background);
  // The handle value is the colour index plus one, which keeps 0 free for no background: 16 asks
  // GetSysColor for 15. On false, color is left unset.
  if (index == 0 || index > 31) return false;
  *color = GetSysColor(static_cast<int>(index) - 1);
  return true;
}

void EraseClientArea(HWND hWnd, const RECT& area) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr) return;
  // Gathered under LayerLock() but drawn after it is released, because DrawControl takes that same
  // non-recursive lock.
  std::vector<HWND> covered;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    for (HWND h : w->children) {
      const PlatformWindow* c = LiveWindowLocked(h);
      if (c == nullptr) continue;
      const RECT placed{c->x, c->y, c->x + c->width, c->y + c->height};
      if (c->paint != nullptr && Intersects(placed, area)) covered.push_back(h);
    }
  }
  PlatformWindow& top = w->Top();
  DWORD color;
  if (BackgroundColor(w->background, &color)) {
    // Clipped to the client area so the fill cannot spill into neighbours sharing the top-level
    // picture. The window's place is added after: surfaceX 40 and left 10 fill from column 50.
    const int left = std::max<int>(area.left, 0), top_ = std::max<int>(area.top, 0);
    const int right = std::min<int>(area.right, w->clientW), bottom = std::min<int>(area.bottom, w->clientH);
    std::lock_guard<std::mutex> guard(top.guard);
    SurfaceFill(top.client, w->surfaceX + left, w->surfaceY + top_, w->surfaceX + right, w->surfaceY + bottom,
                color);
  }
  // Controls are drawn by the layer, so they come back at once over the fresh background.
  for (HWND c : covered) DrawControl(c);
  MarkSurfaceChanged(top);
}

void DrawControl(HWND hWnd) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr) return;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    if (!w->alive || w->paint == nullptr || (w->style & WS_VISIBLE) == 0) return;
    if (!w->Top().alive) return;
  }
  // A control's state belongs to its thread.
  if (!OnWindowThread(*w)) return ReportWrongThread("DrawControl");
  PlatformWindow& top = w->Top();
  {
    // The paint function runs with the guard held, so it must draw straight into the surface it is
    // given; locking the guard again here would deadlock.
    std::lock_guard<std::mutex> guard(top.guard);
    w->paint(w.get(), top.client);
  }
  // Marked after the drawing, since PresentChanged clears the flag under the guard: marked
  // earlier, the flag could be used up by a present that lacks these pixels.
  MarkSurfaceChanged(top);
}

}  // namespace core

using namespace core;

// A context into the top-level window's client picture at the window's place in it. Safe from any thread:
// whoever draws through it holds the picture's guard.
HDC GetDC(HWND hWnd) {
  const WindowRef w = LiveWindow(hWnd);
  if (w == nullptr) return nullptr;
  std::lock_guard<std::mutex> lock(LayerLock());
  if (!w->alive) return nullptr;
  const WindowRef top = w->topWindow != nullptr ? w->topWindow : w;
  auto* dc = new PlatformDC;
  dc->surface = &top->client;
  dc->guard = &top->guard;
  // The context holds the top-level record, so the surface and guard it points to outlast the
  // window's destruction.
  dc->window = top;
  dc->changed = WindowSurfaceChanged;
  dc->originX = w->surfaceX;
  dc->originY = w->surfaceY;
  // A top-level window's width includes its frame, so its clip comes from the picture; a control's
  // own size is its clip.
  dc->clipW = w == top ? top->client.width : w->width;
  dc->clipH = w == top ? top->client.height : w->height;
  return dc;
}

int ReleaseDC(HWND /*hWnd*/, HDC hdc) {
  if (hdc == nullptr || hdc->forImage || hdc->window == nullptr) return 0;
  delete hdc;
  return 1;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* ps) {
  RECT area{0, 0, 0, 0};
  bool erase = false;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(hWnd);
    if (w == nullptr) {
      if (ps != nullptr) *ps = PAINTSTRUCT{nullptr, FALSE, {0, 0, 0, 0}};
      return nullptr;
    }
    if (w->invalid) {
      area = w->invalidRect;
      erase = w->invalidErase;
    }
    // Cleared before erasing and drawing, so an invalidation arriving during the paint survives
    // for the next WM_PAINT.
    w->invalid = false;
    w->invalidErase = false;
    // DispatchMessageA compares this count around the procedure: 4 before and 5 after means it
    // painted, and the invalid flag is left as it stands.
    ++w->paintsBegun;
  }
  if (erase) EraseClientArea(hWnd, area);
  HDC dc = GetDC(hWnd);
  if (ps != nullptr) {
    ps->hdc = dc;
    ps->fErase = FALSE;  // the layer has erased already
    ps->rcPaint = area;
  }
  return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* ps) {
  if (ps != nullptr) ReleaseDC(hWnd, ps->hdc);
  return TRUE;
}

BOOL InvalidateRect(HWND hWnd, const RECT* rect, BOOL erase) {
  bool otherThread;
  {
    std::lock_guard<std::mutex> lock(LayerLock());
    PlatformWindow* w = LiveWindowLocked(hWnd);
    if (w == nullptr) return FALSE;
    RECT r = rect != nullptr ? *rect : RECT{0, 0, w->clientW, w->clientH};
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, w->clientW);
    r.bottom = std::min<LONG>(r.bottom, w->clientH);
    // Nothing visible remains: in a client 100 wide, 120 to 150 is clipped to 120 to 100. The
    // pending region stays untouched.
    if (r.left >= r.right || r.top >= r.bottom) return TRUE;
    if (w->invalid) {
      RECT& u = w->invalidRect;
      // One bounding box stands for all pending areas: {0,0,10,10} with {50,50,60,60} becomes
      // {0,0,60,60}, including the space between.
      u = {std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right), std::max(u.bottom, r.bottom)};
    } else {
      w->invalidRect = r;
    }
    w->invalid = true;
    // One request to erase holds for the whole box until BeginPaint, even if later requests do not
    // ask for it.
    w->invalidErase = w->invalidErase || erase != FALSE;
    otherThread = w->queue != CurrentQueueIfAny();
  }
  // The window's own thread needs no wake, as GetMessageA looks for invalid windows before it
  // waits.
  if (otherThread) ChosenBackend().wake();
  return TRUE;
}
