// The five pre-rendered tile pictures: a red ring, a yellow inside and the tile's number.
#pragma once

// Draws Tiles[1..5].Image. FieldRect must hold (0, 0, 39, 39), the fill area of a picture.
void CreateTileImages();

// Deletes the five pictures; the caller holds StateLock so no DrawField can be reading them.
void ReleaseTileImages();
