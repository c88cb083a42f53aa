// Addition, subtraction, multiplication and division of extended values: exact result, one rounding.
#pragma once

#include <utility>

#include "extended/soft_extended_core.h"

namespace soft_extended {

// Infinities and NaNs in a sum; finite operands never get here.
constexpr TBits AddSpecial(TBits a, TBits b, bool bNegative) {
  if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
  if (IsInfinity(a) && IsInfinity(b)) return IsNegative(a) == bNegative ? a : DefaultNaN();
  return IsInfinity(a) ? a : Infinity(bNegative);
}

// a + b, or a - b when subtract, for any operands (the motion's usual ones take the way of
// soft_extended_unpacked.h). The larger magnitude goes first; both are placed 62 bits
// up in 128 so that the sum cannot carry out, and what the smaller loses in alignment is kept as a sticky bit
// at the bottom.
VEXLORA_SOFT_OUT_OF_LINE constexpr TBits AddAny(TBits a, TBits b, bool subtract) {
  bool bNegative = IsNegative(b) != subtract;
  if (!IsFinite(a) || !IsFinite(b)) [[unlikely]]
    return AddSpecial(a, b, bNegative);
  bool aNegative = IsNegative(a);
  int ea = EffectiveExponent(a), eb = EffectiveExponent(b);
  std::uint64_t sa = a.Significand, sb = b.Significand;
  if (ea < eb || (ea == eb && sa < sb)) {
    std::swap(ea, eb);
    std::swap(sa, sb);
    std::swap(aNegative, bNegative);
  }
  const u128 x = u128{sa} << 62;
  u128 y = u128{sb} << 62;
  const int d = ea - eb;
  if (d != 0) y = d >= 127 ? u128{y != 0} : (y >> d) | u128{(y << (128 - d)) != 0};
  const u128 sum = aNegative == bNegative ? x + y : x - y;
  if (sum == 0) return Zero(aNegative && bNegative);  // an exact zero is +0 unless both were -0
  return RoundPack(aNegative, ea + 2, sum);
}

VEXLORA_SOFT_INLINE constexpr TBits Multiply(TBits a, TBits b) {
  const bool negative = IsNegative(a) != IsNegative(b);
  if (!IsFinite(a) || !IsFinite(b)) [[unlikely]] {
    if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
    const TBits other = IsInfinity(a) ? b : a;  // infinity times zero is invalid
    if (IsFinite(other) && other.Significand == 0) return DefaultNaN();
    return Infinity(negative);
  }
  if (a.Significand == 0 || b.Significand == 0) return Zero(negative);
  return RoundPack(negative, EffectiveExponent(a) + EffectiveExponent(b) - Bias + 1,
                   u128{a.Significand} * b.Significand);
}

// a / b for any operands.
VEXLORA_SOFT_OUT_OF_LINE constexpr TBits DivideAny(TBits a, TBits b) {
  const bool negative = IsNegative(a) != IsNegative(b);
  if (!IsFinite(a) || !IsFinite(b)) [[unlikely]] {
    if (IsUnordered(a) || IsUnordered(b)) return PropagateNaN(a, b);
    if (IsInfinity(a) && IsInfinity(b)) return DefaultNaN();
    return IsInfinity(a) ? Infinity(negative) : Zero(negative);
  }
  if (b.Significand == 0) return a.Significand == 0 ? DefaultNaN() : Infinity(negative);
  if (a.Significand == 0) return Zero(negative);
  // Both significands normalised to bit 63 (subnormals moved up, their exponents down accordingly).
  int ea = EffectiveExponent(a), eb = EffectiveExponent(b);
  std::uint64_t sa = a.Significand, sb = b.Significand;
  const int za = std::countl_zero(sa), zb = std::countl_zero(sb);
  sa <<= za;
  sb <<= zb;
  ea -= za;
  eb -= zb;
  if (sb == IntegerBit) {  // a power of two, as in halving an overlap: no division needed
    return RoundPack(negative, ea - eb + Bias, u128{sa} << 64);
  }
  // 128 quotient bits in two long divisions of 64 bits each; the last remainder becomes the sticky bit.
  const bool smaller = sa < sb;  // then the first quotient word needs one more bit of the dividend
  const u128 first = (u128{sa} << (smaller ? 64 : 63));
  const auto q1 = static_cast<std::uint64_t>(first / sb);
  const auto r1 = static_cast<std::uint64_t>(first % sb);
  const u128 second = u128{r1} << 64;
  const auto q2 = static_cast<std::uint64_t>(second / sb);
  const bool sticky = second % sb != 0;
  const u128 quotient = (u128{q1} << 64) | q2 | u128{sticky};
  // q1 has its top bit at 63: the quotient is sa / sb scaled by 2^127 (or 2^126 when sa >= sb).
  return RoundPack(negative, ea - eb + Bias - (smaller ? 1 : 0), quotient);
}

}  // namespace soft_extended
