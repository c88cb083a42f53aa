// The fixed form of the software type, in which the motion computes a step: what it takes and gives back,
// and its sums, differences, halving and comparisons against the x87's long double, bit for bit, over the
// range it takes (skipped where long double is not the x87 type).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "extended/real.h"

namespace {

using soft_extended::TBits;
using soft_extended::TFixed;

std::string Show(TBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.SignExponent, static_cast<unsigned long long>(b.Significand));
  return text;
}

bool Same(TBits a, TBits b) { return a.Significand == b.Significand && a.SignExponent == b.SignExponent; }

TBits Bits(bool negative, int exponent, std::uint64_t significand) {
  return {significand, static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (exponent + soft_extended::Bias))};
}

// Values the form takes: exponents over its whole range, now and then near the other operand's (carries,
// cancellation), with few significant bits (exact ties), or at the ends of the range.
class TOperands {
 public:
  explicit TOperands(std::uint64_t seed) : engine_(seed) {}

  TBits Next(const TBits* near = nullptr) {
    const std::uint64_t kind = engine_() % 8;
    const bool negative = (engine_() & 1) != 0;
    std::uint64_t significand = engine_() | soft_extended::IntegerBit;
    int exponent = soft_extended::FixedLowest +
                   static_cast<int>(engine_() % (soft_extended::FixedHighest - soft_extended::FixedLowest + 1));
    if (kind == 0) significand &= ~0ULL << (engine_() % 64);
    if (kind == 1) exponent = engine_() % 2 ? soft_extended::FixedLowest : soft_extended::FixedHighest;
    if (kind >= 2 && kind <= 4 && near != nullptr) {
      exponent = std::clamp((near->SignExponent & 0x7FFF) - soft_extended::Bias + static_cast<int>(engine_() % 5) - 2,
                            soft_extended::FixedLowest, soft_extended::FixedHighest);
      significand = (near->Significand ^ (engine_() >> (engine_() % 64))) | soft_extended::IntegerBit;
    }
    return Bits(negative, exponent, significand);
  }

 private:
  std::mt19937_64 engine_;
};

TFixed Fixed(TBits b) {
  TFixed f{};
  EXPECT_TRUE(soft_extended::TryFix(b, &f)) << Show(b);
  return f;
}

}  // namespace

TEST(SoftExtendedFixed, TakesItsRangeAndGivesItBackUnchanged) {
  TOperands operands(5);
  for (int i = 0; i < 100'000; ++i) {
    const TBits b = operands.Next();
    ASSERT_PRED2(Same, b, soft_extended::Unfix(Fixed(b))) << Show(b);
  }
  constexpr std::uint64_t I = soft_extended::IntegerBit;
  TFixed f{};
  EXPECT_FALSE(soft_extended::TryFix(Bits(false, soft_extended::FixedLowest - 1, I), &f)) << "below the range";
  EXPECT_FALSE(soft_extended::TryFix(Bits(true, soft_extended::FixedHighest + 1, I), &f)) << "above the range";
  EXPECT_FALSE(soft_extended::TryFix(TBits{0, 0}, &f)) << "+0";
  EXPECT_FALSE(soft_extended::TryFix(TBits{0, 0x8000}, &f)) << "-0";
  EXPECT_FALSE(soft_extended::TryFix(TBits{I >> 1, 0x3FFF}, &f)) << "an unnormal";
  EXPECT_FALSE(soft_extended::TryFix(TBits{I, 0x7FFF}, &f)) << "infinity";
  EXPECT_TRUE(SoftExtendedFixed::TakesInteger(181) && SoftExtendedFixed::TakesInteger(-(1 << 20) + 1));
  EXPECT_FALSE(SoftExtendedFixed::TakesInteger(1 << 20) || SoftExtendedFixed::TakesInteger(-(1 << 20)));
}

TEST(SoftExtendedFixed, HalvingThatNeedsAPlaceBelowTheRangeIsLost) {
  const TBits least = Bits(false, soft_extended::FixedLowest, soft_extended::IntegerBit | 1);  // last bit 2^-100
  const SoftExtendedFixed x(Fixed(least));
  EXPECT_TRUE(Lost(x / SoftExtendedFixed(2)));
  EXPECT_TRUE(Lost(x / SoftExtendedFixed(3))) << "only halving is held";
  EXPECT_TRUE(Lost(x / SoftExtendedFixed(2) - x)) << "the motion's sums keep a lost value lost";
  EXPECT_FALSE(Lost(x + x));
}

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64

