// The five pre-rendered tile pictures: a red ring, a yellow inside and the tile's number.
#pragma once

#include "platform/vcl.h"
#include "platform/win32.h"

// Draws Tiles[1..TileCount].Image. FieldRect must hold (0, 0, 39, 39), the fill area of a picture.
void CreateTileImages();

// Deletes the pictures; the caller holds StateLock so no DrawField can be reading them.
void ReleaseTileImages();

// Makes image the picture of tile n: 40 x 40 at 24 bits, yellow inside fill (0, 0, 39, 39 in the program;
// the ring covers column and row 39), the red ring, then the number.
void DrawTileImage(TBitmap& image, int n, const RECT& fill);

// The number n in bold 14-point type, its character cell at (14, 8) filled with the canvas's brush.
void DrawTileNumber(TCanvas& canvas, int n);
