// RoundCoord: half up from 0, toward zero below it, and saturation for what int32 cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "tests/real_values.h"
#include "board/goal.h"

namespace {

// Runs RoundCoord over two tables of inputs and expected integers, one for ordinary rounding and
// one for the limits of int32. ExpectAll walks a table as a pointer range, so tables of different
// lengths share it, and a mismatch is reported without stopping the remaining cases.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
const Real Inf = RealInfinity();

struct TCase {
  Real X;
  std::int32_t Expected;
};

void ExpectAll(const TCase* begin, const TCase* end) {
  for (const TCase* c = begin; c != end; ++c) EXPECT_EQ(RoundCoord(c->X), c->Expected) << "x = " << c->X;
}

}  // namespace

TEST(RoundCoord, HalfUpFromZeroTowardZeroBelow) {
  // The sign decides the rule: 2.5 goes up to 3, while -2.7 only loses its fraction and becomes
  // -2, and -0.99 becomes 0.
  const TCase cases[] = {
      {3, 3},     {RealText("2.4"), 2},  {RealText("2.49"), 2},    {2.5, 3},  {RealText("2.9"), 3},   {RealText("0.05"), 0},
      {-RealText("0.3"), 0}, {-0.5, 0}, {-RealText("0.99"), 0},   {-1, -1},   {-RealText("2.7"), -2}, {0, 0},
      {-0.0, 0}, {0.5, 1},  {RealText("0.45"), 0},    {179.5, 180}, {-40.5, -40},
      {RealDenormMin(), 0},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(RoundCoord, SaturatesBeyondInt32AndMapsNaNToZero) {
  // The cases sit on both sides of each limit. 2147483647.4 has a fraction below one half, so it
  // stays at Max without a step up, and -2147483647.9 truncates to one above Min rather than
  // reaching it.
  const TCase cases[] = {
      {2147483646.5, Max},       // t + 1 still fits
      {2147483647.0, Max},
      {RealText("2147483647.4"), Max},
      {2147483647.5, Max},       // t + 1 would overflow: saturates
      {2147483648.0, Max},
      {RealText("1e30"), Max},
      {RealMax(), Max},
      {Inf, Max},
      {-RealText("2147483647.9"), -2147483647},
      {-2147483648.0, Min},
      {-RealText("2147483648.7"), Min},      // integer part still fits
      {-2147483649.0, Min},
      {-RealText("1e30"), Min},
      {-RealMax(), Min},
      {-Inf, Min},
      {RealQuietNaN(), 0},
      {-RealQuietNaN(), 0},
      {RealSignalingNaN(), 0},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}
