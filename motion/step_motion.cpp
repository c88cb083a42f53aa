// The tile physics: equal masses, elastic exchanges along the axis of least overlap, elastic walls.
#include "motion/step_motion.h"

#include <cmath>
#include <utility>

#include "board/game_state.h"

void StepMotion() {
  // Collision pass: each pair once, (1,2), (1,3), ... (4,5), on the values as earlier pairs left them.
  for (int p = 1; p < TileCount; ++p) {
    TTile& a = Tiles[p];
    for (int q = p + 1; q <= TileCount; ++q) {
      TTile& b = Tiles[q];
      const long double ox = TileSize - std::fabs(a.X - b.X);
      const long double oy = TileSize - std::fabs(a.Y - b.Y);
      if (!(ox > 0 && oy > 0)) continue;  // touching edges or corners do not interact
      if (oy >= ox) {                     // equal overlaps are resolved along x
        std::swap(a.VX, b.VX);
        const long double h = ox / 2;
        if (b.X > a.X) {
          a.X -= h;
          b.X += h;
        } else {  // on equal X the lower-numbered tile moves right
          a.X += h;
          b.X -= h;
        }
      } else {
        std::swap(a.VY, b.VY);
        const long double h = oy / 2;
        if (b.Y > a.Y) {
          a.Y -= h;
          b.Y += h;
        } else {
          a.Y += h;
          b.Y -= h;
        }
      }
    }
  }

  // Wall and move pass: mirror what lies beyond a wall back in and reverse that component, then move.
  // The tests are strict, so a tile exactly on a bound is not reflected.
  // FieldRect is set before any run and never changes during one, so one read per step serves all twenty
  // wall tests. Read here rather than at the top, the bounds stay in registers instead of being spilled
  // around the collision pass. The far bounds are worked out in 32-bit integers, then converted.
  const long double left = FieldRect.Left;
  const long double top = FieldRect.Top;
  const long double right = FieldRect.Right - TileSize;
  const long double bottom = FieldRect.Bottom - TileSize;
  // Positions go through locals so that each is stored once, after the move.
  for (int n = 1; n <= TileCount; ++n) {
    TTile& t = Tiles[n];
    long double x = t.X;
    long double y = t.Y;
    if (x < left) {
      x = left + (left - x);
      t.VX = -t.VX;
    }
    if (x > right) {
      x = right + (right - x);
      t.VX = -t.VX;
    }
    if (y < top) {
      y = top + (top - y);
      t.VY = -t.VY;
    }
    if (y > bottom) {
      y = bottom + (bottom - y);
      t.VY = -t.VY;
    }
    t.X = x + t.VX;
    t.Y = y + t.VY;
  }
}
