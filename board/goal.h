// Turning real coordinates into whole pixels and cells, and the test whether the tiles lie in goal order.
#pragma once

#include <cstdint>

#include "extended/real.h"

// Rounds half up for x >= 0 (judged by the first decimal digit of the fraction) and toward zero for x < 0.
// Out of range it saturates: NaN gives 0, and results beyond int32 clamp to INT32_MIN / INT32_MAX.
std::int32_t RoundCoord(Real x);

// True when every tile lies in its goal cell: within half a cell of it, or less than a whole cell short
// of it in the first column and row. Looks at the tiles' positions and FieldRect only.
bool GoalReached();
