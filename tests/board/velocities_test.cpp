// RandomizeVelocities: the order of its ten draws, the formula at the edges of the draw, the ranges.
#include <gtest/gtest.h>

#include <cstdint>

#include "tests/real_values.h"
#include "board/game_state.h"
#include "board/random.h"

namespace {

TBitmap* FakeImage(int n) { return reinterpret_cast<TBitmap*>(static_cast<std::uintptr_t>(0x1000 * n)); }

void FillTiles() {
  for (int n = 1; n <= TileCount; ++n) Tiles[n] = {100.0 + n, 200.0 + n, FakeImage(n), 0, 0};
}

}  // namespace

TEST(RandomizeVelocities, DrawsVxThenVyForTilesOneToFive) {
  FillTiles();
  // Word k * 2^28 is the draw k / 16; with divisor 0.5 the component is 1 - k / 8, exact.
  std::uint32_t words[10];
  for (std::uint32_t k = 0; k < 10; ++k) words[k] = k << 28;
  ScriptRandomWords(words, 10);
  RandomizeVelocities(0.5);
  for (int n = 1; n <= TileCount; ++n) {
    EXPECT_EQ(Tiles[n].VX, 1.0 - (2 * n - 2) / 8.0) << "tile " << n;
    EXPECT_EQ(Tiles[n].VY, 1.0 - (2 * n - 1) / 8.0) << "tile " << n;
  }
}

TEST(RandomizeVelocities, EdgesOfTheDrawGiveTheEdgesOfTheRange) {
  struct TCase {
    std::uint32_t Word;
    Real Divisor;
    Real Expected;
  };
  const TCase cases[] = {
      {0, 0.5, 1.0},            // draw 0: +0.5 / divisor
      {0, 2.0, 0.25},           //
      {0x80000000u, 0.5, 0.0},  // draw 0.5: 0
      {0xFFFFFFFFu, 0.5, -1.0 + 0x1p-31},  // the largest draw stays above -0.5 / divisor
  };
  for (const TCase& c : cases) {
    const std::uint32_t words[10] = {c.Word, c.Word, c.Word, c.Word, c.Word,
                                     c.Word, c.Word, c.Word, c.Word, c.Word};
    ScriptRandomWords(words, 10);
    RandomizeVelocities(c.Divisor);
    for (int n = 1; n <= TileCount; ++n) {
      EXPECT_EQ(Tiles[n].VX, c.Expected);
      EXPECT_EQ(Tiles[n].VY, c.Expected);
    }
  }
}

TEST(RandomizeVelocities, ComponentsFillTheRangeForTheDivisor) {
  for (const Real divisor : {0.5, 2.0}) {
    const Real bound = 0.5 / divisor;
    SeedRandom(2024);
    Real low = bound, high = -bound;
    for (int call = 0; call < 20000; ++call) {
      RandomizeVelocities(divisor);
      for (int n = 1; n <= TileCount; ++n)
        for (const Real v : {Tiles[n].VX, Tiles[n].VY}) {
          ASSERT_GT(v, -bound);
          ASSERT_LE(v, bound);
          low = std::min(low, v);
          high = std::max(high, v);
        }
    }
    EXPECT_LT(low, -RealText("0.999") * bound);  // a wrong scale or offset would leave part of the range empty
    EXPECT_GT(high, RealText("0.999") * bound);
  }
}

TEST(RandomizeVelocities, LeavesPositionsAndPicturesAlone) {
  FillTiles();
  SeedRandom(3);
  RandomizeVelocities(0.5);
  for (int n = 1; n <= TileCount; ++n) {
    EXPECT_EQ(Tiles[n].X, 100.0 + n);
    EXPECT_EQ(Tiles[n].Y, 200.0 + n);
    EXPECT_EQ(Tiles[n].Image, FakeImage(n));
  }
}
