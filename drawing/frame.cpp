// The frame image: its background on every resize, the field with the tiles, and the window's repaint.
#include "drawing/frame.h"

#include <cstring>

#include "board/game_state.h"
#include "board/goal.h"
#include "drawing/window_handles.h"
#include "motion/simulation_worker.h"
#include "motion/state_lock.h"

TBitmap* FrameBitmap = nullptr;
RECT ClientRect{0, 0, 0, 0};
std::atomic<long> FieldDraws{0};
std::atomic<long> FramePaints{0};

namespace {

RECT FieldRectangle() { return RECT{FieldRect.Left, FieldRect.Top, FieldRect.Right, FieldRect.Bottom}; }

// Copies the whole frame image to the window right of the panel. The caller holds StateLock.
void ShowWholeFrame() {
  HDC windowDC = GetDC(MainWnd);
  BitBlt(windowDC, PanelWidth, 0, FrameBitmap->Width(), FrameBitmap->Height(), FrameBitmap->Canvas->Handle(), 0, 0,
         SRCCOPY);
  ReleaseDC(MainWnd, windowDC);
}

}  // namespace

void RebuildFrame() {
  if (Closing) return;
  Moving = false;
  Sleep(50);
  // Before the window handle is known (the WM_SIZE inside window creation) nothing can be measured or shown.
  RECT client;
  if (MainWnd != nullptr && GetClientRect(MainWnd, &client)) ClientRect = client;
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
    if (MainWnd != nullptr) ShowWholeFrame();
  }
  if (MainWnd != nullptr) PostMessageA(MainWnd, WM_PAINT, 0, 0);  // the field comes with the repaint
  GetWindowTextA(GoButton, TextBuffer, TextBufferSize);
  if (std::strcmp(TextBuffer, "Stop") == 0) {
    Moving = true;
    WakeWorker();
  }
}

void DrawField() {
  if (FrameBitmap == nullptr) return;  // the worker has already released it on its way out
  TCanvas* canvas = FrameBitmap->Canvas;
  HDC frameDC = canvas->Handle();
  canvas->FillRect(FieldRectangle());
  // Tile 5 last: where tiles overlap, the higher number lies on top.
  for (int n = 1; n <= 5; ++n) {
    if (Tiles[n].Image == nullptr) continue;  // released at shutdown
    BitBlt(frameDC, RoundCoord(Tiles[n].X), RoundCoord(Tiles[n].Y), TileSize, TileSize,
           Tiles[n].Image->Canvas->Handle(), 0, 0, SRCCOPY);
  }
  HDC windowDC = GetDC(MainWnd);
  BitBlt(windowDC, FieldRect.Left + PanelWidth, FieldRect.Top, FieldRect.Right - FieldRect.Left,
         FieldRect.Bottom - FieldRect.Top, frameDC, FieldRect.Left, FieldRect.Top, SRCCOPY);
  ReleaseDC(MainWnd, windowDC);
  FieldDraws.fetch_add(1, std::memory_order_relaxed);
}

void PaintFrame(HWND hWnd) {
  PAINTSTRUCT paint;
  BeginPaint(hWnd, &paint);
  {
    StateGuard guard;
    if (FrameBitmap != nullptr) {
      DrawField();
      // Not through the paint context: the whole right-hand area is repainted, whatever was invalid.
      ShowWholeFrame();
    }
  }
  EndPaint(hWnd, &paint);
  FramePaints.fetch_add(1, std::memory_order_relaxed);
}
