// Scripted goal answers: the ai tests link with --wrap for GoalTypeHandler, so that a test can
// put its own handler in a goal type's place; the real row stands again after each test.
#pragma once

#include "ai/goal.h"

/// Puts another handler in the type's place (0..60) and returns the one it replaces.
CGoal::Handler SetGoalTypeHandler(int type, CGoal::Handler handler);
