// The exact decimal conversion: exact midpoints between neighbouring extended values (and texts just off
// them) over the whole range, the ends of the range, and random texts against glibc's strtold on x86.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "extended/big_unsigned.h"
#include "extended/decimal_to_extended.h"
#include "extended/real.h"

namespace {

using soft_extended::TBits;

// TextRounds serves only where glibc's strtold reads the x87 type (clang warns of it elsewhere).
#ifdef VEXLORA_SHORT_TESTS
constexpr int MidpointRounds = 60;
[[maybe_unused]] constexpr int TextRounds = 20'000;
#else
constexpr int MidpointRounds = 600;
[[maybe_unused]] constexpr int TextRounds = 60'000;
#endif

std::string Show(TBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.SignExponent, static_cast<unsigned long long>(b.Significand));
  return text;
}

bool Same(TBits a, TBits b) { return a.Significand == b.Significand && a.SignExponent == b.SignExponent; }

TBits Convert(const std::string& digits, std::int64_t exponent) {
  return DecimalToExtended(false, digits.data(), digits.size(), exponent);
}

// Decimal digits of n (destroyed), by repeated division by 10^19.
std::string DecimalDigits(TBigUnsigned& n) {
  constexpr std::uint64_t Chunk = 10'000'000'000'000'000'000ULL;
  std::string reversed;
  while (n.Size != 0) {
    unsigned __int128 remainder = 0;
    for (std::size_t i = n.Size; i-- > 0;) {
      const unsigned __int128 current = (remainder << 64) | n.Words[i];
      n.Words[i] = static_cast<std::uint64_t>(current / Chunk);
      remainder = current % Chunk;
    }
    while (n.Size > 0 && n.Words[n.Size - 1] == 0) --n.Size;
    auto r = static_cast<std::uint64_t>(remainder);
    for (int i = 0; i < 19; ++i, r /= 10) reversed += static_cast<char>('0' + r % 10);
  }
  std::string digits(reversed.rbegin(), reversed.rend());
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The positive value after x.
TBits NextUp(TBits x) {
  if (x.Significand == ~0ULL) return {soft_extended::IntegerBit, static_cast<std::uint16_t>(x.SignExponent + 1)};
  TBits next{x.Significand + 1, x.SignExponent};
  if (next.SignExponent == 0 && next.Significand == soft_extended::IntegerBit) next.SignExponent = 1;
  return next;
}

// The exact decimal of x + ulp/2 as digits * 10^exponent: (2 * significand + 1) * 2^(e - 1).
std::string MidpointDigits(TBits x, std::int64_t* exponent) {
  const int e = soft_extended::EffectiveExponent(x) - soft_extended::Bias - 63 - 1;
  TBigUnsigned n;
  BigSetSmall(n, x.Significand);
  BigMultiplyAdd(n, 2, 1);
  if (e >= 0) {
    BigShiftLeft(n, static_cast<std::size_t>(e));
    *exponent = 0;
  } else {
    BigMultiplyPow5(n, -e);  // 2^e = 5^-e * 10^e
    *exponent = e;
  }
  return DecimalDigits(n);
}

}  // namespace

TEST(DecimalToExtended, MidpointsRoundToEvenAndTextsOffThemToTheNearer) {
  std::mt19937_64 engine(4951);
  for (int round = 0; round < MidpointRounds; ++round) {
    const int kind = round % 4;
    int exponent = static_cast<int>(engine() % 0x7FFE);  // 0..0x7FFD: the next value stays finite
    if (kind == 1) exponent = static_cast<int>(engine() % 3);  // subnormals and the least normals
    if (kind == 2) exponent = 16383 + static_cast<int>(engine() % 128) - 64;
    std::uint64_t significand = engine() | (exponent == 0 ? 0 : soft_extended::IntegerBit);
    if (exponent == 0) significand &= soft_extended::IntegerBit - 1;
    if (kind == 3) significand = (engine() % 2) ? ~0ULL : soft_extended::IntegerBit;  // carries
    const TBits x{significand, static_cast<std::uint16_t>(exponent)};
    const TBits next = NextUp(x);
    std::int64_t power = 0;
    const std::string digits = MidpointDigits(x, &power);
    const TBits even = (x.Significand & 1) == 0 ? x : next;
    ASSERT_PRED2(Same, even, Convert(digits, power)) << "midpoint above " << Show(x);
    ASSERT_PRED2(Same, next, Convert(digits + "0000000000001", power - 13)) << "just above the midpoint of " << Show(x);
    std::string below = digits;  // one unit less in the last digit: the midpoint is never 0
    std::size_t last = below.size() - 1;
    for (; below[last] == '0'; --last) below[last] = '9';
    --below[last];
    ASSERT_PRED2(Same, x, Convert(below + "99999999999", power - 11)) << "just below the midpoint of " << Show(x);
  }
}

