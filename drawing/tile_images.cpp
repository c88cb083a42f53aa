// Drawing the tile pictures once at start-up, and releasing them at the end.
#include "drawing/tile_images.h"

#include <string>

#include "board/game_state.h"

void CreateTileImages() {
  for (int n = 1; n <= TileCount; ++n) {
    Tiles[n].Image = new TBitmap;
    DrawTileImage(*Tiles[n].Image, n, RECT{FieldRect.Left, FieldRect.Top, FieldRect.Right, FieldRect.Bottom});
  }
}

void ReleaseTileImages() {
  for (int n = 1; n <= TileCount; ++n) {
    delete Tiles[n].Image;
    Tiles[n].Image = nullptr;
  }
}

void DrawTileImage(TBitmap& image, int n, const RECT& fill) {
  image.SetPixelFormat(pf24bit);
  image.SetWidth(TileSize);
  image.SetHeight(TileSize);
  TCanvas* canvas = image.Canvas;
  canvas->Brush->Color = clYellow;
  canvas->FillRect(fill);
  // Each segment stops one short of its end point, so the four cover the 156 ring pixels once each.
  canvas->Pen->Color = clRed;
  canvas->MoveTo(0, 0);
  canvas->LineTo(TileSize - 1, 0);
  canvas->LineTo(TileSize - 1, TileSize - 1);
  canvas->LineTo(0, TileSize - 1);
  canvas->LineTo(0, 0);
  DrawTileNumber(*canvas, n);  // the brush is still yellow: the number's cell stays yellow
}

void DrawTileNumber(TCanvas& canvas, int n) {
  canvas.Font->Size = 14;
  canvas.Font->Style = fsBold;
  canvas.TextOut(14, 8, std::to_string(n));
}
