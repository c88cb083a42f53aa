// The extended format's fields, its classes of values, the NaN rules and the one rounding of every result.
#pragma once

#include <bit>
#include <cstdint>

// The motion's few operations are worth inlining into it whole: its constant operands then fold away. The
// general ways that their rare operands take stay out of line, so that the motion's code stays small.
#if defined(__GNUC__)
#define VEXLORA_SOFT_INLINE [[gnu::always_inline]] inline
#define VEXLORA_SOFT_OUT_OF_LINE [[gnu::noinline, gnu::cold]]
#else
#define VEXLORA_SOFT_INLINE inline
#define VEXLORA_SOFT_OUT_OF_LINE
#endif

namespace soft_extended {

using u128 = unsigned __int128;

constexpr int Bias = 16383;
constexpr std::uint16_t ExponentMask = 0x7FFF;
constexpr std::uint16_t SignBit = 0x8000;
constexpr std::uint64_t IntegerBit = 1ULL << 63;
constexpr std::uint64_t QuietBit = 1ULL << 62;

// The ten bytes of an extended value, in the x87's memory order.
struct TBits {
  std::uint64_t Significand;
  std::uint16_t SignExponent;
};

constexpr int ExponentOf(TBits x) { return x.SignExponent & ExponentMask; }
constexpr bool IsNegative(TBits x) { return (x.SignExponent & SignBit) != 0; }
constexpr std::uint16_t SignOf(bool negative) { return negative ? SignBit : 0; }

// Zeros, subnormals (exponent 0, either integer bit: pseudo-denormals count by their value) and normal
// numbers: what the arithmetic computes with directly.
constexpr bool IsFinite(TBits x) {
  const int e = ExponentOf(x);
  return e == 0 || (e != ExponentMask && (x.Significand & IntegerBit) != 0);
}
constexpr bool IsInfinity(TBits x) { return ExponentOf(x) == ExponentMask && x.Significand == IntegerBit; }
constexpr bool IsNaNBits(TBits x) {
  return ExponentOf(x) == ExponentMask && (x.Significand & IntegerBit) != 0 && x.Significand != IntegerBit;
}
// NaNs and the encodings the x87 does not accept (unnormals, pseudo-infinities, pseudo-NaNs).
constexpr bool IsUnordered(TBits x) { return !IsFinite(x) && !IsInfinity(x); }

// The exponent a finite value is scaled by: a subnormal's is that of the least normal.
constexpr int EffectiveExponent(TBits x) { return ExponentOf(x) == 0 ? 1 : ExponentOf(x); }

constexpr TBits Zero(bool negative) { return {0, SignOf(negative)}; }
constexpr TBits Infinity(bool negative) { return {IntegerBit, static_cast<std::uint16_t>(SignOf(negative) | ExponentMask)}; }
// What an invalid operation gives: the x87's real indefinite, a negative quiet NaN.
constexpr TBits DefaultNaN() { return {IntegerBit | QuietBit, SignBit | ExponentMask}; }

// An operation on at least one NaN or refused encoding, as the x87 decides it: a refused encoding is invalid;
// of two NaNs a quiet one wins over a signalling one, then the larger significand, then the positive one,
// whichever operand came first; the winner is made quiet.
constexpr TBits PropagateNaN(TBits a, TBits b) {
  const bool aNaN = IsNaNBits(a), bNaN = IsNaNBits(b);
  if ((!aNaN && !IsFinite(a) && !IsInfinity(a)) || (!bNaN && !IsFinite(b) && !IsInfinity(b))) return DefaultNaN();
  TBits winner = a;
  if (aNaN && bNaN) {
    const bool aQuiet = (a.Significand & QuietBit) != 0, bQuiet = (b.Significand & QuietBit) != 0;
    if (aQuiet != bQuiet) winner = aQuiet ? a : b;
    else if (a.Significand != b.Significand) winner = b.Significand > a.Significand ? b : a;
    else winner = IsNegative(a) ? b : a;
  } else if (bNaN) {
    winner = b;
  }
  winner.Significand |= QuietBit;
  return winner;
}

// Rounds sig * 2^(exponent - Bias - 127) (sig != 0) to the extended format: once, to nearest with ties to
// even, to 64 bits or fewer where the result is subnormal; beyond the largest finite value it is infinite.
VEXLORA_SOFT_INLINE constexpr TBits RoundPack(bool negative, int exponent, u128 sig) {
  const auto high = static_cast<std::uint64_t>(sig >> 64);
  const int shift = high != 0 ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<std::uint64_t>(sig));
  sig <<= shift;
  exponent -= shift;
  if (exponent <= 0) {  // subnormal: fewer significand bits, still one rounding
    const int down = 1 - exponent;
    sig = down >= 128 ? u128{1} : (sig >> down) | u128{(sig << (128 - down)) != 0};
    exponent = 0;
  }
  auto kept = static_cast<std::uint64_t>(sig >> 64);
  const auto rest = static_cast<std::uint64_t>(sig);
  if (rest > IntegerBit || (rest == IntegerBit && (kept & 1) != 0)) {
    ++kept;
    if (kept == 0) {  // carry out of the significand
      kept = IntegerBit;
      ++exponent;
    } else if (exponent == 0 && kept == IntegerBit) {  // a subnormal rounded up to the least normal
      exponent = 1;
    }
  }
  if (exponent >= ExponentMask) return Infinity(negative);
  return {kept, static_cast<std::uint16_t>(SignOf(negative) | exponent)};
}

}  // namespace soft_extended
