// The offer to enlarge a club's stand: computer clubs take it, a human manager is asked.
#pragma once

#include <cstdint>

/// Building weeks of the 30 stadium projects.
extern const uint8_t Projekt_Wochen[30];
/// Blocks of 1,000 places a stand section can hold at most.
extern const uint8_t Block_Grenze[8];

/// Decides whether the club gets an enlargement offer this time and runs it.
void Stadion_Ausbau_Angebot(uint16_t club);
