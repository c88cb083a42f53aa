// The software extended type against the x87's long double, bit for bit: random operands over the whole
// exponent range, every pair of a table of hard values, and targeted rounding cases.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "extended/real.h"

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64

namespace {

using soft_extended::TBits;
using Hard = long double;

#ifdef VEXLORA_SHORT_TESTS
constexpr int RandomRounds = 100'000;  // sanitizer builds: the same checks, fewer operands
#else
constexpr int RandomRounds = 2'000'000;
#endif

Hard HardOf(TBits b) { return RealFromBits<Hard>(b); }
SoftExtended SoftOf(TBits b) { return SoftExtended(b); }

std::string Show(TBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.SignExponent, static_cast<unsigned long long>(b.Significand));
  return text;
}

bool Same(TBits a, TBits b) { return a.Significand == b.Significand && a.SignExponent == b.SignExponent; }

// The hardware operations out of line, so that the compiler cannot fold them with its own rules.
[[gnu::noinline]] Hard HardAdd(Hard a, Hard b) { return a + b; }
[[gnu::noinline]] Hard HardSub(Hard a, Hard b) { return a - b; }
[[gnu::noinline]] Hard HardMul(Hard a, Hard b) { return a * b; }
[[gnu::noinline]] Hard HardDiv(Hard a, Hard b) { return a / b; }

// Every binary operation and comparison of the pair, both types; the first difference fails the test.
void CheckPair(TBits a, TBits b) {
  const Hard ha = HardOf(a), hb = HardOf(b);
  const SoftExtended sa = SoftOf(a), sb = SoftOf(b);
  const auto where = [&](const char* op) { return Show(a) + " " + op + " " + Show(b); };
  ASSERT_PRED2(Same, BitsOfReal(HardAdd(ha, hb)), BitsOfReal(sa + sb)) << where("+");
  ASSERT_PRED2(Same, BitsOfReal(HardSub(ha, hb)), BitsOfReal(sa - sb)) << where("-");
  ASSERT_PRED2(Same, BitsOfReal(HardMul(ha, hb)), BitsOfReal(sa * sb)) << where("*");
  ASSERT_PRED2(Same, BitsOfReal(HardDiv(ha, hb)), BitsOfReal(sa / sb)) << where("/");
  ASSERT_EQ(ha < hb, sa < sb) << where("<");
  ASSERT_EQ(ha <= hb, sa <= sb) << where("<=");
  ASSERT_EQ(ha > hb, sa > sb) << where(">");
  ASSERT_EQ(ha >= hb, sa >= sb) << where(">=");
  ASSERT_EQ(ha == hb, sa == sb) << where("==");
  ASSERT_EQ(ha != hb, sa != sb) << where("!=");
}

void CheckSingle(TBits a) {
  const Hard ha = HardOf(a);
  const SoftExtended sa = SoftOf(a);
  ASSERT_PRED2(Same, BitsOfReal(-ha), BitsOfReal(-sa)) << "-" << Show(a);
  ASSERT_PRED2(Same, BitsOfReal(Fabs(ha)), BitsOfReal(Fabs(sa))) << "fabs " << Show(a);
  ASSERT_EQ(IsNaN(ha), IsNaN(sa)) << "isnan " << Show(a);
  // Truncation to integers where the value fits, as RoundCoord uses it.
  if (!IsNaN(ha) && ha > -9223372036854775808.0L - 1 && ha < 9223372036854775808.0L) {
    ASSERT_EQ(static_cast<std::int64_t>(ha), static_cast<std::int64_t>(sa)) << "int64 " << Show(a);
  }
  if (!IsNaN(ha) && ha > -2147483649.0L && ha < 2147483648.0L) {
    ASSERT_EQ(static_cast<int>(ha), static_cast<int>(sa)) << "int " << Show(a);
  }
}

TBits Bits(std::uint16_t signExponent, std::uint64_t significand) { return {significand, signExponent}; }

