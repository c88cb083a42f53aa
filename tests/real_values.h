// Extended values for tests in the motion's real type: decimal texts no double spells exactly, rounded once
// as a long double literal would be, and the ends of the range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

#include "extended/decimal_to_extended.h"
#include "extended/real.h"

// "digits[.digits][e[-]digits]" rounded to nearest.
inline Real RealText(const char* text) {
  std::string digits;
  std::int64_t power = 0;
  bool fraction = false;
  const char* p = text;
  for (; *p != '\0' && *p != 'e'; ++p) {
    if (*p == '.') {
      fraction = true;
    } else {
      digits += *p;
      if (fraction) --power;
    }
  }
  if (*p == 'e') power += std::strtoll(p + 1, nullptr, 10);
  return RealFromBits<Real>(DecimalToExtended(false, digits.data(), digits.size(), power));
}

inline Real RealInfinity() { return RealFromBits<Real>({soft_extended::IntegerBit, 0x7FFF}); }
inline Real RealQuietNaN() { return RealFromBits<Real>({soft_extended::IntegerBit | soft_extended::QuietBit, 0x7FFF}); }
inline Real RealSignalingNaN() { return RealFromBits<Real>({soft_extended::IntegerBit | 1, 0x7FFF}); }
inline Real RealMax() { return RealFromBits<Real>({~std::uint64_t{0}, 0x7FFE}); }
inline Real RealDenormMin() { return RealFromBits<Real>({1, 0}); }

// Test messages show a software value by its nearest double and its bits.
inline std::ostream& operator<<(std::ostream& out, const SoftExtended& x) {
  char bits[32];
  std::snprintf(bits, sizeof bits, " [%04x:%016llx]", x.SignExponent, static_cast<unsigned long long>(x.Significand));
  return out << static_cast<double>(x) << bits;
}

inline bool RealIsInfinite(Real x) { return Fabs(x) == RealInfinity(); }
inline bool RealIsFinite(Real x) { return !IsNaN(x) && !RealIsInfinite(x); }
inline bool RealSignBit(Real x) { return soft_extended::IsNegative(BitsOfReal(x)); }

// A value's ten bytes as text, {significand, sign and exponent}: what tests compare when every bit counts.
inline std::string ShowBits(soft_extended::TBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "{0x%016llx, 0x%04x}", static_cast<unsigned long long>(b.Significand),
                b.SignExponent);
  return text;
}
inline std::string ShowBits(Real x) { return ShowBits(BitsOfReal(x)); }

// The bits of a long double in the x87's layout where long double is that type (x86), so that a test can hold
// the C library's long double results (strtold) against the motion's type in either build; empty where it is
// another type (64-bit ARM's quadruple precision, which would round a decimal twice on its way to 64 bits).
template <class L>
std::optional<soft_extended::TBits> X87BitsOf(L x) {
  if constexpr (std::numeric_limits<L>::digits == 64) {
    return BitsOfReal<L>(x);
  } else {
    return std::nullopt;
  }
}
