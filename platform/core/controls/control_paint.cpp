// The controls' shared drawing (edges, focus dots, labels, redrawing) and the messages they all handle alike.
#include "platform/core/controls/control_paint.h"

#include <algorithm>
#include <mutex>

#include "platform/core/draw/font.h"
#include "platform/core/threads/thread_queue.h"
#include "platform/core/windows/window_table.h"

namespace core {

namespace {

// The end coordinate is excluded, so HLine from 0 to 10 colours columns 0 to 9. The edge painters
// below rely on this when they share out corner pixels.
void HLine(Surface& s, int x0, int x1, int y, std::uint32_t c) { SurfaceFill(s, x0, y, x1, y + 1, c); }
void VLine(Surface& s, int x, int y0, int y1, std::uint32_t c) { SurfaceFill(s, x, y0, x + 1, y1, c); }

std::uint32_t Sys(int index) { return GetSysColor(index); }

}  // namespace

// The font is made on the first call and the same handle is returned from then on, so callers
// share it and must not delete it.
HFONT DialogFont() {
  // 8 points of the classic sans-serif face.
  static HFONT font = [] {
    FontRequest request;
    request.height = 8;
    request.face = "MS Sans Serif";
    return FontCreate(request);
  }();
  return font;
}

HFONT FontOfControl(const PlatformWindow& control) { return control.font != nullptr ? control.font : DialogFont(); }

// Right and bottom are one past the last pixel: a 75 x 23 control at (20, 30) gives 20, 30, 95,
// 53.
Box ControlBox(const PlatformWindow& control) {
  return {control.surfaceX, control.surfaceY, control.surfaceX + control.width, control.surfaceY + control.height};
}

bool HasFocus(const PlatformWindow& control) { return control.queue->focus == control.handle; }

// Cuts the rectangle to its overlap with the clip, so a control cannot paint over its neighbours
// in the shared picture.
void PaintFill(Surface& s, const Box& clip, const Box& r, std::uint32_t color) {
  SurfaceFill(s, std::max(r.left, clip.left), std::max(r.top, clip.top), std::min(r.right, clip.right),
              std::min(r.bottom, clip.bottom), color);
}

// The light lines stop one pixel short, leaving the top right and bottom left corners to the dark
// ones. With left 0 and right 10, the top highlight covers columns 0 to 8 and column 9 is dark.
void PaintRaisedEdge(Surface& s, const Box& r) {
  const auto [l, t, rt, b] = r;
  HLine(s, l, rt - 1, t, Sys(COLOR_BTNHIGHLIGHT));
  VLine(s, l, t, b - 1, Sys(COLOR_BTNHIGHLIGHT));
  HLine(s, l + 1, rt - 2, t + 1, Sys(COLOR_3DLIGHT));
  VLine(s, l + 1, t + 1, b - 2, Sys(COLOR_3DLIGHT));
  HLine(s, l, rt, b - 1, Sys(COLOR_3DDKSHADOW));
  VLine(s, rt - 1, t, b, Sys(COLOR_3DDKSHADOW));
  HLine(s, l + 1, rt - 1, b - 2, Sys(COLOR_BTNSHADOW));
  VLine(s, rt - 2, t + 1, b - 1, Sys(COLOR_BTNSHADOW));
}

void PaintPushedEdge(Surface& s, const Box& r) {
  const auto [l, t, rt, b] = r;
  // Each pass draws a closed ring one pixel further in: for columns 0 to 9, first at 0 and 9, then
  // at 1 and 8.
  for (int inset = 0; inset < 2; ++inset) {
    const std::uint32_t c = inset == 0 ? Sys(COLOR_3DDKSHADOW) : Sys(COLOR_BTNSHADOW);
    HLine(s, l + inset, rt - inset, t + inset, c);
    HLine(s, l + inset, rt - inset, b - 1 - inset, c);
    VLine(s, l + inset, t + inset, b - inset, c);
    VLine(s, rt - 1 - inset, t + inset, b - inset, c);
  }
}

// Uses the raised edge's geometry with dark and light exchanged. It takes two pixels per side, so
// a 13-pixel square keeps 9 x 9 inside.
void PaintSunkenEdge(Surface& s, const Box& r) {
  const auto [l, t, rt, b] = r;
  HLine(s, l, rt - 1, t, Sys(COLOR_BTNSHADOW));
  VLine(s, l, t, b - 1, Sys(COLOR_BTNSHADOW));
  HLine(s, l, rt, b - 1, Sys(COLOR_BTNHIGHLIGHT));
  VLine(s, rt - 1, t, b, Sys(COLOR_BTNHIGHLIGHT));
  HLine(s, l + 1, rt - 2, t + 1, Sys(COLOR_3DDKSHADOW));
  VLine(s, l + 1, t + 1, b - 2, Sys(COLOR_3DDKSHADOW));
  HLine(s, l + 1, rt - 1, b - 2, Sys(COLOR_3DLIGHT));
  VLine(s, rt - 2, t + 1, b - 1, Sys(COLOR_3DLIGHT));
}

void PaintWindowFrame(Surface& s, const Box& r) {
  const auto [l, t, rt, b] = r;
  const std::uint32_t c = Sys(COLOR_WINDOWFRAME);
  HLine(s, l, rt, t, c);
  HLine(s, l, rt, b - 1, c);
  VLine(s, l, t, b, c);
  VLine(s, rt - 1, t, b, c);
}

void PaintFocusDots(Surface& s, const Box& clip, const Box& r) {
  const std::uint32_t c = Sys(COLOR_WINDOWTEXT);
  auto dot = [&](int x, int y) {
    // Parity comes from surface coordinates, not from the rectangle's corner, so the four sides
    // agree where they meet: (11, 5) is drawn, (10, 5) is not.
    if ((x + y) % 2 == 0 && x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
      SurfaceFill(s, x, y, x + 1, y + 1, c);
    }
  };
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    dot(x, r.bottom - 1);
  }
  for (int y = r.top; y < r.bottom; ++y) {
    dot(r.left, y);
    dot(r.right - 1, y);
  }
}

void PaintLabel(HFONT font, Surface& s, const Box& clip, int x, int y, const std::string& text, bool enabled) {
  if (!enabled) {
    // The highlight copy goes first, one pixel down and right, so that the grey text drawn next
    // covers it where they overlap.
    FontDrawText(font, s, x + 1, y + 1, text, Sys(COLOR_BTNHIGHLIGHT), false, 0, clip.left, clip.top, clip.right,
                 clip.bottom);
  }
  FontDrawText(font, s, x, y, text, enabled ? Sys(COLOR_BTNTEXT) : Sys(COLOR_GRAYTEXT), false, 0, clip.left,
               clip.top, clip.right, clip.bottom);
}

LRESULT ControlDefProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETTEXT: {
      // The default handling must come before the redraw, which would otherwise show the old text.
      const LRESULT r = DefWindowProcA(hWnd, msg, wParam, lParam);
      DrawControl(hWnd);
      return r;
    }
    case WM_SETFONT:
      // Redrawn whatever lParam says: the layer keeps no stale picture of a control.
      if (const WindowRef w = LiveWindow(hWnd)) w->font = reinterpret_cast<HFONT>(wParam);
      DrawControl(hWnd);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // This pair marks the window as painted; without it WM_PAINT would keep coming. The drawing
      // itself does not use ps.
      BeginPaint(hWnd, &ps);
      DrawControl(hWnd);
      EndPaint(hWnd, &ps);
      return 0;
    }
    default:
      return DefWindowProcA(hWnd, msg, wParam, lParam);
  }
}

}  // namespace core
