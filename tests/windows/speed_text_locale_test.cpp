// The speed text under a locale whose decimal separator is a comma, as Windows's C runtime offers one: the
// program never changes its locale, but the grammar and its conversion must not follow one if it were changed.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <limits>

#include "app/speed_text.h"

namespace {

TEST(SpeedTextLocaleTest, DoesNotDependOnTheRuntimesLocale) {
  if (std::setlocale(LC_ALL, "German_Germany.1252") == nullptr) GTEST_SKIP() << "no German locale";
  ASSERT_EQ(std::strtold("0,5", nullptr), 0.5L) << "the locale in force does not read a decimal comma";
  long double value = 0;
  EXPECT_TRUE(ParseSpeedText("0,5", &value));
  EXPECT_EQ(value, 0.5L);
  EXPECT_TRUE(ParseSpeedText("2,25e1", &value));
  EXPECT_EQ(value, 22.5L);
  EXPECT_TRUE(ParseSpeedText("1,18973149535723176502e4932", &value));
  EXPECT_EQ(value, std::numeric_limits<long double>::max());
  EXPECT_FALSE(ParseSpeedText("0.5", &value));  // the caller turns a full stop into the comma first
  std::setlocale(LC_ALL, "C");
}

}  // namespace