TEST(DecimalToExtended, EndsOfTheRange) {
  constexpr std::uint64_t I = soft_extended::IntegerBit;
  struct TCase {
    const char* Digits;
    std::int64_t Exponent;
    TBits Expected;
  };
  const TCase cases[] = {
      {"0", 0, {0, 0}},
      {"000", 99999999, {0, 0}},
      {"5", -1, {I, 16382}},
      {"118973149535723176502", 4912, {~0ULL, 0x7FFE}},       // the largest finite value
      {"118973149535723176509", 4912, {I, 0x7FFF}},           // beyond it: infinite
      {"1", 4933, {I, 0x7FFF}},                               //
      {"36451995318824746025", -4970, {1, 0}},                 // the least subnormal
      {"18225997659412373012", -4970, {0, 0}},                 // just below half of it: zero
      {"18225997659412373013", -4970, {1, 0}},                 // just above half of it
      {"1", -4952, {0, 0}},                                    //
      {"1", -1000000000000000, {0, 0}},                        // far beyond: no work
      {"1", 1000000000000000, {I, 0x7FFF}},                    //
      {"18446744073709551617", 0, {I, 16383 + 64}},           // 2^64 + 1, a tie: to even
      {"18446744073709551619", 0, {I | 2, 16383 + 64}},       // 2^64 + 3, a tie: to even
  };
  for (const TCase& c : cases) {
    EXPECT_PRED2(Same, c.Expected, Convert(c.Digits, c.Exponent)) << c.Digits << "e" << c.Exponent;
  }
  // A zero keeps the sign it was given.
  EXPECT_PRED2(Same, (TBits{0, 0x8000}), DecimalToExtended(true, "0", 1, 0));
  EXPECT_PRED2(Same, (TBits{I, 0x8000 | 16382}), DecimalToExtended(true, "5", 1, -1));
}

// A very long text: digits far below the last place that can matter still decide a tie.
TEST(DecimalToExtended, DigitsFarDownDecideATie) {
  std::string tie = "18446744073709551617" + std::string(30000, '0');
  EXPECT_PRED2(Same, (TBits{soft_extended::IntegerBit, 16383 + 64}), Convert(tie, -30000));
  tie += "1";
  EXPECT_PRED2(Same, (TBits{soft_extended::IntegerBit | 1, 16383 + 64}), Convert(tie, -30001));
}

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64

// glibc's strtold rounds exactly on x86: random texts of every length and exponent read the same.
TEST(DecimalToExtended, RandomTextsReadAsGlibcReadsThem) {
  std::mt19937_64 engine(1216);
  for (int round = 0; round < TextRounds; ++round) {
    std::string digits;
    const std::size_t length = 1 + engine() % (round % 10 == 0 ? 120 : 25);
    for (std::size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + engine() % 10);
    const std::int64_t exponent = static_cast<std::int64_t>(engine() % 10000) - 5000 - static_cast<std::int64_t>(length);
    const std::string text = digits + "e" + std::to_string(exponent);
    const long double expected = std::strtold(text.c_str(), nullptr);
    ASSERT_PRED2(Same, BitsOfReal(expected), Convert(digits, exponent)) << text;
  }
}

#endif
