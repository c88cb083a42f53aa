// Exact conversions into the extended format (integers, doubles) and truncating ones out of it.
#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

#include "extended/soft_extended_core.h"

namespace soft_extended {

template <std::integral I>
constexpr TBits FromInteger(I v) {
  if (v == 0) return Zero(false);
  const bool negative = v < 0;
  // The magnitude in 64 bits; for the most negative value the unsigned negation is still exact.
  const std::uint64_t m = negative ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
  const int shift = std::countl_zero(m);
  return {m << shift, static_cast<std::uint16_t>(SignOf(negative) | (Bias + 63 - shift))};
}

constexpr TBits FromDouble(double v) {
  const auto bits = __builtin_bit_cast(std::uint64_t, v);  // std::bit_cast is missing from older libc++
  const bool negative = (bits >> 63) != 0;
  const int e = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t fraction = bits & ((1ULL << 52) - 1);
  if (e == 0x7FF) {  // infinities and NaNs keep their payload under the integer bit
    return {IntegerBit | (fraction << 11), static_cast<std::uint16_t>(SignOf(negative) | ExponentMask)};
  }
  if (e == 0) {
    if (fraction == 0) return Zero(negative);
    const int shift = std::countl_zero(fraction);  // a double subnormal is a normal extended value
    return {fraction << shift, static_cast<std::uint16_t>(SignOf(negative) | (Bias - 1023 + 1 + 63 - 52 - shift))};
  }
  return {IntegerBit | (fraction << 11), static_cast<std::uint16_t>(SignOf(negative) | (e - 1023 + Bias))};
}

// Truncation toward zero into a signed integer; NaN, infinities and values out of its range give the most
// negative value, the x87's integer indefinite.
template <std::integral I>
constexpr I ToInteger(TBits x) {
  static_assert(std::numeric_limits<I>::is_signed && sizeof(I) <= 8);
  constexpr I Indefinite = std::numeric_limits<I>::min();
  if (!IsFinite(x)) return Indefinite;
  const int e = ExponentOf(x) - Bias;  // the value is Significand * 2^(e - 63)
  if (e < 0 || x.Significand == 0) return 0;
  if (e > 63) return Indefinite;
  const std::uint64_t m = x.Significand >> (63 - e);
  constexpr std::uint64_t Limit = static_cast<std::uint64_t>(std::numeric_limits<I>::max());
  if (IsNegative(x)) return m <= Limit + 1 ? static_cast<I>(0 - m) : Indefinite;
  return m <= Limit ? static_cast<I>(m) : Indefinite;
}

// The nearest double (for showing values): the significand rounds once, then the scale is exact in range.
inline double ToDouble(TBits x) {
  const double sign = IsNegative(x) ? -1.0 : 1.0;
  if (IsInfinity(x)) return sign * std::numeric_limits<double>::infinity();
  if (IsUnordered(x)) return std::numeric_limits<double>::quiet_NaN();
  return sign * std::ldexp(static_cast<double>(x.Significand), EffectiveExponent(x) - Bias - 63);
}

}  // namespace soft_extended
