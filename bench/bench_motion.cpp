// Time per motion step, and steps per second of whole runs without a window; where long double is the x87
// type, also the step on the hardware and on the software extended type side by side.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/game_state.h"
#include "board/random.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"
#include "motion/step_motion_of.h"
#include "motion/windowless_run.h"

namespace {

std::uint64_t BenchClockNow = 1;
std::uint64_t BenchClock() { return BenchClockNow++; }

void DealForRun() {
  NewGame();
  RandomizeVelocities(0.5);
}

// One StepMotion per iteration. A fresh deal every 32768 steps keeps the tiles colliding as in the first
// part of a real run instead of settling into one orbit; the deal costs about a microsecond, 0.03 ns a step.
void BM_StepMotion(benchmark::State& state) {
  SetRandomClock(BenchClock);
  FieldRect = PlayingField;
  DealForRun();
  std::uint32_t sinceDeal = 0;
  for (auto _ : state) {
    StepMotion();
    if (++sinceDeal == 32768) {
      sinceDeal = 0;
      DealForRun();
    }
  }
  benchmark::DoNotOptimize(Tiles);
  state.SetItemsProcessed(state.iterations());
  SetRandomClock(nullptr);
}
BENCHMARK(BM_StepMotion);

// Whole seeded runs at divisor 0.5, each bounded by 2 million steps; reports steps per second.
void BM_RunWithoutWindow(benchmark::State& state) {
  SetRandomClock(BenchClock);
  BenchClockNow = 1;
  std::uint64_t steps = 0, goals = 0, runs = 0;
  for (auto _ : state) {
    const TWindowlessRun run = RunWithoutWindow(0.5, 2'000'000);
    steps += run.Steps;
    goals += run.EndedAtGoal;
    ++runs;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(steps));
  state.counters["steps_per_run"] = static_cast<double>(steps) / static_cast<double>(runs);
  state.counters["goal_fraction"] = static_cast<double>(goals) / static_cast<double>(runs);
  SetRandomClock(nullptr);
}
BENCHMARK(BM_RunWithoutWindow)->Unit(benchmark::kMillisecond)->MinTime(5.0);

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
// The step of BM_StepMotion on tiles of type R, dealt the same way (the deal's values carried over bit for
// bit), whichever type the program itself uses.
template <class R>
void BM_StepTilesOf(benchmark::State& state) {
  SetRandomClock(BenchClock);
  BenchClockNow = 1;
  FieldRect = PlayingField;
  TTileOf<R> tiles[TileCount + 1] = {};
  const auto deal = [&tiles] {
    DealForRun();
    for (int n = 1; n <= TileCount; ++n) {
      const TTile& t = Tiles[n];
      tiles[n] = {RealFromBits<R>(BitsOfReal(t.X)), RealFromBits<R>(BitsOfReal(t.Y)), nullptr,
                  RealFromBits<R>(BitsOfReal(t.VX)), RealFromBits<R>(BitsOfReal(t.VY))};
    }
  };
  deal();
  std::uint32_t sinceDeal = 0;
  for (auto _ : state) {
    StepTilesOf<R>(tiles, FieldRect);
    if (++sinceDeal == 32768) {
      sinceDeal = 0;
      deal();
    }
  }
  benchmark::DoNotOptimize(tiles);
  state.SetItemsProcessed(state.iterations());
  SetRandomClock(nullptr);
}
BENCHMARK(BM_StepTilesOf<long double>)->Name("BM_StepTiles/hardware_long_double");
BENCHMARK(BM_StepTilesOf<SoftExtended>)->Name("BM_StepTiles/software_extended");
#endif

}  // namespace
