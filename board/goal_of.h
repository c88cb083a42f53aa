// RoundCoord and the goal test written once for either extended type, so that tests can run both.
#pragma once

#include <cstdint>
#include <limits>

#include "board/game_state.h"

template <class R>
std::int32_t RoundCoordOf(R x) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  // Converting NaN, an infinity or a value beyond the integer type is undefined, so those never reach the cast.
  if (IsNaN(x)) return 0;
  if (x >= R(2147483648.0)) return Max;   // integer part at least 2^31
  if (x <= R(-2147483649.0)) return Min;  // integer part at most -2^31 - 1
  const auto t = static_cast<std::int64_t>(x);                        // truncates toward zero; fits with room for t + 1
  const auto d = static_cast<int>((x - static_cast<R>(t)) * R(10));  // first decimal digit, -9..9
  const std::int64_t r = d > 4 ? t + 1 : t;
  return r > Max ? Max : static_cast<std::int32_t>(r);
}

// tiles[1..TileCount] as in Tiles.
template <class R>
bool GoalReachedOf(const TTileOf<R>* tiles, const TRect& field) {
  for (int n = 1; n <= TileCount; ++n) {
    const std::int32_t col = RoundCoordOf<R>((tiles[n].X - R(field.Left)) / R(TileSize));
    const std::int32_t row = RoundCoordOf<R>((tiles[n].Y - R(field.Top)) / R(TileSize));
    // 64-bit, so that saturated columns and rows cannot overflow the cell number.
    if (n != static_cast<std::int64_t>(col) + 1 + BoardCols * static_cast<std::int64_t>(row)) return false;
  }
  return true;
}
