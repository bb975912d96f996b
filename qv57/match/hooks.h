// What the match day calls of Parts built elsewhere or later: attendance and
// money, the reports, interviews, the football pool, the weekly measures, the presentation
// board and the menus.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "league/woche.h"
#include "match/bericht.h"
#include "match/interviews.h"
#include "match/szene.h"
#include "match/zuschauer.h"

// Attendance and money (the crowd and the bonuses in match/zuschauer.h).

// The live display's on and off (the scoreboard of match/anzeige.h draws it), its lines, and
// the other match screens.
int32_t Praesentation_Start(int32_t value);
void Praesentation_Schliessen();
void Praesentation_Zeilen(const char* const* lines, int32_t count, int32_t flag);
/// Frees the 3-D world (match/szene3d.h).
void End_Scene();
/// Plays the current recording (kind 0) or stages a set piece (1-3) in three dimensions.
void Szene_3D_Zeigen(uint16_t home, uint16_t away, int32_t match, int32_t kind, int32_t flag);
void Ergebnistafel_Oeffnen(int32_t flag);
void Ergebnistafel_Schliessen();
int32_t Halbzeit_Ablauf();
int32_t Pause_Menue(const char* title);
void Elf_Anzeigen(const uint16_t* eleven);
void TV_Bericht_Anzeigen(const char* kind, int32_t cautions, int32_t sendings_off, int32_t attendance,
                         int32_t counter);
void TV_Zeile_Anzeigen(const char* text, int32_t attendance, uint16_t home, uint16_t away, int32_t minute);
/// Whether the live display is on, and its pause switch.
extern uint8_t Praesentation_Aktiv;
extern uint8_t Praesentation_Pause;

// Menus.
void Aufstellung_Im_Spiel(int32_t manager);
void Auswechsel_Dialog(uint16_t team, int32_t state, int32_t p);
void Liga_Tabelle_Zeigen(int32_t league, uint16_t club, int32_t view);
