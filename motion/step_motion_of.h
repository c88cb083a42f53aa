// The motion step written once for either extended type: the program runs it on Real, tests on both.
#pragma once

#include <utility>

#include "board/game_state.h"

// Advances tiles[1..TileCount] by one step within field; the tile physics of StepMotion.
template <class R>
void StepTilesOf(TTileOf<R>* tiles, const TRect& field) {
  // Collision pass: each pair once, (1,2), (1,3), ... (4,5), on the values as earlier pairs left them.
  for (int p = 1; p < TileCount; ++p) {
    TTileOf<R>& a = tiles[p];
    for (int q = p + 1; q <= TileCount; ++q) {
      TTileOf<R>& b = tiles[q];
      const R ox = R(TileSize) - Fabs(a.X - b.X);
      const R oy = R(TileSize) - Fabs(a.Y - b.Y);
      if (!(ox > R(0) && oy > R(0))) continue;  // touching edges or corners do not interact
      if (oy >= ox) {                           // equal overlaps are resolved along x
        std::swap(a.VX, b.VX);
        const R h = ox / R(2);
        if (b.X > a.X) {
          a.X -= h;
          b.X += h;
        } else {  // on equal X the lower-numbered tile moves right
          a.X += h;
          b.X -= h;
        }
      } else {
        std::swap(a.VY, b.VY);
        const R h = oy / R(2);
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
  // The field is set before any run and never changes during one, so one read per step serves all twenty
  // wall tests. Read here rather than at the top, the bounds stay in registers instead of being spilled
  // around the collision pass. The far bounds are worked out in 32-bit integers, then converted.
  const R left = R(field.Left);
  const R top = R(field.Top);
  const R right = R(field.Right - TileSize);
  const R bottom = R(field.Bottom - TileSize);
  // Positions go through locals so that each is stored once, after the move.
  for (int n = 1; n <= TileCount; ++n) {
    TTileOf<R>& t = tiles[n];
    R x = t.X;
    R y = t.Y;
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
