// RoundCoord: half up from 0, toward zero below it, and saturation for what int32 cannot hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "board/goal.h"

namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
constexpr long double Inf = std::numeric_limits<long double>::infinity();

struct TCase {
  long double X;
  std::int32_t Expected;
};

void ExpectAll(const TCase* begin, const TCase* end) {
  for (const TCase* c = begin; c != end; ++c) EXPECT_EQ(RoundCoord(c->X), c->Expected) << "x = " << c->X;
}

}  // namespace

TEST(RoundCoord, HalfUpFromZeroTowardZeroBelow) {
  const TCase cases[] = {
      {3, 3},     {2.4L, 2},  {2.49L, 2},    {2.5L, 3},  {2.9L, 3},   {0.05L, 0},
      {-0.3L, 0}, {-0.5L, 0}, {-0.99L, 0},   {-1, -1},   {-2.7L, -2}, {0, 0},
      {-0.0L, 0}, {0.5L, 1},  {0.45L, 0},    {179.5L, 180}, {-40.5L, -40},
      {std::numeric_limits<long double>::denorm_min(), 0},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}

TEST(RoundCoord, SaturatesBeyondInt32AndMapsNaNToZero) {
  const TCase cases[] = {
      {2147483646.5L, Max},       // t + 1 still fits
      {2147483647.0L, Max},
      {2147483647.4L, Max},
      {2147483647.5L, Max},       // t + 1 would overflow: saturates
      {2147483648.0L, Max},
      {1e30L, Max},
      {std::numeric_limits<long double>::max(), Max},
      {Inf, Max},
      {-2147483647.9L, -2147483647},
      {-2147483648.0L, Min},
      {-2147483648.7L, Min},      // integer part still fits
      {-2147483649.0L, Min},
      {-1e30L, Min},
      {std::numeric_limits<long double>::lowest(), Min},
      {-Inf, Min},
      {std::numeric_limits<long double>::quiet_NaN(), 0},
      {-std::numeric_limits<long double>::quiet_NaN(), 0},
      {std::numeric_limits<long double>::signaling_NaN(), 0},
  };
  ExpectAll(std::begin(cases), std::end(cases));
}
