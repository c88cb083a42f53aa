// ParseSpeedText against the oracle on the seed corpus and on many seeded random texts; the oracle itself
// on texts whose readings are known.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "app/speed_text.h"
#include "tests/fuzz/speed_text_oracle.h"

namespace {

// For rows with isNumber false the value is a filler: the test checks the verdict and goes on
// without looking at it.
struct TKnownReading {
  const char* text;
  bool isNumber;
  long double value;
};

// Texts of the entry box, after its first "." became a comma, and a few at the ends of the long double range.
const TKnownReading Known[] = {
    {"0,5", true, 0.5L},   {",5", true, 0.5L},      {"5,", true, 5.0L},    {" 2 ", true, 2.0L},
    {"+2", true, 2.0L},    {"5E-1", true, 0.5L},    {"1e2", true, 100.0L}, {"1e", true, 1.0L},
    {",", true, 0.0L},     {"0", true, 0.0L},       {"-1", true, -1.0L},   {"-0,5", true, -0.5L},
    {"-,", true, -0.0L},   {"1e-", true, 1.0L},     {"1,5.2", false, 0},   {"1 000", false, 0},
    {"", false, 0},        {" ", false, 0},         {"+", false, 0},       {"e5", false, 0},
    {"\t2", false, 0},     {"2\n", false, 0},       {"1,5,2", false, 0},   {"1e4933", false, 0},
    {"1,18973149535723176502e4932", true, std::numeric_limits<long double>::max()},
    {"1,1897314953572317650858e4932", false, 0},
    {"3,6451995318824746025e-4951", true, std::numeric_limits<long double>::denorm_min()},
    {"1e-4951", true, 0.0L},
    {"18446744073709551617", true, 18446744073709551616.0L},
    {"18446744073709551617,0000000001", true, 18446744073709551618.0L},
};

TEST(SpeedTextOracleTest, ReadsKnownTextsAsExpected) {
  for (const TKnownReading& k : Known) {
    const TSpeedTextReading reading = OracleReadSpeedText(k.text);
    ASSERT_EQ(reading.isNumber, k.isNumber) << '"' << k.text << '"';
    if (!k.isNumber) continue;
    EXPECT_EQ(reading.value, k.value) << '"' << k.text << '"';
    // EXPECT_EQ takes -0.0 and 0.0 as equal, so the sign needs its own check; without it the "-,"
    // row would also pass for a reading of plus zero.
    EXPECT_EQ(std::signbit(reading.value), std::signbit(k.value)) << '"' << k.text << '"';
  }
}

TEST(SpeedTextOracleTest, ShortDecimalsAreComputedExactly) {
  EXPECT_EQ(ShortDecimalValue("0,1"), 1.0L / 10);
  // The digits are 125 and the power is -1 for the place after the comma plus 2 for the exponent,
  // so the value is 125 * 10^1, negated last.
  EXPECT_EQ(ShortDecimalValue("-12,5e2"), -1250.0L);
  // Both ends of the range at once: 19 nines stay below 2^64 and 10^27 is exact, so the product
  // here and the one in the oracle each round once, from the same operands.
  EXPECT_EQ(ShortDecimalValue("9999999999999999999e27"), 9999999999999999999.0L * 1e27L);
  EXPECT_FALSE(ShortDecimalValue("1e28").has_value());                   // 10^28 is not exact
  EXPECT_FALSE(ShortDecimalValue("12345678901234567891").has_value());   // 20 significant digits
  EXPECT_FALSE(ShortDecimalValue("1,5.2").has_value());
  // A mantissa without digits returns a signed zero before the power is looked at, so the exponent
  // 9 has no effect and the minus survives.
  EXPECT_TRUE(std::signbit(*ShortDecimalValue("-,e9")));
}

TEST(SpeedTextOracleTest, DisagreementsAreDescribed) {
  // The comparison reports; a text that both read alike gives nothing.
  EXPECT_EQ(CompareSpeedTextReadings("0,5"), "");
  // Rejection by both sides counts as agreement too, provided the parser left its output variable
  // untouched.
  EXPECT_EQ(CompareSpeedTextReadings("abc"), "");
  EXPECT_EQ(WithFirstFullStopAsComma("1.5.2"), "1,5.2");
  EXPECT_EQ(WithFirstFullStopAsComma("15"), "15");
}

std::vector<std::string> SeedTexts() {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(VEXLORA_SPEED_SEED_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    // Binary mode and stream buffer iterators keep every byte, line ends and NULs included. The
    // directory order is unspecified, so nothing may depend on a seed's position.
    texts.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return texts;
}

TEST(SpeedTextOracleTest, ParserAgreesOnTheSeedCorpus) {
  const std::vector<std::string> seeds = SeedTexts();
  // An assertion rather than an expectation: with an empty directory the loop below would run zero
  // times and pass.
  ASSERT_GE(seeds.size(), 17u) << "seed corpus missing";
  for (const std::string& seed : seeds) {
    EXPECT_EQ(CompareSpeedTextReadings(seed.c_str()), "");  // c_str: the text ends at its first NUL
    EXPECT_EQ(CompareSpeedTextReadings(WithFirstFullStopAsComma(seed.c_str()).c_str()), "");
  }
}

// Random texts, mostly of the number's shape (so that both verdicts are common), some mutated, some noise.
class TRandomSpeedText {
 public:
  explicit TRandomSpeedText(std::uint64_t seed) : rng_(seed) {}

  // One text in four is noise; independently, one in four gets one or two mutations.
  std::string Next() {
    std::string text = Pick(4) == 0 ? Noise() : Shaped();
    for (int mutations = Pick(4) == 0 ? 1 + Pick(2) : 0; mutations > 0; --mutations) Mutate(&text);
    return text;
  }

 private:
  // The bounds are inclusive, hence n - 1; n must be at least 1, so AnyOf needs a non-empty set.
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  char Digit() { return static_cast<char>('0' + Pick(10)); }
  char AnyOf(const std::string& set) { return set[Pick(static_cast<int>(set.size()))]; }

  // Seven times in ten 0 to 3, twice 0 to 20, once 0 to 119. Zero is possible, so Shaped can
  // produce a lone comma or no mantissa at all.
  int Length() {  // short runs mostly, long ones now and then
    const int kind = Pick(10);
    return kind < 7 ? Pick(4) : kind < 9 ? Pick(21) : Pick(120);
  }

  std::string Digits(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += Digit();
    return s;
  }

  // Some of the listed exponents sit where verdicts or routes change: 1e4932 fits and 1e4933
  // overflows, while 27 is the last power ShortDecimalValue computes and 28 is refused.
  std::string Exponent() {
    static const char* const nearEnds[] = {"4931", "4932", "4933", "4934", "4950", "4951", "4952", "4913",
                                           "4900", "308", "309", "27", "28", "19", "20"};
    std::string e(1, Pick(2) ? 'e' : 'E');
    if (const int sign = Pick(3); sign) e += sign == 1 ? '+' : '-';
    const int kind = Pick(4);
    if (kind == 0) return e + nearEnds[Pick(std::size(nearEnds))];
    // One exponent in 32 on average has 20 to 49 digits, usually far more than a 64-bit integer
    // holds, which exercises how both readings cope with huge exponents.
    if (kind == 1 && Pick(8) == 0) return e + Digits(20 + Pick(30));
    // Zero to four digits; zero leaves a bare "e" or "e-", which still reads as exponent 0.
    return e + Digits(Pick(5));
  }

  std::string Shaped() {
    std::string text(Pick(3) == 0 ? Pick(4) : 0, ' ');
    if (const int sign = Pick(3); sign) text += sign == 1 ? '+' : '-';
    text += Digits(Length());
    // A quarter of the separators are points: such a text is rejected as it stands, but can become
    // a number once converted.
    if (Pick(2)) text += Pick(4) ? ',' : '.';
    text += Digits(Length());
    if (Pick(2)) text += Exponent();
    return text + std::string(Pick(3) == 0 ? Pick(4) : 0, ' ');
  }

  std::string Noise() {
    static const std::string alphabet = " +-,.eE0123456789";
    std::string text;
    for (int n = Pick(13); n > 0; --n) text += AnyOf(alphabet);
    return text;
  }

  // The position may equal the length, so an insertion can append and an empty text is allowed;
  // replacing or erasing there does nothing. The set holds no NUL, so c_str() later passes on the
  // whole text.
  void Mutate(std::string* text) {
    static const std::string extra = " +-,.eE0123456789\t\nx\x01\x7f\xc3\xa9\xff";
    const int at = Pick(static_cast<int>(text->size()) + 1);
    switch (Pick(3)) {
      case 0: text->insert(text->begin() + at, AnyOf(extra)); break;
      case 1: if (at < static_cast<int>(text->size())) (*text)[at] = AnyOf(extra); break;
      default: if (at < static_cast<int>(text->size())) text->erase(at, 1); break;
    }
  }

  std::mt19937_64 rng_;
};

TEST(SpeedTextOracleTest, ParserAgreesOnRandomTexts) {
  TRandomSpeedText texts(20240611);
  int numbers = 0;
  int others = 0;
  int disagreements = 0;
  for (int i = 0; i < 300000; ++i) {
    const std::string text = texts.Next();
    const std::string converted = WithFirstFullStopAsComma(text.c_str());
    for (const std::string* candidate : {&text, &converted}) {
      // The pointer tells which of the two texts this is; an unchanged one would be compared and
      // counted twice.
      if (candidate == &converted && converted == text) break;  // no "." to convert
      const std::string disagreement = CompareSpeedTextReadings(candidate->c_str());
      // Every disagreement is counted, but only the first 20 are printed; the check after the loop
      // covers the total.
      if (!disagreement.empty() && ++disagreements <= 20) ADD_FAILURE() << disagreement;
      Real value = 0;
      (ParseSpeedText(candidate->c_str(), &value) ? numbers : others)++;
    }
  }
  EXPECT_EQ(disagreements, 0);
  // The generator must give both verdicts often, or the agreement would say little.
  EXPECT_GT(numbers, 100000);
  EXPECT_GT(others, 100000);
}

}  // namespace
