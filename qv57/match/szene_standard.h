// The set-piece goal scenes. Side 1: the home team attacks. Player numbers 4095 (or -1) mean
// none; A is the scorer or kicker, B a second player, C the goalkeeper's side.
#pragma once

#include <cstdint>

void Szene_Elfmeter(int32_t side, int32_t goal, int32_t a, int32_t c);
/// distance: metres from the goal line; row: 0-25 across the pitch.
void Szene_Freistoss(int32_t distance, int32_t row, int32_t side, int32_t goal, int32_t a, int32_t c);
/// flag_side 0 or 1 picks the corner flag.
void Szene_Ecke(int32_t side, int32_t flag_side, int32_t goal, int32_t a, int32_t b, int32_t c);
