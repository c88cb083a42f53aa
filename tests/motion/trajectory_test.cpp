// Whole trajectories in the motion's real type against those the x87 computed (recorded below as bits), and,
// where the x87 type exists, the hardware and software types side by side: bit-identical tiles at every
// checkpoint and the goal reached at the same step.
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/motion/trajectory_golden.h"
#include "tests/motion/trajectory_scenes.h"

namespace {

using namespace trajectory;

#if defined(VEXLORA_EMULATED_TESTS)
const std::vector<std::uint64_t> Checkpoints = {4'000, 200'000};  // an emulator: the first two checkpoints
#elif defined(VEXLORA_SHORT_TESTS)
const std::vector<std::uint64_t> Checkpoints = {4'000};  // sanitizers: the first checkpoint only
#else
const std::vector<std::uint64_t> Checkpoints = {4'000, 200'000, 2'000'000};
#endif

std::string Show(soft_extended::TBits b) {
  char text[40];
  std::snprintf(text, sizeof text, "{0x%016" PRIx64 "ULL, 0x%04x}", b.Significand, b.SignExponent);
  return text;
}

// The recorded table's lines for a scene; run with VEXLORA_PRINT_TRAJECTORIES=1 on x86 to record anew.
void Print(const char* name, const TOutcome& outcome) {
  for (const TCheckpoint& c : outcome.Checkpoints) {
    std::printf("    {\"%s\", %" PRIu64 ", %" PRIu64 ", {", name, c.Steps, outcome.FirstGoal);
    for (std::size_t i = 0; i < c.State.size(); ++i) std::printf("%s%s", i ? ", " : "", Show(c.State[i]).c_str());
    std::printf("}},\n");
  }
}

class Trajectory : public testing::TestWithParam<std::size_t> {};

}  // namespace

TEST_P(Trajectory, MatchesTheRecordedX87Run) {
  const TScene& scene = Scenes()[GetParam()];
  const TOutcome outcome = RunScene<Real>(scene, Checkpoints);
  if (std::getenv("VEXLORA_PRINT_TRAJECTORIES")) Print(scene.Name, outcome);
  int checked = 0;
  for (const TGolden& g : Golden) {
    if (std::string(g.Scene) != scene.Name) continue;
    for (const TCheckpoint& c : outcome.Checkpoints) {
      if (c.Steps != g.Steps) continue;
      ++checked;
      for (std::size_t i = 0; i < c.State.size(); ++i)
        EXPECT_EQ(Show(g.State[i]), Show(c.State[i])) << "value " << i << " (tile " << i / 4 + 1 << ") after "
                                                      << c.Steps << " steps";
    }
    const std::uint64_t last = Checkpoints.back();
    EXPECT_EQ(g.FirstGoal != 0 && g.FirstGoal <= last ? g.FirstGoal : 0, outcome.FirstGoal) << "first goal step";
  }
  EXPECT_EQ(checked, static_cast<int>(Checkpoints.size())) << "checkpoints recorded for " << scene.Name;
}

#if defined(__LDBL_MANT_DIG__) && __LDBL_MANT_DIG__ == 64
namespace {

void ExpectSameStates(const TOutcome& a, const TOutcome& b, const std::string& what) {
  ASSERT_EQ(a.Checkpoints.size(), b.Checkpoints.size());
  for (std::size_t c = 0; c < a.Checkpoints.size(); ++c)
    for (std::size_t i = 0; i < a.Checkpoints[c].State.size(); ++i)
      EXPECT_EQ(Show(a.Checkpoints[c].State[i]), Show(b.Checkpoints[c].State[i]))
          << what << ": value " << i << " (tile " << i / 4 + 1 << ") after " << a.Checkpoints[c].Steps << " steps";
}

}  // namespace

TEST_P(Trajectory, HardwareAndSoftwareTypesAgree) {
  const TScene& scene = Scenes()[GetParam()];
  const TOutcome hardware = RunScene<long double>(scene, Checkpoints);
  const TOutcome software = RunScene<SoftExtended>(scene, Checkpoints);
  EXPECT_EQ(hardware.FirstGoal, software.FirstGoal) << "first goal step";
  ExpectSameStates(hardware, software, "software against hardware");
}
#endif

INSTANTIATE_TEST_SUITE_P(Scenes, Trajectory, testing::Range<std::size_t>(0, Scenes().size()),
                         [](const testing::TestParamInfo<std::size_t>& info) { return Scenes()[info.param].Name; });
