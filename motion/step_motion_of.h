// The motion step written once for either extended type: the program runs it on Real, tests on both.
#pragma once

#include <type_traits>
#include <utility>

#include "board/game_state.h"

// Advances tiles[1..TileCount] by one step within field, computing in R; the tile physics of StepMotion.
template <class R>
void StepTilesIn(TTileOf<R>* tiles, const TRect& field) {
  // Collision pass: each pair once, (1,2), (1,3), ... (4,5), on the values as earlier pairs left them.
  for (int p = 1; p < TileCount; ++p) {
    TTileOf<R>& a = tiles[p];
    for (int q = p + 1; q <= TileCount; ++q) {
      TTileOf<R>& b = tiles[q];
      // Touching edges or corners do not interact. The overlap along y is worked out only where the one along
      // x is positive: for long double the compiler leaves it out by itself, for the software type it cannot.
      const R ox = R(TileSize) - Fabs(a.X - b.X);
      if (!(ox > R(0))) continue;
      const R oy = R(TileSize) - Fabs(a.Y - b.Y);
      if (!(oy > R(0))) continue;
      if (oy >= ox) {  // equal overlaps are resolved along x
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

// One step with every value held in the working form W from the first operation to the last; false, with
// the tiles left as they were, when W cannot take one of the values or lost one on the way.
template <class W, class R>
bool StepTilesHeldIn(TTileOf<R>* tiles, const TRect& field) {
  if (!(W::TakesInteger(field.Left) && W::TakesInteger(field.Top) && W::TakesInteger(field.Right - TileSize) &&
        W::TakesInteger(field.Bottom - TileSize)))
    return false;
  TTileOf<W> work[TileCount + 1];
  for (int n = 1; n <= TileCount; ++n) {
    const TTileOf<R>& t = tiles[n];
    TTileOf<W>& w = work[n];
    w.Image = t.Image;
    if (!(TryHold(t.X, &w.X) && TryHold(t.Y, &w.Y) && TryHold(t.VX, &w.VX) && TryHold(t.VY, &w.VY))) return false;
  }
  StepTilesIn<W>(work, field);
  for (int n = 1; n <= TileCount; ++n) {
    const TTileOf<W>& w = work[n];
    if (Lost(w.X) || Lost(w.Y)) return false;  // only positions take results that W may not hold
  }
  for (int n = 1; n <= TileCount; ++n) {
    const TTileOf<W>& w = work[n];
    tiles[n] = {GiveBack<R>(w.X), GiveBack<R>(w.Y), w.Image, GiveBack<R>(w.VX), GiveBack<R>(w.VY)};
  }
  return true;
}

// The same for tiles of type R, computed in R's working forms (extended/real.h): the first where it holds
// the step's values, the other where not.
template <class R>
void StepTilesOf(TTileOf<R>* tiles, const TRect& field) {
  using Forms = TWorkingForms<R>;
  if constexpr (std::is_same_v<typename Forms::Always, R>) {
    StepTilesIn<R>(tiles, field);
  } else if (!StepTilesHeldIn<typename Forms::First>(tiles, field)) {
    StepTilesHeldIn<typename Forms::Always>(tiles, field);
  }
}
