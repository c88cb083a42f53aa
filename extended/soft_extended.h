// An 80-bit extended real computed with integers: bit for bit the x87 extended type, rounded to nearest even.
#pragma once

#include <bit>
#include <concepts>
#include <cstdint>

#include "extended/soft_extended_arith.h"
#include "extended/soft_extended_compare.h"
#include "extended/soft_extended_convert.h"

// Stored as the x87 keeps it in memory: a 64-bit significand with an explicit integer bit (bit 63), then the
// sign (bit 15) and the biased exponent (bias 16383). Every result is the exact result rounded once to 64
// bits, to nearest with ties to even, with subnormals, signed zeros, infinities and NaNs as the x87 makes them.
struct SoftExtended {
  std::uint64_t Significand;
  std::uint16_t SignExponent;

  SoftExtended() = default;
  // Every integer of up to 64 bits is exact.
  template <std::integral I>
  constexpr SoftExtended(I v) : SoftExtended(soft_extended::FromInteger(v)) {}
  // Every double is exact.
  constexpr SoftExtended(double v) : SoftExtended(soft_extended::FromDouble(v)) {}
  // A long double would silently pass through double; spell the value as an exact double or read it as text.
  SoftExtended(long double) = delete;
  constexpr SoftExtended(soft_extended::TBits b) : Significand(b.Significand), SignExponent(b.SignExponent) {}

  constexpr soft_extended::TBits Bits() const { return {Significand, SignExponent}; }

  // Truncates toward zero; NaN, infinities and values out of range give the x87's integer indefinite.
  template <std::integral I>
  constexpr explicit operator I() const {
    return soft_extended::ToInteger<I>(Bits());
  }
  // Rounded to nearest; for showing values, not for the motion.
  explicit operator double() const { return soft_extended::ToDouble(Bits()); }

  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return soft_extended::Add(a.Bits(), b.Bits(), false);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    return soft_extended::Add(a.Bits(), b.Bits(), true);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return soft_extended::Multiply(a.Bits(), b.Bits());
  }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return soft_extended::Divide(a.Bits(), b.Bits());
  }
  friend constexpr SoftExtended operator-(SoftExtended a) {
    return soft_extended::TBits{a.Significand, static_cast<std::uint16_t>(a.SignExponent ^ 0x8000)};
  }
  SoftExtended& operator+=(SoftExtended b) { return *this = *this + b; }
  SoftExtended& operator-=(SoftExtended b) { return *this = *this - b; }
  SoftExtended& operator*=(SoftExtended b) { return *this = *this * b; }
  SoftExtended& operator/=(SoftExtended b) { return *this = *this / b; }

  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    return soft_extended::Compare(a.Bits(), b.Bits()) == soft_extended::TOrder::Equal;
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    return soft_extended::Compare(a.Bits(), b.Bits()) == soft_extended::TOrder::Less;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) {
    return soft_extended::Compare(a.Bits(), b.Bits()) == soft_extended::TOrder::Greater;
  }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    const soft_extended::TOrder o = soft_extended::Compare(a.Bits(), b.Bits());
    return o == soft_extended::TOrder::Less || o == soft_extended::TOrder::Equal;
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    const soft_extended::TOrder o = soft_extended::Compare(a.Bits(), b.Bits());
    return o == soft_extended::TOrder::Greater || o == soft_extended::TOrder::Equal;
  }
};

// The absolute value: the sign cleared, NaNs included, as the x87's FABS does.
constexpr SoftExtended Fabs(SoftExtended x) {
  return soft_extended::TBits{x.Significand, static_cast<std::uint16_t>(x.SignExponent & 0x7FFF)};
}

// True for NaNs and for the encodings the x87 refuses as operands; those compare unordered.
constexpr bool IsNaN(SoftExtended x) { return soft_extended::IsUnordered(x.Bits()); }
