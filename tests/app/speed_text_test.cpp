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

namespace {

struct TNumberCase {
  const char* text;
  long double value;
};

// Texts that are numbers, and their values.
const TNumberCase Numbers[] = {
    {"0,5", 0.5L},   {",5", 0.5L},     {"5,", 5.0L},       {" 2 ", 2.0L},        {"+2", 2.0L},
    {"5E-1", 0.5L},  {"1e2", 100.0L},  {"1e", 1.0L},       {",", 0.0L},          {"0", 0.0L},
    {"-1", -1.0L},   {"-0,5", -0.5L},  {"1e+", 1.0L},      {"1e-", 1.0L},        {"-,", -0.0L},
    {",e5", 0.0L},   {"1,5e1", 15.0L}, {"   7   ", 7.0L},   {"007", 7.0L},        {"1E+2", 100.0L},
    {"1e4900", 1e4900L},              {"0,000001e4906", 1e4900L}, {"0e99999999999999999999", 0.0L},
    {"1e-99999999999999999999", 0.0L}, {"2,5e-0", 2.5L},
};

TEST(SpeedTextTest, NumbersGiveTheirValues) {
  for (const TNumberCase& c : Numbers) {
    long double value = 12345;
    ASSERT_TRUE(ParseSpeedText(c.text, &value)) << '"' << c.text << '"';
    EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << '"' << c.text << '"';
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
    long double value = 12345;
    EXPECT_FALSE(ParseSpeedText(text, &value)) << '"' << text << '"';
    EXPECT_EQ(value, 12345) << "value written for \"" << text << '"';
  }
}

TEST(SpeedTextTest, ConversionIsCorrectlyRounded) {
  // Decimal fractions that no binary fraction holds: the value must be the nearest long double.
  const char* const texts[][2] = {{"0,1", "0.1"}, {"1,1", "1.1"}, {"0,3333333333333333333333333", "0.3333333333333333333333333"},
                                  {"3,14159265358979323846264338327950288", "3.14159265358979323846264338327950288"},
                                  {"1,18973149535723176502e4932", "1.18973149535723176502e4932"}};
  for (const auto& t : texts) {
    long double value = 0;
    ASSERT_TRUE(ParseSpeedText(t[0], &value)) << t[0];
    EXPECT_EQ(value, std::strtold(t[1], nullptr)) << t[0];
  }
  long double tenth = 0;
  ASSERT_TRUE(ParseSpeedText("0,1", &tenth));
  EXPECT_NE(tenth, static_cast<long double>(0.1));  // not merely the double nearest 0.1
}

TEST(SpeedTextTest, LargestAndSmallestLongDoublesAreNumbers) {
  long double value = 0;
  ASSERT_TRUE(ParseSpeedText("1,18973149535723176502e4932", &value));
  EXPECT_EQ(value, std::numeric_limits<long double>::max());
  ASSERT_TRUE(ParseSpeedText("3,6451995318824746025e-4951", &value));
  EXPECT_EQ(value, std::numeric_limits<long double>::denorm_min());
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
  long double value = 0;
  EXPECT_TRUE(ParseSpeedText("0,5", &value));
  EXPECT_EQ(value, 0.5L);
  EXPECT_TRUE(ParseSpeedText("2,25e1", &value));
  EXPECT_EQ(value, 22.5L);
  EXPECT_TRUE(ParseSpeedText("1,18973149535723176502e4932", &value));
  EXPECT_EQ(value, std::numeric_limits<long double>::max());
  std::setlocale(LC_ALL, "C");
}

}  // namespace
