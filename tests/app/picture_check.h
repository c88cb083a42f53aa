// What the client area must show: the panel, the sky-blue frame with its red lines, the field with its tiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace apptest {

// The client area as the headless backend composed it.
struct TClientPicture {
  std::vector<std::uint32_t> pixels;
  int width = 0, height = 0;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
TClientPicture TakePicture();

// Every frame pixel outside the field: sky blue, red on frame columns 99 and 221 and rows 99 and 181.
// Returns a description of the first wrong pixel, or "".
std::string CheckFrameBackground(const TClientPicture& picture);

// The field with every tile on the cell Board gives it: each cell shows its tile's picture pixel for pixel,
// the gap and the one-pixel slack (frame column 220, row 180) are black. Reads Board and the tile pictures
// under the state lock. Returns a description of the first wrong pixel, or "".
std::string CheckDealtField(const TClientPicture& picture);

}  // namespace apptest
