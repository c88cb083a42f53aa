// Time per motion step, and steps per second of whole runs without a window.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "board/game_state.h"
#include "board/random.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"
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

}  // namespace
