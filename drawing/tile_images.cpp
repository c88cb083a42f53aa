// Drawing the tile pictures once at start-up, and releasing them at the end.
#include "drawing/tile_images.h"

#include <string>

#include "board/game_state.h"
#include "platform/vcl.h"

void CreateTileImages() {
  for (int n = 1; n <= 5; ++n) {
    TBitmap* image = new TBitmap;
    Tiles[n].Image = image;
    image->SetPixelFormat(pf24bit);
    image->SetWidth(TileSize);
    image->SetHeight(TileSize);
    TCanvas* canvas = image->Canvas;
    // Columns and rows 0..38 go yellow; the ring below covers column and row 39.
    canvas->Brush->Color = clYellow;
    canvas->FillRect(RECT{FieldRect.Left, FieldRect.Top, FieldRect.Right, FieldRect.Bottom});
    // Each segment stops one short of its end point, so the four cover the 156 ring pixels once each.
    canvas->Pen->Color = clRed;
    canvas->MoveTo(0, 0);
    canvas->LineTo(39, 0);
    canvas->LineTo(39, 39);
    canvas->LineTo(0, 39);
    canvas->LineTo(0, 0);
    canvas->Font->Size = 14;
    canvas->Font->Style = fsBold;
    canvas->TextOut(14, 8, std::to_string(n));  // the brush is still yellow: the digit's cell stays yellow
  }
}

void ReleaseTileImages() {
  for (int n = 1; n <= 5; ++n) {
    delete Tiles[n].Image;
    Tiles[n].Image = nullptr;
  }
}
