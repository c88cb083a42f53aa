// Extended values taken apart into significand, exponent and sign, and the operations the motion uses most
// on them: sums, differences and comparisons of normal numbers, and halving. In 64-bit words only, so that a
// processor without 128-bit arithmetic (WebAssembly's) needs no helper calls; every other operand takes the
// general way of soft_extended_arith.h or soft_extended_compare.h, on the packed bits.
#pragma once

#include <bit>
#include <cstdint>

#include "extended/soft_extended_arith.h"
#include "extended/soft_extended_compare.h"

namespace soft_extended {

// A normal number has its biased exponent (1 to 0x7FFE) in Exponent; every other value has its exponent
// field less OutsideNormal there, which is below 1, so that one comparison tells normal numbers from the rest.
// The field is Exponent's low 15 bits either way.
constexpr std::int32_t OutsideNormal = 0x10000;
struct TUnpacked {
  std::uint64_t Significand;
  std::int32_t Exponent;
  bool Negative;
};

constexpr TUnpacked Unpack(TBits x) {
  const int e = ExponentOf(x);
  const bool normal = static_cast<unsigned>(e - 1) < 0x7FFEu && (x.Significand & IntegerBit) != 0;
  return {x.Significand, normal ? e : e - OutsideNormal, IsNegative(x)};
}

constexpr TBits Pack(TUnpacked x) {
  return {x.Significand, static_cast<std::uint16_t>(SignOf(x.Negative) | (x.Exponent & ExponentMask))};
}

constexpr TUnpacked UnpackedZero() { return {0, -OutsideNormal, false}; }
constexpr TUnpacked UnpackedInfinity(bool negative) { return {IntegerBit, ExponentMask - OutsideNormal, negative}; }

// a + b, or a - b when subtract. For two normal numbers whose exponents differ by less than 64 the
// significand of the smaller exponent is moved down into one word and the bits it loses go whole into a
// second, so that the sum or difference is exact in two words before its one rounding. An operand too small
// to reach the rounding (66 or more binary places below the other), a zero among them, leaves the other
// unchanged. Everything else, results that would be subnormal included, takes the general way.
VEXLORA_SOFT_INLINE constexpr TUnpacked Add(TUnpacked a, TUnpacked b, bool subtract) {
  const bool bNegative = b.Negative != subtract;
  // x is the operand with the larger exponent e (or the same), y the one moved down by d places.
  const bool swapped = a.Exponent < b.Exponent;
  const std::int32_t e = swapped ? b.Exponent : a.Exponent, f = swapped ? a.Exponent : b.Exponent;
  const std::uint64_t sx = swapped ? b.Significand : a.Significand, sy = swapped ? a.Significand : b.Significand;
  const bool xNegative = swapped ? bNegative : a.Negative;
  if (f < 1) [[unlikely]] {  // y, or both, not a normal number
    // Beside a normal x, a y whose exponent field is 0 (a zero or subnormal) lies 66 places below if e does.
    if (e >= 67 && f == -OutsideNormal) return {sx, e, xNegative};
    return Unpack(AddAny(Pack(a), Pack(b), subtract));
  }
  const int d = e - f;
  if (d >= 64) [[unlikely]] {
    if (d >= 66) return {sx, e, xNegative};
    return Unpack(AddAny(Pack(a), Pack(b), subtract));
  }
  const std::uint64_t high = sy >> d;
  const std::uint64_t low = (sy << (63 - d)) << 1;  // the bits shifted out, as a fraction of high's last place
  std::uint64_t kept, rest;  // the result's significand, and what lies below it as a fraction of its last place
  std::int32_t exponent;
  bool negative;
  if (a.Negative == bNegative) {
    const std::uint64_t sum = sx + high;
    const bool carry = sum < sx;  // then one place down: the bit that drops out leads the rest, whose own
                                  // last bit stays as a sticky bit
    kept = carry ? IntegerBit | (sum >> 1) : sum;
    rest = carry ? (sum << 63) | (low >> 1) | (low & 1) : low;
    exponent = e + (carry ? 1 : 0);
    negative = xNegative;
  } else {
    // The exact difference sx - (high + low) in two words. Only when d is 0 can y be the larger; then low is 0.
    const bool yLarger = sx < high;
    const std::uint64_t top = (yLarger ? high - sx : sx - high) - (low != 0 ? 1 : 0);
    const std::uint64_t bottom = 0 - low;
    if (top == 0) [[unlikely]] {
      if (d == 0) return UnpackedZero();  // equal magnitudes of opposite signs give +0
      return Unpack(AddAny(Pack(a), Pack(b), subtract));
    }
    // At most one place up unless d is 0 or 1, and then the difference is exact in one word.
    const int shift = std::countl_zero(top);
    kept = (top << shift) | ((bottom >> 1) >> (63 - shift));
    rest = bottom << shift;
    exponent = e - shift;
    negative = xNegative != yLarger;
    if (exponent <= 0) [[unlikely]]
      return Unpack(AddAny(Pack(a), Pack(b), subtract));
  }
  // To nearest, ties to even: up when the rest is above half, or exactly half and the last place odd, that
  // is when the rest plus just under a half (a half exactly if odd) carries out of the word.
  const std::uint64_t half = (IntegerBit - 1) + (kept & 1);
  kept += rest + half < rest ? 1 : 0;
  if (kept == 0) [[unlikely]] {  // rounded up out of the significand
    kept = IntegerBit;
    ++exponent;
  }
  if (exponent >= ExponentMask) [[unlikely]]
    return UnpackedInfinity(negative);
  return {kept, exponent, negative};
}

// a / b; by a power of two, as in halving an overlap, only the exponent changes while the quotient stays normal.
VEXLORA_SOFT_INLINE constexpr TUnpacked Divide(TUnpacked a, TUnpacked b) {
  const std::int32_t e = a.Exponent - b.Exponent + Bias;
  if (b.Significand == IntegerBit && b.Exponent >= 1 && a.Exponent >= 1 && static_cast<unsigned>(e - 1) < 0x7FFEu)
    return {a.Significand, e, a.Negative != b.Negative};
  return Unpack(DivideAny(Pack(a), Pack(b)));
}

// The values whose order their exponent and significand give directly: normal numbers, zeros and subnormals
// (not pseudo-denormals, which equal a normal, nor unnormals, infinities and NaNs).
constexpr bool IsPlainlyOrdered(TUnpacked x) {
  return x.Exponent > 0 || (x.Exponent == -OutsideNormal && (x.Significand & IntegerBit) == 0);
}

constexpr bool BothPlainlyOrdered(TUnpacked a, TUnpacked b) {
  const bool aOrdered = IsPlainlyOrdered(a), bOrdered = IsPlainlyOrdered(b);
  return aOrdered & bOrdered;
}

// The magnitude of such a value as one integer that orders like it.
constexpr u128 OrderedMagnitude(TUnpacked x) {
  return (u128(static_cast<std::uint32_t>(x.Exponent + OutsideNormal)) << 64) | x.Significand;
}

VEXLORA_SOFT_INLINE constexpr bool Less(TUnpacked a, TUnpacked b) {
  if (!BothPlainlyOrdered(a, b)) [[unlikely]]
    return CompareAny(Pack(a), Pack(b)) == TOrder::Less;
  const u128 ma = OrderedMagnitude(a), mb = OrderedMagnitude(b);
  if (a.Negative != b.Negative) return a.Negative && (a.Significand | b.Significand) != 0;  // -0 equals +0
  return a.Negative ? mb < ma : ma < mb;
}

VEXLORA_SOFT_INLINE constexpr bool LessOrEqual(TUnpacked a, TUnpacked b) {
  if (!BothPlainlyOrdered(a, b)) [[unlikely]] {
    const TOrder o = CompareAny(Pack(a), Pack(b));
    return o == TOrder::Less || o == TOrder::Equal;
  }
  const u128 ma = OrderedMagnitude(a), mb = OrderedMagnitude(b);
  if (a.Negative != b.Negative) return a.Negative || (a.Significand | b.Significand) == 0;
  return a.Negative ? mb <= ma : ma <= mb;
}

VEXLORA_SOFT_INLINE constexpr bool Equal(TUnpacked a, TUnpacked b) {
  if (!BothPlainlyOrdered(a, b)) [[unlikely]]
    return CompareAny(Pack(a), Pack(b)) == TOrder::Equal;
  return a.Exponent == b.Exponent && a.Significand == b.Significand &&
         (a.Negative == b.Negative || a.Significand == 0);
}

}  // namespace soft_extended
