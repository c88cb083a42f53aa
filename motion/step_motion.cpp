// The tile physics on the game state: equal masses, elastic exchanges along the axis of least overlap,
// elastic walls, in the motion's real type.
#include "motion/step_motion.h"

#include "motion/step_motion_of.h"

// Inlined whole, the step works on the game state's own addresses: the compiler then knows that the tiles
// and the field do not overlap and keeps the bounds in registers.
[[gnu::flatten]] void StepMotion() { StepTilesOf<Real>(Tiles, FieldRect); }
