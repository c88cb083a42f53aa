// How long a user waits: steps to the goal over many seeded runs at divisor 0.5.
//   ./goal_stats [runs=300] [step limit=20000000] [first seed=1] [-v: one line per run]
// A run's line gives its seed, its steps, whether it reached the goal and the seconds it took: the motion
// alone, as with Visible unticked, in processor time, so that other work on the machine does not count.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "board/random.h"
#include "motion/windowless_run.h"

namespace {
std::uint64_t StatsClockNow = 1;
std::uint64_t StatsClock() { return StatsClockNow; }  // one fixed reading per run: the run's seed

double ProcessorSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 300;
  const std::uint64_t limit = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20'000'000;
  const std::uint64_t firstSeed = argc > 3 ? std::strtoull(argv[3], nullptr, 10) : 1;
  const bool verbose = argc > 4 && std::strcmp(argv[4], "-v") == 0;
  SetRandomClock(StatsClock);

  std::vector<std::uint64_t> reached;
  int never = 0;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; ++i) {
    StatsClockNow = firstSeed + static_cast<std::uint64_t>(i);
    const double runStart = ProcessorSeconds();
    const TWindowlessRun run = RunWithoutWindow(0.5, limit);
    const double runSeconds = ProcessorSeconds() - runStart;
    if (verbose)
      std::printf("seed %llu steps %llu %s seconds %.6f\n", static_cast<unsigned long long>(StatsClockNow),
                  static_cast<unsigned long long>(run.Steps), run.EndedAtGoal ? "goal" : "never", runSeconds);
    if (run.EndedAtGoal) reached.push_back(run.Steps);
    else ++never;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  std::sort(reached.begin(), reached.end());
  double mean = 0;
  for (auto s : reached) mean += static_cast<double>(s);
  if (!reached.empty()) mean /= static_cast<double>(reached.size());
  const double median = reached.empty() ? 0
                        : reached.size() % 2 ? static_cast<double>(reached[reached.size() / 2])
                                             : (reached[reached.size() / 2 - 1] + reached[reached.size() / 2]) / 2.0;
  std::printf("runs %d, limit %llu steps, %.1f s\n", runs, static_cast<unsigned long long>(limit), seconds);
  std::printf("reached the goal: %zu; never within the limit: %d (%.1f%%)\n", reached.size(), never,
              100.0 * never / runs);
  std::printf("steps to goal among those reached: mean %.0f, median %.0f, min %llu, max %llu\n", mean, median,
              reached.empty() ? 0ULL : static_cast<unsigned long long>(reached.front()),
              reached.empty() ? 0ULL : static_cast<unsigned long long>(reached.back()));
  return 0;
}