namespace {

using Hard = long double;

#ifdef VEXLORA_SHORT_TESTS
constexpr int RandomRounds = 100'000;  // sanitizer builds: the same checks, fewer operands
#else
constexpr int RandomRounds = 2'000'000;
#endif

// The hardware operations out of line, so that the compiler cannot fold them with its own rules.
[[gnu::noinline]] Hard HardAdd(Hard a, Hard b) { return a + b; }
[[gnu::noinline]] Hard HardSub(Hard a, Hard b) { return a - b; }

// The pair's sums, differences, halves, negations, absolute values and comparisons; the first difference
// fails the test. A result the form cannot hold (a sum beyond its range, a half below it) is not compared.
void CheckPair(TBits a, TBits b) {
  const Hard ha = RealFromBits<Hard>(a), hb = RealFromBits<Hard>(b);
  const SoftExtendedFixed fa(Fixed(a)), fb(Fixed(b));
  const auto where = [&](const char* op) { return Show(a) + " " + op + " " + Show(b); };
  ASSERT_PRED2(Same, BitsOfReal(HardAdd(ha, hb)), soft_extended::Unfix((fa + fb).Value)) << where("+");
  ASSERT_PRED2(Same, BitsOfReal(HardSub(ha, hb)), soft_extended::Unfix((fa - fb).Value)) << where("-");
  const SoftExtendedFixed half = fa / SoftExtendedFixed(2);
  if (!Lost(half)) {
    ASSERT_PRED2(Same, BitsOfReal(ha / 2), soft_extended::Unfix(half.Value)) << where("/ 2");
  }
  ASSERT_PRED2(Same, BitsOfReal(-ha), soft_extended::Unfix((-fa).Value)) << "-" << Show(a);
  ASSERT_PRED2(Same, BitsOfReal(Fabs(ha)), soft_extended::Unfix(Fabs(fa).Value)) << "fabs " << Show(a);
  ASSERT_EQ(ha < hb, fa < fb) << where("<");
  ASSERT_EQ(ha <= hb, fa <= fb) << where("<=");
  ASSERT_EQ(ha > hb, fa > fb) << where(">");
  ASSERT_EQ(ha >= hb, fa >= fb) << where(">=");
  ASSERT_EQ(ha == hb, fa == fb) << where("==");
  ASSERT_EQ(ha > 0, fa > SoftExtendedFixed(0)) << Show(a) << " > 0";
}

}  // namespace

TEST(SoftExtendedFixed, RandomOperandsMatchTheHardware) {
  TOperands operands(20270101);
  for (int i = 0; i < RandomRounds; ++i) {
    const TBits a = operands.Next();
    const TBits b = operands.Next(&a);
    ASSERT_NO_FATAL_FAILURE(CheckPair(a, b));
  }
}

// Sums and differences whose exact result lies exactly halfway, or just off halfway, between neighbours,
// at every alignment the range allows, with carries out of the significand and with integers of the field.
TEST(SoftExtendedFixed, TiesCarriesAndTheFieldsIntegersRoundLikeTheHardware) {
  constexpr std::uint64_t I = soft_extended::IntegerBit;
  for (int exponent = soft_extended::FixedLowest; exponent <= soft_extended::FixedHighest; ++exponent) {
    for (const std::uint64_t big : {I, I | 1, ~std::uint64_t{0}, ~std::uint64_t{1}}) {
      for (const std::uint64_t small : {I, I | 1, ~std::uint64_t{0}, I | (I >> 1)}) {
        for (const bool negative : {false, true}) {
          const TBits a = Bits(false, 7, big), b = Bits(negative, exponent, small);
          ASSERT_NO_FATAL_FAILURE(CheckPair(a, b));
          ASSERT_NO_FATAL_FAILURE(CheckPair(b, a));
        }
      }
    }
  }
  for (const std::int32_t v : {0, 1, -1, 40, 100, 141, 181, -(1 << 20) + 1, (1 << 20) - 1}) {
    EXPECT_PRED2(Same, BitsOfReal(static_cast<Hard>(v)), soft_extended::Unfix(SoftExtendedFixed(v).Value)) << v;
  }
}

#else

TEST(SoftExtendedFixed, NeedsTheX87TypeToCompareWith) { GTEST_SKIP() << "long double is not the x87 extended type here"; }

#endif
