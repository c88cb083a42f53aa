// Runs a fixed number of motion steps from seeded deals at divisor 0.5, for counting instructions per step:
//   valgrind --tool=callgrind --toggle-collect='StepMotion()' ./step_driver 1000000
#include <cstdio>
#include <cstdlib>

#include "board/game_state.h"
#include "board/random.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"

namespace {
std::uint64_t DriverClockNow = 1;
std::uint64_t DriverClock() { return DriverClockNow++; }
}  // namespace

int main(int argc, char** argv) {
  const long steps = argc > 1 ? std::atol(argv[1]) : 1'000'000;
  SetRandomClock(DriverClock);
  FieldRect = PlayingField;
  for (long i = 0; i < steps; ++i) {
    if (i % 32768 == 0) {
      NewGame();
      RandomizeVelocities(0.5);
    }
    StepMotion();
  }
  Real sum = 0;
  for (int n = 1; n <= TileCount; ++n) sum += Tiles[n].X + Tiles[n].Y;
  std::printf("%ld steps, position sum %.6f\n", steps, static_cast<double>(sum));
  return 0;
}