// Values that break software floats: zeros, subnormals and pseudo-denormals, the ends of the normal range,
// neighbours of 1 and 2, infinities, quiet and signalling NaNs with payloads, and values the motion meets.
std::vector<TBits> HardValues() {
  constexpr std::uint64_t I = soft_extended::IntegerBit, Q = soft_extended::QuietBit;
  const std::vector<TBits> positive = {
      Bits(0, 0),                        // zero
      Bits(0, 1),                        // least subnormal
      Bits(0, 3),                        //
      Bits(0, I - 1),                    // largest subnormal
      Bits(0, I),                        // pseudo-denormal equal to the least normal
      Bits(0, I | 5),                    // another pseudo-denormal
      Bits(1, I),                        // least normal
      Bits(1, I | 1),                    //
      Bits(2, I),                        //
      Bits(64, I),                       // 2^-16319: products with it land among the subnormals
      Bits(16383 - 64, I),               // 2^-64, half an ulp of 1
      Bits(16383 - 65, I | (I >> 1)),    // 3 * 2^-66
      Bits(16383 - 1, I),                // 0.5
      Bits(16383 - 4, 0xCCCCCCCCCCCCCCCDULL),  // 0.1 rounded
      Bits(16383, I),                    // 1
      Bits(16383, I | 1),                // 1 + ulp
      Bits(16383, ~0ULL),                // 2 - ulp
      Bits(16383 + 1, I | (I >> 1)),     // 3
      Bits(16383 + 3, I | (I >> 2)),     // 10
      Bits(16383 + 5, I | (I >> 2)),     // 40
      Bits(16383 + 31, I),               // 2^31
      Bits(16383 + 62, ~0ULL),           // 2^63 - 1
      Bits(16383 + 63, I),               // 2^63
      Bits(0x7FFE, ~0ULL),               // largest finite
      Bits(0x7FFE, I),                   //
      Bits(0x7FFD, ~0ULL),               // half the largest
      Bits(0x7FFF, I),                   // infinity
      Bits(0x7FFF, I | Q),               // quiet NaN
      Bits(0x7FFF, I | Q | 12345),       // quiet NaN with a payload
      Bits(0x7FFF, I | 1),               // signalling NaN
      Bits(0x7FFF, I | 0x777),           // signalling NaN with another payload
  };
  std::vector<TBits> all;
  for (const TBits b : positive) {
    all.push_back(b);
    all.push_back(Bits(static_cast<std::uint16_t>(b.SignExponent | 0x8000), b.Significand));
  }
  return all;
}

// Random operands: the exponent uniform over the whole range, now and then a special value, a subnormal, a
// short significand (exact ties) or an exponent close to the other operand's (cancellation).
class TOperands {
 public:
  explicit TOperands(std::uint64_t seed) : engine_(seed) {}

  TBits Next(const TBits* near = nullptr) {
    const std::uint64_t kind = engine_() % 16;
    const std::uint16_t sign = (engine_() & 1) ? 0x8000 : 0;
    std::uint64_t significand = engine_() | soft_extended::IntegerBit;
    if (kind == 0) significand &= ~0ULL << (engine_() % 64);  // few significant bits
    int exponent = static_cast<int>(1 + engine_() % 0x7FFE);
    switch (kind) {
      case 1:
        exponent = 0;
        significand &= (engine_() % 8 == 0) ? ~0ULL : soft_extended::IntegerBit - 1;  // a few pseudo-denormals
        significand >>= engine_() % 64;
        break;
      case 2:
        exponent = static_cast<int>(engine_() % 130);  // products and quotients near the subnormals
        break;
      case 3:
        exponent = 0x7FFE - static_cast<int>(engine_() % 130);  // near overflow
        break;
      case 4:
        exponent = 0x7FFF;
        significand = engine_() % 4 == 0 ? soft_extended::IntegerBit : significand;  // infinity or NaN
        break;
      case 5:
      case 6:
      case 7:
        if (near) {  // close to the other operand: cancellation, carries, near ties
          exponent = std::clamp<int>(near->SignExponent & 0x7FFF, 1, 0x7FFE) + static_cast<int>(engine_() % 5) - 2;
          exponent = std::clamp(exponent, 1, 0x7FFE);
          significand = near->Significand ^ (engine_() >> (engine_() % 64));
          significand |= soft_extended::IntegerBit;
        }
        break;
      case 8:
        exponent = 16383 + static_cast<int>(engine_() % 80) - 40;  // where the motion lives
        break;
      default:
        break;
    }
    return {significand, static_cast<std::uint16_t>(sign | exponent)};
  }

 private:
  std::mt19937_64 engine_;
};

}  // namespace

