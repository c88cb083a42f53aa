// Extended values of a narrow range held as 128-bit integers of one fixed scale: a form in which a sum is
// exact in two words, so that only its rounding to 64 significant bits is left to do, and a comparison is
// one of two words. It holds the motion's usual values (positions, velocities, bounds and overlaps between
// 2^-37 and 2^20), and in 64-bit words only, without WebAssembly's helper calls for 128-bit shifts.
#pragma once

#include <bit>
#include <cstdint>

#include "extended/soft_extended_core.h"

namespace soft_extended {

// A value v is the integer v * 2^FixedScale. The form takes a value given to it when its exponent lies in
// FixedLowest..FixedHighest (zeros it refuses, having no sign of its own): its last significand bit then
// lies at 2^-100 or above, and whatever one motion step makes of such values and of bounds below 2^20 stays
// below 2^23 (sums, reflections, overlaps), every exact result fitting in two words with room to spare.
constexpr int FixedScale = 100;
constexpr int FixedLowest = 63 - FixedScale;  // the last bit at 2^-FixedScale
constexpr int FixedHighest = 19;
constexpr std::int32_t FixedIntegerLimit = 1 << 20;

struct TFixed {
  std::uint64_t Low;
  std::int64_t High;  // two's complement across both words
};

// What a computation could not hold exactly: 2^125 in magnitude, so far beyond everything the form holds
// that what the motion adds to it, reflects it by or subtracts from it keeps it beyond 2^123, where
// IsFixedLost tells it apart, and never beyond 2^127.
constexpr TFixed FixedLost() { return {0, -(std::int64_t{1} << 61)}; }

constexpr bool IsFixedLost(TFixed x) {
  return static_cast<std::uint64_t>(x.High + (std::int64_t{1} << 59)) >= (std::uint64_t{1} << 60);
}

// An integer below FixedIntegerLimit in magnitude.
constexpr TFixed FixedOfInteger(std::int32_t v) { return {0, static_cast<std::int64_t>(v) * (std::int64_t{1} << 36)}; }

// The value of x in the form, when the form takes it.
constexpr bool TryFix(TBits x, TFixed* fixed) {
  const int e = ExponentOf(x) - Bias;
  if (static_cast<unsigned>(e - FixedLowest) > FixedHighest - FixedLowest || (x.Significand & IntegerBit) == 0)
    return false;
  const int shift = e - FixedLowest;  // 0..FixedHighest - FixedLowest, below 64
  const std::uint64_t low = x.Significand << shift, high = (x.Significand >> 1) >> (63 - shift);
  *fixed = IsNegative(x) ? TFixed{0 - low, -static_cast<std::int64_t>(high) - (low != 0 ? 1 : 0)}
                         : TFixed{low, static_cast<std::int64_t>(high)};
  return true;
}

// The extended value of x, which no computation lost.
constexpr TBits Unfix(TFixed x) {
  const bool negative = x.High < 0;
  std::uint64_t low = x.Low, high = static_cast<std::uint64_t>(x.High);
  if (negative) {
    high = ~high + (low == 0 ? 1 : 0);
    low = 0 - low;
  }
  if (high == 0 && low == 0) return Zero(false);
  // The top bit at place p of the integer, so 2^(p - FixedScale) in value; at most 64 significant bits.
  const int top = high != 0 ? 127 - std::countl_zero(high) : 63 - std::countl_zero(low);
  const std::uint64_t significand =
      top >= 64 ? (high << (127 - top)) | ((low >> 1) >> (top - 64)) : low << (63 - top);
  return {significand, static_cast<std::uint16_t>(SignOf(negative) | (top - FixedScale + Bias))};
}

// An exact sum or difference rounded once to 64 significant bits, to nearest with ties to even. The form
// is two's complement, and ties to even are the same on either side of zero, so the integer is rounded as
// it stands, to a multiple of 2^drop, drop places being what lies below its 64 top significant bits: just
// under half of 2^drop is added (half exactly when the multiple below is odd), and the places cut off.
VEXLORA_SOFT_INLINE constexpr TFixed RoundFixed(std::uint64_t low, std::int64_t high) {
  const std::uint64_t magnitudeHigh = static_cast<std::uint64_t>(high ^ (high >> 63));  // |x| - 1 if negative
  if (magnitudeHigh == 0) return {low, high};  // below 2^64: exact as it stands
  const int drop = 64 - std::countl_zero(magnitudeHigh);  // 1..63: below 2^127, the sign bit stays clear
  const std::uint64_t unit = std::uint64_t{1} << drop;
  const std::uint64_t raised = low + ((unit >> 1) - 1 + ((low >> drop) & 1));
  return {raised & (0 - unit), high + (raised < low ? 1 : 0)};
}

VEXLORA_SOFT_INLINE constexpr TFixed AddFixed(TFixed a, TFixed b) {
  const std::uint64_t low = a.Low + b.Low;
  return RoundFixed(low, a.High + b.High + (low < a.Low ? 1 : 0));
}

VEXLORA_SOFT_INLINE constexpr TFixed SubtractFixed(TFixed a, TFixed b) {
  return RoundFixed(a.Low - b.Low, a.High - b.High - (a.Low < b.Low ? 1 : 0));
}

VEXLORA_SOFT_INLINE constexpr TFixed NegateFixed(TFixed x) {
  return {0 - x.Low, -x.High - (x.Low != 0 ? 1 : 0)};
}

// Halving is exact while the last bit is clear; otherwise the result would need a place the form lacks.
VEXLORA_SOFT_INLINE constexpr TFixed HalveFixed(TFixed x) {
  if ((x.Low & 1) != 0) [[unlikely]]
    return FixedLost();
  return {(x.Low >> 1) | (static_cast<std::uint64_t>(x.High) << 63), x.High >> 1};
}

VEXLORA_SOFT_INLINE constexpr bool LessFixed(TFixed a, TFixed b) {
  return a.High != b.High ? a.High < b.High : a.Low < b.Low;
}

}  // namespace soft_extended

