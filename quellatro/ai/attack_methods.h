// How one strike of an attack on a rival's income is carried out: the method a first strike
// draws by the diplomacy status, and the method of the second strike that follows at war.
#pragma once

/// The method (0..4 for "Attack IBusiness" and "Attack Legal", 0..3 for "Attack Protection")
/// of a first strike of the goal type at the status towards the rival, for a draw 0..9.
int DrawAttackMethod(int goalType, int status, int draw);
/// The second strike at war: the method before the first one, or method 1 after method 0.
inline int SecondStrikeMethod(int first) { return first == 0 ? 1 : first - 1; }
