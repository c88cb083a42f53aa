// RoundCoord and GoalReached.
#include "board/goal.h"

#include <cmath>
#include <limits>

#include "board/game_state.h"

std::int32_t RoundCoord(long double x) {
  constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  // Converting NaN, an infinity or a value beyond the integer type is undefined, so those never reach the cast.
  if (std::isnan(x)) return 0;
  if (x >= 2147483648.0L) return Max;   // integer part at least 2^31
  if (x <= -2147483649.0L) return Min;  // integer part at most -2^31 - 1
  const auto t = static_cast<std::int64_t>(x);  // truncates toward zero; fits with room for t + 1
  const auto d = static_cast<int>((x - static_cast<long double>(t)) * 10.0L);  // first decimal digit, -9..9
  const std::int64_t r = d > 4 ? t + 1 : t;
  return r > Max ? Max : static_cast<std::int32_t>(r);
}

bool GoalReached() {
  for (int n = 1; n <= TileCount; ++n) {
    const std::int32_t col = RoundCoord((Tiles[n].X - FieldRect.Left) / TileSize);
    const std::int32_t row = RoundCoord((Tiles[n].Y - FieldRect.Top) / TileSize);
    // 64-bit, so that saturated columns and rows cannot overflow the cell number.
    if (n != static_cast<std::int64_t>(col) + 1 + BoardCols * static_cast<std::int64_t>(row)) return false;
  }
  return true;
}
