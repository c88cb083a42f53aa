// The program's icon: the puzzle at rest, five yellow tiles and a gap on black, drawn at any size.
#pragma once

#include <cstdint>
#include <vector>

// size x size pixels (0x00BBGGRR), row after row. At 16 x 16 it uses two colours, tiles of 4 pixels with one
// between; larger pictures are the same layout scaled, the tiles ringed in red as on the board.
std::vector<std::uint32_t> MainIconPixels(int size);
