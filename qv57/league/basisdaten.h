// The base data read at every start (textd.blk, K7.MEN, K7.DAT, K7D.MAN), the starting skills
// of the league clubs' players, and what a new game draws afresh.
#pragma once

#include <cstdint>

/// Set by a start option beginning with "F": the version byte of textd.blk is not tested.
extern uint8_t Startparameter;

/// Reads the base data into the world's tables; any failure ends the program.
void Basisdaten_Laden();
/// The new game's draws and set-up; true when the set-up loaded a saved game instead.
bool Welt_Initialisieren();
void Liga_Tabellen_Ableiten();
void Team_Zufallswerte(int new_game);
/// Target bits 0-11 the strength, bit 12 keeps the age.
void Spieler_Zufallswerte(int32_t player, int32_t target);
/// The league strength ranges (lo, hi) of leagues 0-8.
extern const uint8_t Liga_Staerke[9][2];

/// 16-bit and 32-bit fields of a competition record.
uint16_t Wettbewerb_U16(int record, int offset);
void Wettbewerb_U16_Setzen(int record, int offset, uint16_t value);