// The form as a number type for the motion's step: sums, differences, halving (division by anything but 2
// loses the value), negation, absolute values and comparisons, each bit for bit the extended type's, and
// integers of the field's size as constants.
struct SoftExtendedFixed {
  soft_extended::TFixed Value;

  SoftExtendedFixed() = default;
  constexpr SoftExtendedFixed(soft_extended::TFixed v) : Value(v) {}
  // An integer below FixedIntegerLimit in magnitude (TakesInteger), as the tile size and the field's bounds.
  constexpr SoftExtendedFixed(std::int32_t v) : Value(soft_extended::FixedOfInteger(v)) {}
  static constexpr bool TakesInteger(std::int32_t v) {
    return v > -soft_extended::FixedIntegerLimit && v < soft_extended::FixedIntegerLimit;
  }

  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedFixed operator+(SoftExtendedFixed a, SoftExtendedFixed b) {
    return soft_extended::AddFixed(a.Value, b.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedFixed operator-(SoftExtendedFixed a, SoftExtendedFixed b) {
    return soft_extended::SubtractFixed(a.Value, b.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedFixed operator-(SoftExtendedFixed a) {
    return soft_extended::NegateFixed(a.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedFixed operator/(SoftExtendedFixed a, SoftExtendedFixed b) {
    const soft_extended::TFixed two = soft_extended::FixedOfInteger(2);
    if (b.Value.Low != two.Low || b.Value.High != two.High) return soft_extended::FixedLost();
    return soft_extended::HalveFixed(a.Value);
  }
  VEXLORA_SOFT_INLINE SoftExtendedFixed& operator+=(SoftExtendedFixed b) { return *this = *this + b; }
  VEXLORA_SOFT_INLINE SoftExtendedFixed& operator-=(SoftExtendedFixed b) { return *this = *this - b; }

  VEXLORA_SOFT_INLINE friend constexpr bool operator==(SoftExtendedFixed a, SoftExtendedFixed b) {
    return a.Value.Low == b.Value.Low && a.Value.High == b.Value.High;
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator<(SoftExtendedFixed a, SoftExtendedFixed b) {
    return soft_extended::LessFixed(a.Value, b.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator>(SoftExtendedFixed a, SoftExtendedFixed b) {
    return soft_extended::LessFixed(b.Value, a.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator<=(SoftExtendedFixed a, SoftExtendedFixed b) {
    return !soft_extended::LessFixed(b.Value, a.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator>=(SoftExtendedFixed a, SoftExtendedFixed b) {
    return !soft_extended::LessFixed(a.Value, b.Value);
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedFixed Fabs(SoftExtendedFixed x) {
    return x.Value.High < 0 ? soft_extended::NegateFixed(x.Value) : x.Value;
  }
};
