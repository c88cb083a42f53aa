// The generator: reproducible seeds, the ranges and exactness of real and integer draws, the test hooks.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/real_values.h"
#include "board/random.h"
#include "tests/board/board_test_support.h"

// Exercises the random generator through its global state: a seed, a script of words or the clock
// determines what the next draws return. Tests that compare sequences record some draws, reseed
// and draw again, so the number and order of draws matter. Statistical tests use fixed seeds,
// which makes their outcome repeatable.
TEST(Random, SameSeedGivesSameDrawsAndOtherSeedsDiffer) {
  SeedRandom(42);
  std::vector<Real> first;
  for (int i = 0; i < 100; ++i) first.push_back(RandomReal());
  SeedRandom(42);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(RandomReal(), first[i]);
  SeedRandom(43);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += RandomReal() == first[i];
  EXPECT_EQ(same, 0);
}

TEST(Random, RealDrawsLieInHalfOpenUnitIntervalAndSpreadEvenly) {
  SeedRandom(7);
  constexpr int Draws = 200000;
  int buckets[10] = {};
  for (int i = 0; i < Draws; ++i) {
    const Real r = RandomReal();
    ASSERT_GE(r, 0.0);
    ASSERT_LT(r, 1.0);
    // The two assertions above keep this index within 0..9, since they leave the test before a
    // draw of 1 or more could write past the array.
    ++buckets[static_cast<int>(r * 10)];
  }
  for (int b : buckets) EXPECT_NEAR(b, Draws / 10, Draws / 100);  // ~22 standard deviations of slack
}

TEST(Random, IntegerDrawsCoverExactlyTheirRangeEvenly) {
  SeedRandom(11);
  for (std::uint32_t n : {1u, 2u, 3u, 7u}) {
    std::vector<int> counts(n, 0);
    // Scaling the draws by n keeps the expected count per value at 30000, so one tolerance serves
    // every n; for n = 7 the deviation is about 160, well inside 1500.
    const int draws = 30000 * static_cast<int>(n);
    for (int i = 0; i < draws; ++i) {
      const std::uint32_t k = RandomInt(n);
      ASSERT_LT(k, n);
      ++counts[k];
    }
    for (int c : counts) EXPECT_NEAR(c, 30000, 1500) << "n = " << n;
  }
}

TEST(Random, ScriptedWordsMapToExactReals) {
  // Each word is read as word / 2^32, so 0x40000000 gives 0.25.
  const std::uint32_t words[] = {0, 0x80000000u, 0x40000000u, 0xFFFFFFFFu};
  ScriptRandomWords(words, 4);
  EXPECT_EQ(RandomReal(), 0.0);
  EXPECT_EQ(RandomReal(), 0.5);
  EXPECT_EQ(RandomReal(), 0.25);
  EXPECT_EQ(RandomReal(), 1.0 - 0x1p-32);  // the largest draw stays below 1
}

TEST(Random, IntegerDrawsRedrawTheWordsThatWouldBiasThem) {
  // For n = 3 the word 0 is the one biased word (2^32 mod 3 = 1): it is thrown away and the next one used.
  const std::uint32_t words[] = {0, 0xAAAAAAADu, 1, 0x55555557u, 0xFFFFFFFFu};
  // The results fit k = (word * n) >> 32: 3 * 0xAAAAAAAD = 0x200000007 gives 2, and 3 * 0x55555557
  // = 0x100000005 gives 1. Four draws use up five words because of the one rejection.
  ScriptRandomWords(words, 5);
  EXPECT_EQ(RandomInt(3), 2u);  // the rejected 0, then 0xAAAAAAAD
  EXPECT_EQ(RandomInt(3), 0u);
  EXPECT_EQ(RandomInt(3), 1u);
  EXPECT_EQ(RandomInt(2), 1u);
}

TEST(Random, GeneratorResumesWhereItWasAfterAScript) {
  SeedRandom(5);
  const Real a = RandomReal(), b = RandomReal();
  // Rewinds to the state before a and b, so getting a after the scripted draw shows that the
  // script did not advance the generator.
  SeedRandom(5);
  const std::uint32_t words[] = {123};
  ScriptRandomWords(words, 1);
  RandomReal();
  EXPECT_EQ(RandomReal(), a);
  EXPECT_EQ(RandomReal(), b);
}

TEST(Random, ClockSeedingReadsTheClockOnceAndMatchesThatSeed) {
  TTestClock clock(1000);
  SeedRandomFromClock();
  EXPECT_EQ(TestClockNow, 1001u);
  const Real fromClock = RandomReal();
  SeedRandom(1000);
  EXPECT_EQ(RandomReal(), fromClock);
}
