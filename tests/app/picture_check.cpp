// Pixel checks of the client area against the frame, field and tile pictures.
#include "tests/app/picture_check.h"

#include <sstream>

#include "board/game_state.h"
#include "motion/run_control.h"
#include "platform/headless/headless.h"
#include "platform/vcl.h"

namespace apptest {

namespace {

// Frame column x is client column 95 + x, while frame rows and client rows are the same.
constexpr int FrameX = 95;

// The coordinates go out before std::hex, which stays in force and would turn them hexadecimal
// too.
std::string Wrong(const char* what, int frameX, int frameY, std::uint32_t got, std::uint32_t want) {
  std::ostringstream out;
  out << what << " at frame (" << frameX << ", " << frameY << "): 0x" << std::hex << got << ", want 0x" << want;
  return out.str();
}

// Both ends count: three 40-pixel cells by two, plus one slack column and row, make 121 x 81
// pixels.
bool InField(int x, int y) { return x >= 100 && x <= 220 && y >= 100 && y <= 180; }

}  // namespace

TClientPicture TakePicture() {
  TClientPicture picture;
  headless::ClientSnapshot(&picture.pixels, &picture.width, &picture.height);
  return picture;
}

std::string CheckFrameBackground(const TClientPicture& picture) {
  // At() checks no bounds, so the picture must reach past both far red lines: 318 columns just
  // include frame column 222.
  if (picture.width <= FrameX + 222 || picture.height <= 182) return "client area too small";
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width - FrameX; ++x) {
      if (InField(x, y)) continue;
      // The red lines cross the whole frame, not only the field's edge.
      const bool line = x == 99 || x == 221 || y == 99 || y == 181;
      const std::uint32_t want = line ? clRed : clSkyBlue;
      const std::uint32_t got = picture.At(FrameX + x, y);
      if (got != want) return Wrong(line ? "red line" : "sky blue", x, y, got, want);
    }
  }
  return "";
}

// Needs tiles at rest since the picture was taken, and a picture reaching client column 315 and
// row 180.
std::string CheckDealtField(const TClientPicture& picture) {
  StateGuard guard;
  for (int row = 0; row < 2; ++row) {
    for (int col = 0; col < 3; ++col) {
      const int n = Board[row][col];
      const int left = 100 + col * TileSize;
      const int top = 100 + row * TileSize;
      // Tested before the pixels, so a misplaced tile is reported by number; row 1, column 2 must
      // lie at (180, 140).
      if (n != 0 && (Tiles[n].X != left || Tiles[n].Y != top)) return "tile " + std::to_string(n) + " is off its cell";
      for (int y = 0; y < TileSize; ++y) {
        for (int x = 0; x < TileSize; ++x) {
          // The gap, 0, has no tile picture to read.
          const std::uint32_t want = n == 0 ? clBlack : Tiles[n].Image->Canvas->Pixel(x, y);
          const std::uint32_t got = picture.At(FrameX + left + x, top + y);
          if (got != want) return Wrong(n == 0 ? "gap" : "tile picture", left + x, top + y, got, want);
        }
      }
    }
  }
  // The cells end at column 219 and row 179; this loop and the next both cover the corner (220,
  // 180).
  for (int y = 100; y <= 180; ++y) {
    if (picture.At(FrameX + 220, y) != clBlack) return Wrong("slack column", 220, y, picture.At(FrameX + 220, y), 0);
  }
  for (int x = 100; x <= 220; ++x) {
    if (picture.At(FrameX + x, 180) != clBlack) return Wrong("slack row", x, 180, picture.At(FrameX + x, 180), 0);
  }
  return "";
}

}  // namespace apptest
