// The two random generators. GameRandom drives every decision of the simulation and must
// give the same numbers on every machine of a network game; SystemRandom is for choices
// that need not agree between machines (sounds, speech, music order, portraits).
#pragma once

#include <cstdint>

/// Next value 0..32767 of the game generator (seed = seed * 214013 + 2531011).
int32_t GameRandom();
/// The value the next GameRandom would return; the seed stays as it is.
int32_t GameRandomPeek();
/// Sets the game generator's seed.
void GameRandomSeed(uint32_t value);
/// The game generator's seed as it stands: GameRandomSeed with it continues the same numbers.
uint32_t GameRandomState();
/// Moves the game generator on by n draws whose values nobody reads: the seed n GameRandom
/// calls would leave.
void GameRandomSkip(uint32_t n);

/// Next value 0..32767 of this thread's own generator (same rule; every thread starts at 1).
int32_t SystemRandom();
/// Sets this thread's SystemRandom seed.
void SystemRandomSeed(uint32_t value);
