// The generator: SplitMix64 (64-bit state, one multiply-xorshift mix per word), upper 32 bits per draw.
#include "board/random.h"

#include <chrono>

namespace {

std::uint64_t State = 0;
RandomClock Clock = nullptr;
const std::uint32_t* Script = nullptr;
std::size_t ScriptLeft = 0;

std::uint64_t SystemClock() {
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

std::uint32_t NextWord() {
  if (ScriptLeft > 0) {
    --ScriptLeft;
    return *Script++;
  }
  State += 0x9E3779B97F4A7C15ULL;
  std::uint64_t z = State;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

}  // namespace

void SeedRandom(std::uint64_t seed) { State = seed; }

void SeedRandomFromClock() { SeedRandom(Clock ? Clock() : SystemClock()); }

Real RandomReal() { return Real(NextWord()) * Real(0x1p-32); }

std::uint32_t RandomInt(std::uint32_t n) {
  // Multiply-shift maps a word onto 0..n-1; the few low products that would favour some results are
  // redrawn (the threshold is 2^32 mod n), which makes every result equally likely.
  std::uint64_t m = static_cast<std::uint64_t>(NextWord()) * n;
  auto low = static_cast<std::uint32_t>(m);
  if (low < n) {
    const std::uint32_t threshold = static_cast<std::uint32_t>(-n) % n;
    while (low < threshold) {
      m = static_cast<std::uint64_t>(NextWord()) * n;
      low = static_cast<std::uint32_t>(m);
    }
  }
  return static_cast<std::uint32_t>(m >> 32);
}

void SetRandomClock(RandomClock clock) { Clock = clock; }

void ScriptRandomWords(const std::uint32_t* words, std::size_t count) {
  Script = words;
  ScriptLeft = count;
}
