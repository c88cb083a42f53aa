// One motion step of the five tiles: pairwise collisions, then walls and the move.
#pragma once

// Advances Tiles by one step within FieldRect. Accepts any positions (overlapping, coincident, outside the
// field, infinite). Allocates nothing, locks nothing, calls nothing.
void StepMotion();
