// Extended values for tests in the motion's real type: decimal texts no double spells exactly, rounded once
// as a long double literal would be, and the ends of the range.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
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
