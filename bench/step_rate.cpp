// Motion steps per second, counted by the program itself, for comparing builds (Linux, and Windows under
// Wine) where Google Benchmark is not at hand: seeded deals at divisor 0.5, a new deal every 32768 steps as
// in step_driver, a number of rounds, each round's rate and their median printed.
//   step_rate [STEPS_PER_ROUND] [ROUNDS]     (20 000 000 and 7 unless told)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/game_state.h"
#include "board/random.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"

namespace {
std::uint64_t RateClockNow = 1;
std::uint64_t RateClock() { return RateClockNow++; }
}  // namespace

int main(int argc, char** argv) {
  const long steps = argc > 1 ? std::atol(argv[1]) : 20'000'000;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 7;
  SetRandomClock(RateClock);
  FieldRect = PlayingField;
  std::vector<double> rates;
  Real sum = 0;
  for (int round = 0; round < rounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < steps; ++i) {
      if (i % 32768 == 0) {
        NewGame();
        RandomizeVelocities(0.5);
      }
      StepMotion();
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    rates.push_back(static_cast<double>(steps) / took.count());
    for (int n = 1; n <= TileCount; ++n) sum += Tiles[n].X;  // keeps the steps from being left out
    std::printf("round %d: %.0f steps/s\n", round + 1, rates.back());
  }
  std::sort(rates.begin(), rates.end());
  std::printf("median %.0f steps/s over %d rounds of %ld steps (position sum %.3f)\n", rates[rates.size() / 2],
              rounds, steps, static_cast<double>(sum));
  return 0;
}
