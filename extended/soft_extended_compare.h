// Ordering of extended values: by value, zeros of either sign equal, NaNs and refused encodings unordered.
#pragma once

#include "extended/soft_extended_core.h"

namespace soft_extended {

enum class TOrder { Less, Equal, Greater, Unordered };

// The magnitude as one integer that orders like the value: subnormals (pseudo-denormals too) sit below the
// least normal with the same exponent field, so a pseudo-denormal equals the normal of the same value.
constexpr u128 MagnitudeKey(TBits x) { return (u128(EffectiveExponent(x)) << 64) | x.Significand; }

// Any two operands (the motion's usual ones take the way of soft_extended_unpacked.h).
VEXLORA_SOFT_OUT_OF_LINE constexpr TOrder CompareAny(TBits a, TBits b) {
  if (IsUnordered(a) || IsUnordered(b)) return TOrder::Unordered;
  const bool aZero = ExponentOf(a) == 0 && a.Significand == 0, bZero = ExponentOf(b) == 0 && b.Significand == 0;
  if (aZero && bZero) return TOrder::Equal;
  const bool aNegative = IsNegative(a) && !aZero, bNegative = IsNegative(b) && !bZero;
  if (aNegative != bNegative) return aNegative ? TOrder::Less : TOrder::Greater;
  const u128 ka = MagnitudeKey(a), kb = MagnitudeKey(b);
  if (ka == kb) return TOrder::Equal;
  return (ka < kb) != aNegative ? TOrder::Less : TOrder::Greater;
}

}  // namespace soft_extended
