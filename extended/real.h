// The motion's real type, chosen here and nowhere else: the x87's 80-bit long double where the compiler
// has it, the software extended type everywhere else (or everywhere, with VEXLORA_SOFT_EXTENDED).
#pragma once

#include <cmath>
#include <cstring>
#include <limits>
#include <type_traits>

#include "extended/soft_extended.h"

#if defined(VEXLORA_SOFT_EXTENDED) || !(defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64)
using Real = SoftExtended;
#else
using Real = long double;
#endif

// The forms in which a computation of many operations on the same values holds them: First, tried first, and
// Always, which takes every value. For long double both are the type itself; the software type tries 128-bit
// integers of one fixed scale, which hold the motion's usual values, and falls back on its unpacked form, which
// spares the packing and unpacking of sign and exponent around every operation.
template <class R>
struct TWorkingForms {
  using First = R;
  using Always = R;
};
template <>
struct TWorkingForms<SoftExtended> {
  using First = SoftExtendedFixed;
  using Always = SoftExtendedUnpacked;
};

// The operations that the motion calls by name, for the hardware type as for the software one.
inline long double Fabs(long double x) { return std::fabs(x); }
inline bool IsNaN(long double x) { return std::isnan(x); }

// A value given by its ten bytes in the x87's layout, in either type.
template <class R>
R RealFromBits(soft_extended::TBits bits) {
  if constexpr (std::is_same_v<R, SoftExtended>) {
    return SoftExtended(bits);
  } else {
    static_assert(std::numeric_limits<R>::digits == 64, "only the x87 extended type shares the layout");
    R value = 0;
    std::memcpy(&value, &bits.Significand, 8);
    std::memcpy(reinterpret_cast<char*>(&value) + 8, &bits.SignExponent, 2);
    return value;
  }
}

// The ten bytes of a value in either type.
template <class R>
soft_extended::TBits BitsOfReal(R x) {
  if constexpr (std::is_same_v<R, SoftExtended>) {
    return x.Bits();
  } else {
    static_assert(std::numeric_limits<R>::digits == 64, "only the x87 extended type shares the layout");
    soft_extended::TBits bits{};
    std::memcpy(&bits.Significand, &x, 8);
    std::memcpy(&bits.SignExponent, reinterpret_cast<const char*>(&x) + 8, 2);
    return bits;
  }
}
