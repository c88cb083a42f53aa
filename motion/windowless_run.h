// A whole run without a window: deal, velocities, steps in batches, the goal test after every batch.
#pragma once

#include <cstdint>

#include "extended/real.h"

struct TWindowlessRun {
  std::uint64_t Steps;  // steps taken, a whole number of batches of StepsPerFrame
  bool EndedAtGoal;     // true when the goal test succeeded after the last batch
};

// Steps the tiles as they stand in batches of StepsPerFrame, testing the goal after each batch, until the
// goal or until another batch would exceed stepLimit.
TWindowlessRun StepToGoal(std::uint64_t stepLimit);

// Sets FieldRect to the playing field, deals with NewGame (seeded from the random clock), gives the tiles
// velocities for divisor (> 0), then StepToGoal(stepLimit).
TWindowlessRun RunWithoutWindow(Real divisor, std::uint64_t stepLimit);
