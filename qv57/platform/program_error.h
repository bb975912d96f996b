// Numbered program errors, trace names, the play-time picture and the division trap.
#pragma once

#include <cstdint>

/// Shows the program-error notice for codes of 100 and above; the game then goes on.
void Program_Error(int32_t code);
