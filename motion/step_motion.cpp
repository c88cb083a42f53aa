// The tile physics on the game state: equal masses, elastic exchanges along the axis of least overlap,
// elastic walls, in the motion's real type.
#include "motion/step_motion.h"

#include "motion/step_motion_of.h"

void StepMotion() { StepTilesOf<Real>(Tiles, FieldRect); }
