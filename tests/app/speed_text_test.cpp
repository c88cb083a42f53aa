// The speed-text grammar and its exact conversion, on texts as the speed box gives them after "." -> ",".
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include <stdlib.h>

#include "app/speed_text.h"
#include "tests/real_values.h"

namespace {

// The text as typed into the speed box: its full stop a comma.
std::string WithComma(std::string text) {
  if (const std::size_t dot = text.find('.'); dot != std::string::npos) text[dot] = ',';
  return text;
}

// Values that no double holds, by their bits in the x87's layout as x86's strtold reads their texts (C
// locale); where long double is that type, RecordedValuesAreTheX87s checks the record against strtold itself.
struct TRecordedValue {
  const char* text;  // with a full stop, as strtold reads it
  soft_extended::TBits bits;
};
constexpr TRecordedValue E4900{"1e4900", {0xae9204275937a4c1ULL, 0x7f94}};
constexpr TRecordedValue Tenth{"0.1", {0xcccccccccccccccdULL, 0x3ffb}};
const TRecordedValue Recorded[] = {
    E4900,
    Tenth,
    {"1.1", {0x8ccccccccccccccdULL, 0x3fff}},
    {"0.3333333333333333333333333", {0xaaaaaaaaaaaaaaabULL, 0x3ffd}},
    {"3.14159265358979323846264338327950288", {0xc90fdaa22168c235ULL, 0x4000}},
    {"1.18973149535723176502e4932", {0xffffffffffffffffULL, 0x7ffe}},
};

TEST(SpeedTextTest, RecordedValuesAreTheX87s) {
  for (const TRecordedValue& r : Recorded) {
    const std::optional<soft_extended::TBits> x87 = X87BitsOf(std::strtold(r.text, nullptr));
    if (!x87) GTEST_SKIP() << "long double is not the x87 type here, so strtold cannot confirm the record";
    EXPECT_EQ(ShowBits(*x87), ShowBits(r.bits)) << r.text;
  }
}

struct TNumberCase {
  const char* text;
  Real value;
};

// Texts that are numbers, and their values.
const TNumberCase Numbers[] = {
    {"0,5", 0.5},   {",5", 0.5},     {"5,", 5.0},       {" 2 ", 2.0},        {"+2", 2.0},
    {"5E-1", 0.5},  {"1e2", 100.0},  {"1e", 1.0},       {",", 0.0},          {"0", 0.0},
    {"-1", -1.0},   {"-0,5", -0.5},  {"1e+", 1.0},      {"1e-", 1.0},        {"-,", -0.0},
    {",e5", 0.0},   {"1,5e1", 15.0}, {"   7   ", 7.0},  {"007", 7.0},        {"1E+2", 100.0},
    {"1e4900", RealFromBits<Real>(E4900.bits)},         {"0,000001e4906", RealFromBits<Real>(E4900.bits)},
    {"0e99999999999999999999", 0.0},                    {"1e-99999999999999999999", 0.0},
    {"2,5e-0", 2.5},
};

TEST(SpeedTextTest, NumbersGiveTheirValues) {
  for (const TNumberCase& c : Numbers) {
    Real value = 12345;
    ASSERT_TRUE(ParseSpeedText(c.text, &value)) << '"' << c.text << '"';
    EXPECT_EQ(ShowBits(value), ShowBits(c.value)) << '"' << c.text << '"';  // the sign of a zero included
  }
}

// Texts that are not numbers. "1,5.2" is "1.5.2" after its first full stop became a comma.
const char* const NotNumbers[] = {
    "",      " ",     "+",     "-",     "e5",    "E",      "1,5.2", "1 000", "1,5,2", "abc", "0x10",
    "1e5,5", "1e++5", "--1",   "+-1",   "1-",    "\t2",    "2\t",   "1e 5",  ". 5",   "inf", "nan",
    "1f",    "1,5e1e", "1e4933", "-1e4933", "1e99999999999999999999", "12345678901234567890e4920",
};

TEST(SpeedTextTest, OtherTextsAreNotNumbers) {
  for (const char* text : NotNumbers) {
    Real value = 12345;
    EXPECT_FALSE(ParseSpeedText(text, &value)) << '"' << text << '"';
    EXPECT_EQ(ShowBits(value), ShowBits(Real(12345))) << "value written for \"" << text << '"';
  }
}

TEST(SpeedTextTest, ConversionIsCorrectlyRounded) {
  // Decimal fractions that no binary fraction holds: the value must be the nearest extended real.
  for (const TRecordedValue& r : Recorded) {
    const std::string typed = WithComma(r.text);
    Real value = 0;
    ASSERT_TRUE(ParseSpeedText(typed.c_str(), &value)) << typed;
    EXPECT_EQ(ShowBits(value), ShowBits(r.bits)) << typed;
  }
  Real tenth = 0;
  ASSERT_TRUE(ParseSpeedText("0,1", &tenth));
  EXPECT_NE(tenth, Real(0.1));  // not merely the double nearest 0.1
}

TEST(SpeedTextTest, LargestAndSmallestExtendedRealsAreNumbers) {
  Real value = 0;
  ASSERT_TRUE(ParseSpeedText("1,18973149535723176502e4932", &value));
  EXPECT_EQ(ShowBits(value), ShowBits(RealMax()));
  ASSERT_TRUE(ParseSpeedText("3,6451995318824746025e-4951", &value));
  EXPECT_EQ(ShowBits(value), ShowBits(RealDenormMin()));
  EXPECT_GT(value, 0);
}

// Builds a German locale (decimal comma) in a scratch directory; empty when the system cannot.
std::filesystem::path MakeCommaLocale() {
  char pattern[] = "/tmp/vexlora-locale-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return {};
  const std::filesystem::path dir = pattern;
  const std::string command = "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) {
    std::filesystem::remove_all(dir);
    return {};
  }
  return dir;
}

TEST(SpeedTextTest, DoesNotDependOnTheUsersLocale) {
  const std::filesystem::path dir = MakeCommaLocale();
  if (dir.empty()) GTEST_SKIP() << "localedef or the de_DE locale source is missing";
  setenv("LOCPATH", dir.c_str(), 1);
  const bool switched = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  std::filesystem::remove_all(dir);  // the loaded locale stays in memory
  ASSERT_TRUE(switched);
  ASSERT_EQ(std::strtold("0,5", nullptr), 0.5L) << "the locale in force does not read a decimal comma";
  // The speed text must not follow it: a full stop is no separator, whatever the user's locale.
  Real value = 0;
  EXPECT_TRUE(ParseSpeedText("0,5", &value));
  EXPECT_EQ(value, 0.5);
  EXPECT_TRUE(ParseSpeedText("2,25e1", &value));
  EXPECT_EQ(value, 22.5);
  EXPECT_TRUE(ParseSpeedText("1,18973149535723176502e4932", &value));
  EXPECT_EQ(ShowBits(value), ShowBits(RealMax()));
  std::setlocale(LC_ALL, "C");
}

}  // namespace
