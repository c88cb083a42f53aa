// The worker's loop without window, flags or pauses, for tests and measurements.
#include "motion/headless_run.h"

#include "board/game_state.h"
#include "board/goal.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"

// Runs whole batches, so Steps stays a multiple of StepsPerFrame and a goal is noticed only at a
// batch's end.
THeadlessRun StepToGoal(std::uint64_t stepLimit) {
  THeadlessRun run{0, false};
  // A batch that would pass the limit is not begun; a limit below StepsPerFrame gives 0 steps and
  // no goal test.
  while (run.Steps + StepsPerFrame <= stepLimit) {
    for (int i = 0; i < StepsPerFrame; ++i) StepMotion();
    run.Steps += StepsPerFrame;
    if (GoalReached()) {
      run.GoalReached = true;
      break;
    }
  }
  return run;
}

THeadlessRun RunHeadless(long double divisor, std::uint64_t stepLimit) {
  FieldRect = PlayingField;
  NewGame();
  RandomizeVelocities(divisor);
  return StepToGoal(stepLimit);
}
