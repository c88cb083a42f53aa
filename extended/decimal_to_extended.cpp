// Exact decimal to extended: the decimal value as a ratio of two big integers times a power of two, 67
// quotient bits by long division, the remainder as the sticky bit, then the one rounding every result takes.
#include "extended/decimal_to_extended.h"

#include <algorithm>

#include "extended/big_unsigned.h"

namespace {

// Every rounding boundary of the format (each value and each midpoint between neighbours) is a multiple of
// 2^-16446, so its decimal digits end at the place 10^-16446: digits further down only tell whether the
// value lies above the digits kept, and one nonzero digit in their stead tells the same.
constexpr std::int64_t LowestPlaceKept = -16447;

}  // namespace

soft_extended::TBits DecimalToExtended(bool negative, const char* digits, std::size_t count, std::int64_t exponent) {
  while (count > 0 && *digits == '0') {
    ++digits;
    --count;
  }
  if (count == 0) return soft_extended::Zero(negative);
  // The value lies in [10^(top - 1), 10^top). The largest finite value is about 1.19e4932 and half the least
  // subnormal about 1.82e-4951.
  constexpr std::int64_t Far = 1'000'000'000'000;
  if (exponent > Far) return soft_extended::Infinity(negative);
  if (exponent < -Far) return soft_extended::Zero(negative);
  const std::int64_t length = static_cast<std::uint64_t>(count) > static_cast<std::uint64_t>(Far)
                                  ? Far
                                  : static_cast<std::int64_t>(count);
  const std::int64_t top = length + exponent;
  if (top > 4933) return soft_extended::Infinity(negative);
  if (top < -4951) return soft_extended::Zero(negative);

  std::size_t kept = count;
  bool below = false;  // a nonzero digit below the places kept
  if (static_cast<std::int64_t>(count) > top - LowestPlaceKept) {
    kept = static_cast<std::size_t>(top - LowestPlaceKept);
    below = std::any_of(digits + kept, digits + count, [](char c) { return c != '0'; });
  }
  TBigUnsigned numerator, denominator;
  BigSetSmall(numerator, 0);
  for (std::size_t i = 0; i < kept;) {
    const std::size_t end = std::min(kept, i + 19);
    std::uint64_t chunk = 0, scale = 1;
    for (; i < end; ++i) {
      chunk = chunk * 10 + static_cast<std::uint64_t>(digits[i] - '0');
      scale *= 10;
    }
    BigMultiplyAdd(numerator, scale, chunk);
  }
  std::int64_t power = top - static_cast<std::int64_t>(kept);  // value = numerator * 10^power
  if (below) {
    BigMultiplyAdd(numerator, 10, 1);
    --power;
  }
  // 10^power = 5^power * 2^power: the power of two only moves the binary exponent.
  BigSetSmall(denominator, 1);
  if (power >= 0) BigMultiplyPow5(numerator, power);
  else BigMultiplyPow5(denominator, -power);

  // Scaled by 2^shift, the quotient has 66 or 67 bits: 64 kept, a rounding bit and one more for the sticky.
  std::int64_t shift = static_cast<std::int64_t>(BigBitLength(denominator)) + 66 -
                       static_cast<std::int64_t>(BigBitLength(numerator));
  // Both are then moved up alike until the denominator's top word is full, as the long division needs.
  const std::int64_t denominatorBits = static_cast<std::int64_t>(BigBitLength(denominator)) + std::max<std::int64_t>(-shift, 0);
  const std::int64_t fill = (64 - denominatorBits % 64) % 64;
  BigShiftLeft(numerator, static_cast<std::size_t>(std::max<std::int64_t>(shift, 0) + fill));
  BigShiftLeft(denominator, static_cast<std::size_t>(std::max<std::int64_t>(-shift, 0) + fill));
  const soft_extended::u128 quotient = BigDivide(numerator, denominator);
  const soft_extended::u128 sticky = numerator.Size != 0 ? 1 : 0;
  shift -= power;  // the value is (quotient + remainder) * 2^-shift
  return soft_extended::RoundPack(negative, static_cast<int>(soft_extended::Bias + 127 - shift), quotient | sticky);
}