TEST(SoftExtended, EveryPairOfHardValuesMatchesTheHardware) {
  const std::vector<TBits> values = HardValues();
  for (const TBits a : values) {
    ASSERT_NO_FATAL_FAILURE(CheckSingle(a));
    for (const TBits b : values) ASSERT_NO_FATAL_FAILURE(CheckPair(a, b));
  }
}

TEST(SoftExtended, RandomOperandsMatchTheHardware) {
  TOperands operands(20261216);
  for (int i = 0; i < RandomRounds; ++i) {
    const TBits a = operands.Next();
    const TBits b = operands.Next(&a);
    ASSERT_NO_FATAL_FAILURE(CheckPair(a, b));
    ASSERT_NO_FATAL_FAILURE(CheckSingle(a));
  }
}

// Sums and differences whose exact result lies exactly halfway, or just off halfway, between neighbours,
// at every alignment of the smaller operand and with carries out of the significand.
TEST(SoftExtended, TiesAndCarriesRoundLikeTheHardware) {
  std::mt19937_64 engine(7);
  for (int shift = 0; shift < 140; ++shift) {
    constexpr std::uint64_t I = soft_extended::IntegerBit;
    const std::uint64_t bigs[] = {I, I | 1, ~std::uint64_t{0}, ~std::uint64_t{1}, engine() | I};
    const std::uint64_t smalls[] = {I, I | 1, ~std::uint64_t{0}, (I >> 1) | 1, engine()};
    for (const std::uint64_t big : bigs) {
      for (const std::uint64_t small : smalls) {
        const int exponent = 16383 - shift;
        if (exponent < 1) continue;
        const TBits a = Bits(16383, big);
        for (const std::uint16_t sign : {std::uint16_t{0}, std::uint16_t{0x8000}}) {
          const TBits b = Bits(static_cast<std::uint16_t>(sign | exponent), small | soft_extended::IntegerBit);
          ASSERT_NO_FATAL_FAILURE(CheckPair(a, b));
          ASSERT_NO_FATAL_FAILURE(CheckPair(b, a));
        }
      }
    }
  }
}

// Integers into the extended type exactly, as the bounds and RoundCoord convert them.
TEST(SoftExtended, IntegersConvertExactly) {
  const std::int64_t values[] = {0, 1, -1, 40, -40, 181, 2147483647, -2147483647 - 1, 4294967295LL,
                                 9007199254740993LL, std::numeric_limits<std::int64_t>::max(),
                                 std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() + 1};
  for (const std::int64_t v : values) {
    EXPECT_PRED2(Same, BitsOfReal(static_cast<Hard>(v)), BitsOfReal(SoftExtended(v))) << v;
    if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
      const auto v32 = static_cast<std::int32_t>(v);
      EXPECT_PRED2(Same, BitsOfReal(static_cast<Hard>(v32)), BitsOfReal(SoftExtended(v32))) << v32;
    }
    EXPECT_EQ(static_cast<std::int64_t>(SoftExtended(v)), v);
  }
  std::mt19937_64 engine(11);
  for (int i = 0; i < 100'000; ++i) {
    const auto v = static_cast<std::int64_t>(engine() >> (engine() % 64));
    ASSERT_PRED2(Same, BitsOfReal(static_cast<Hard>(v)), BitsOfReal(SoftExtended(v))) << v;
    ASSERT_PRED2(Same, BitsOfReal(static_cast<Hard>(-v)), BitsOfReal(SoftExtended(-v))) << -v;
    const auto w = static_cast<std::uint32_t>(engine());  // the generator's words
    ASSERT_PRED2(Same, BitsOfReal(static_cast<Hard>(w)), BitsOfReal(SoftExtended(w))) << w;
  }
}

// Doubles, the way constants enter the motion, are exact in both types.
TEST(SoftExtended, DoublesConvertExactly) {
  const double values[] = {0.0, -0.0, 0.5, -0.5, 0x1p-32, 2147483648.0, -2147483649.0, 10.0, 1e300, 1e-300,
                           std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::infinity(), 0.1};
  for (const double v : values) EXPECT_PRED2(Same, BitsOfReal(static_cast<Hard>(v)), BitsOfReal(SoftExtended(v))) << v;
}

#else

TEST(SoftExtended, NeedsTheX87TypeToCompareWith) { GTEST_SKIP() << "long double is not the x87 extended type here"; }

#endif
