// The frame image: its background on every resize, the field with the tiles, and the window's repaint.
#include "drawing/frame.h"

#include "board/game_state.h"
#include "board/goal.h"
#include "motion/run_control.h"

TBitmap* FrameBitmap = nullptr;
RECT ClientRect{0, 0, 0, 0};
std::atomic<long> FieldDraws{0};
std::atomic<long> FramePaints{0};

namespace {

RECT FieldRectangle() { return RECT{FieldRect.Left, FieldRect.Top, FieldRect.Right, FieldRect.Bottom}; }

// Copies the whole frame image to the window right of the panel. The caller holds StateLock.
void ShowWholeFrame(HWND window) {
  HDC windowDC = GetDC(window);
  BitBlt(windowDC, PanelWidth, 0, FrameBitmap->Width(), FrameBitmap->Height(), FrameBitmap->Canvas->Handle(), 0, 0,
         SRCCOPY);
  ReleaseDC(window, windowDC);
}

}  // namespace

void CreateFrameBitmap() {
  FrameBitmap = new TBitmap;
  FrameBitmap->SetPixelFormat(pf24bit);
}

void ReleaseFrameBitmap() {
  delete FrameBitmap;
  FrameBitmap = nullptr;
}

void RebuildFrame(HWND window) {
  RECT client;
  if (window != nullptr && GetClientRect(window, &client)) ClientRect = client;
  {
    StateGuard guard;
    if (ClientRect.right != 0) FrameBitmap->SetWidth(ClientRect.right - ClientRect.left - PanelWidth);
    FrameBitmap->SetHeight(ClientRect.bottom - ClientRect.top);  // 0 while minimised: no pixels
    TCanvas* canvas = FrameBitmap->Canvas;
    canvas->Brush->Color = clSkyBlue;
    canvas->FillRect(ClientRect);
    // End points are excluded, so each line covers its whole column or row; all four touch the field outside.
    const int width = FrameBitmap->Width();
    const int height = FrameBitmap->Height();
    canvas->Pen->Color = clRed;
    canvas->MoveTo(FieldRect.Left - 1, 0);
    canvas->LineTo(FieldRect.Left - 1, height);
    canvas->MoveTo(FieldRect.Right, 0);
    canvas->LineTo(FieldRect.Right, height);
    canvas->MoveTo(0, FieldRect.Top - 1);
    canvas->LineTo(width, FieldRect.Top - 1);
    canvas->MoveTo(0, FieldRect.Bottom);
    canvas->LineTo(width, FieldRect.Bottom);
    canvas->Brush->Color = clBlack;  // DrawField fills the field with the brush
    if (window != nullptr) ShowWholeFrame(window);
  }
  if (window != nullptr) PostMessageA(window, WM_PAINT, 0, 0);  // the field comes with the repaint
}

void DrawField(HWND window) {
  if (FrameBitmap == nullptr) return;  // the worker has already released it on its way out
  TCanvas* canvas = FrameBitmap->Canvas;
  HDC frameDC = canvas->Handle();
  canvas->FillRect(FieldRectangle());
  // Tile 5 last: where tiles overlap, the higher number lies on top.
  for (int n = 1; n <= TileCount; ++n) {
    if (Tiles[n].Image == nullptr) continue;  // released at shutdown
    BitBlt(frameDC, RoundCoord(Tiles[n].X), RoundCoord(Tiles[n].Y), TileSize, TileSize,
           Tiles[n].Image->Canvas->Handle(), 0, 0, SRCCOPY);
  }
  HDC windowDC = GetDC(window);
  BitBlt(windowDC, FieldRect.Left + PanelWidth, FieldRect.Top, FieldRect.Right - FieldRect.Left,
         FieldRect.Bottom - FieldRect.Top, frameDC, FieldRect.Left, FieldRect.Top, SRCCOPY);
  ReleaseDC(window, windowDC);
  FieldDraws.fetch_add(1, std::memory_order_relaxed);
}

void PaintFrame(HWND window) {
  PAINTSTRUCT paint;
  BeginPaint(window, &paint);
  {
    StateGuard guard;
    if (FrameBitmap != nullptr) {
      DrawField(window);
      // Not through the paint context: the whole right-hand area is repainted, whatever was invalid.
      ShowWholeFrame(window);
    }
  }
  EndPaint(window, &paint);
  FramePaints.fetch_add(1, std::memory_order_relaxed);
}
