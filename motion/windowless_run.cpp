// The worker's loop without window, flags or pauses, for tests and measurements.
#include "motion/windowless_run.h"

#include "board/game_state.h"
#include "board/goal.h"
#include "board/shuffle.h"
#include "motion/step_motion.h"

TWindowlessRun StepToGoal(std::uint64_t stepLimit) {
  TWindowlessRun run{0, false};
  // Testing before the batch keeps Steps within stepLimit: were a batch 10 steps, a limit of 25
  // would end at 20, and a limit of 9 would run nothing.
  while (run.Steps + StepsPerFrame <= stepLimit) {
    for (int i = 0; i < StepsPerFrame; ++i) StepMotion();
    run.Steps += StepsPerFrame;
    if (GoalReached()) {
      run.EndedAtGoal = true;
      break;
    }
  }
  return run;
}

TWindowlessRun RunWithoutWindow(Real divisor, std::uint64_t stepLimit) {
  // StepMotion takes its walls from FieldRect, so it is set before the first step.
  FieldRect = PlayingField;
  NewGame();
  RandomizeVelocities(divisor);
  return StepToGoal(stepLimit);
}
