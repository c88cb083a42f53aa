// The program's one pseudo-random generator: clock-seeded, with uniform real and integer draws.
#pragma once

#include <cstddef>
#include <cstdint>

#include "extended/real.h"

// Seeds from the clock source (the system clock unless a test replaced it).
void SeedRandomFromClock();

// Seeds with a fixed value; the same seed always gives the same draws.
void SeedRandom(std::uint64_t seed);

// A real uniform in [0, 1): one 32-bit word scaled by 2^-32, so every value is exact.
Real RandomReal();

// An integer uniform in 0..n-1 (n >= 1), exactly uniform: words that would bias the result are redrawn.
std::uint32_t RandomInt(std::uint32_t n);

// Test hooks. Both feed the same draw functions above, so the dealing and velocity code runs unchanged.
using RandomClock = std::uint64_t (*)();
// Replaces the clock that SeedRandomFromClock reads; nullptr restores the system clock.
void SetRandomClock(RandomClock clock);
// The next `count` 32-bit words come from `words` instead of the generator (the array must outlive
// them); afterwards the generator goes on where it was. count 0 ends a script early.
void ScriptRandomWords(const std::uint32_t* words, std::size_t count);
