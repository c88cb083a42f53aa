// An 80-bit extended real computed with integers: bit for bit the x87 extended type, rounded to nearest even.
#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>

#include "extended/soft_extended_convert.h"
#include "extended/soft_extended_fixed.h"
#include "extended/soft_extended_unpacked.h"

namespace soft_extended {

// Either form of a value from either form, exactly.
template <class Form>
constexpr Form As(TBits x) {
  if constexpr (std::is_same_v<Form, TBits>) return x;
  else return Unpack(x);
}
template <class Form>
constexpr Form As(TUnpacked x) {
  if constexpr (std::is_same_v<Form, TBits>) return Pack(x);
  else return x;
}

}  // namespace soft_extended

// Every result is the exact result rounded once to 64 bits, to nearest with ties to even, with subnormals,
// signed zeros, infinities and NaNs as the x87 makes them. The value is held in one of two forms, which
// convert into each other exactly: SoftExtended stores it as the x87 keeps it in memory (a 64-bit significand
// with an explicit integer bit, bit 63, then the sign, bit 15, and the biased exponent, bias 16383), and
// SoftExtendedUnpacked keeps significand, exponent and sign apart, for a computation that takes many steps
// on the same values (soft_extended_unpacked.h). Both compute with the unpacked form.
template <class Form>
struct SoftExtendedIn : Form {
  SoftExtendedIn() = default;
  // As a working form (motion/step_motion_of.h) the unpacked form takes every value, integers among them.
  static constexpr bool TakesInteger(std::int32_t) { return true; }
  // Every integer of up to 64 bits is exact.
  template <std::integral I>
  constexpr SoftExtendedIn(I v) : Form(soft_extended::As<Form>(soft_extended::FromInteger(v))) {}
  // Every double is exact.
  constexpr SoftExtendedIn(double v) : Form(soft_extended::As<Form>(soft_extended::FromDouble(v))) {}
  // A long double would silently pass through double; spell the value as an exact double or read it as text.
  SoftExtendedIn(long double) = delete;
  // Either form (the other form of this type among them).
  constexpr SoftExtendedIn(soft_extended::TBits b) : Form(soft_extended::As<Form>(b)) {}
  constexpr SoftExtendedIn(soft_extended::TUnpacked u) : Form(soft_extended::As<Form>(u)) {}

  constexpr soft_extended::TBits Bits() const { return soft_extended::As<soft_extended::TBits>(Held()); }
  constexpr soft_extended::TUnpacked Unpacked() const { return soft_extended::As<soft_extended::TUnpacked>(Held()); }

  // Truncates toward zero; NaN, infinities and values out of range give the x87's integer indefinite.
  template <std::integral I>
  constexpr explicit operator I() const {
    return soft_extended::ToInteger<I>(Bits());
  }
  // Rounded to nearest; for showing values, not for the motion.
  explicit operator double() const { return soft_extended::ToDouble(Bits()); }

  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedIn operator+(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Add(a.Unpacked(), b.Unpacked(), false);
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedIn operator-(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Add(a.Unpacked(), b.Unpacked(), true);
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedIn operator*(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Multiply(a.Bits(), b.Bits());
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedIn operator/(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Divide(a.Unpacked(), b.Unpacked());
  }
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedIn operator-(SoftExtendedIn a) {
    soft_extended::TUnpacked u = a.Unpacked();
    u.Negative = !u.Negative;  // NaNs included, as the x87's FCHS does
    return u;
  }
  VEXLORA_SOFT_INLINE SoftExtendedIn& operator+=(SoftExtendedIn b) { return *this = *this + b; }
  VEXLORA_SOFT_INLINE SoftExtendedIn& operator-=(SoftExtendedIn b) { return *this = *this - b; }
  VEXLORA_SOFT_INLINE SoftExtendedIn& operator*=(SoftExtendedIn b) { return *this = *this * b; }
  VEXLORA_SOFT_INLINE SoftExtendedIn& operator/=(SoftExtendedIn b) { return *this = *this / b; }

  VEXLORA_SOFT_INLINE friend constexpr bool operator==(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Equal(a.Unpacked(), b.Unpacked());
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator<(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Less(a.Unpacked(), b.Unpacked());
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator>(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::Less(b.Unpacked(), a.Unpacked());
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator<=(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::LessOrEqual(a.Unpacked(), b.Unpacked());
  }
  VEXLORA_SOFT_INLINE friend constexpr bool operator>=(SoftExtendedIn a, SoftExtendedIn b) {
    return soft_extended::LessOrEqual(b.Unpacked(), a.Unpacked());
  }

  // The absolute value: the sign cleared, NaNs included, as the x87's FABS does.
  VEXLORA_SOFT_INLINE friend constexpr SoftExtendedIn Fabs(SoftExtendedIn x) {
    soft_extended::TUnpacked u = x.Unpacked();
    u.Negative = false;
    return u;
  }
  // True for NaNs and for the encodings the x87 refuses as operands; those compare unordered.
  friend constexpr bool IsNaN(SoftExtendedIn x) { return soft_extended::IsUnordered(x.Bits()); }

 private:
  constexpr const Form& Held() const { return *this; }
};

using SoftExtended = SoftExtendedIn<soft_extended::TBits>;
using SoftExtendedUnpacked = SoftExtendedIn<soft_extended::TUnpacked>;

// Moving values into a working form and back. TryHold is false when the form cannot take the value, Lost
// tells a value that a computation could not hold in the form, and GiveBack returns any other. The
// unpacked form takes and keeps every value; the fixed one those of its range.
constexpr bool TryHold(SoftExtended x, SoftExtendedUnpacked* held) {
  *held = x;
  return true;
}
constexpr bool Lost(SoftExtendedUnpacked) { return false; }
template <class R>
constexpr R GiveBack(SoftExtendedUnpacked held) {
  return held;
}

constexpr bool TryHold(SoftExtended x, SoftExtendedFixed* held) { return soft_extended::TryFix(x.Bits(), &held->Value); }
constexpr bool Lost(SoftExtendedFixed held) { return soft_extended::IsFixedLost(held.Value); }
template <class R>
constexpr R GiveBack(SoftExtendedFixed held) {
  return soft_extended::Unfix(held.Value);
}
