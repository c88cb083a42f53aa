// RoundCoord and GoalReached on the game state, in the motion's real type.
#include "board/goal.h"

#include "board/goal_of.h"

std::int32_t RoundCoord(Real x) { return RoundCoordOf<Real>(x); }

bool GoalReached() { return GoalReachedOf<Real>(Tiles, FieldRect); }
