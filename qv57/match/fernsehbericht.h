// The television sports report after a match day: its opening with the station logo, the
// eleven of the day, the day's summary and, per match shown, the minute ticker with its event
// list, in which chances with a stored scene are played in three dimensions.
#pragma once

#include <cstdint>

#include "match/auswertung.h"

/// A line of the ticker's event list (16 bytes).
struct TV_Zeile {
    uint8_t art;      ///< 1 chance before its outcome, 2 goal, 3 yellow, 4 red, 5 yellow-red card
    uint8_t chance;   ///< the chance kind: 3 free kick, 4 penalty
    uint8_t seite;    ///< 0 home, 1 away
    uint8_t tore_gast, tore_heim, minute;
    uint8_t frei[2];
    uint32_t spieler, spieler2;  ///< 4095 none
};
static_assert(sizeof(TV_Zeile) == 16);
constexpr int32_t TV_Zeilen_Max = 30;
extern TV_Zeile TV_Zeilen[TV_Zeilen_Max];
extern int32_t TV_Zeilen_Anzahl;

/// The match screen's events: a list of the caller (M_Alloc) with its count, freed by the
/// ticker at its end.
extern TV_Szene* TV_Ereignisse;
extern int32_t TV_Ereignisse_Anzahl;

/// One of the eleven of the day.
struct TV_Elf_Eintrag {
    uint16_t verein, spieler;
};

/// The scene the ticker hands to TV_Torszene: score so far, minute, scorer, provider, side,
/// chance kind and whether it ended in a goal.
struct TV_Szenen_Daten {
    int32_t tore_heim, tore_gast, minute;
    uint32_t schuetze, vorlage;
    int32_t seite, chance, tor;
};
extern TV_Szenen_Daten TV_Szene_Aktuell;
/// 1 while TV_Torszene plays its scene.
extern int32_t TV_Szenen_Modus;

/// The ticker area, saved around a scene.
constexpr int32_t TV_Ticker_X = 68, TV_Ticker_Y = 116, TV_Ticker_W = 508, TV_Ticker_H = 240;

void TV_Bericht_Start(int32_t flag);
void Elf_Des_Tages(const TV_Elf_Eintrag* eleven);
void Spieltag_Uebersicht(const char* title, int32_t count1, int32_t count2, int32_t spectators, int32_t goals);
void Spiel_Ticker(const char* title, int32_t number, uint16_t home, uint16_t away, int32_t length);
void TV_Torszene(uint16_t home, uint16_t away, int32_t home_goals, int32_t away_goals, const char* title,
                 int32_t minute);

/// The layout-coded text of an event line; empty for a kind without a line.
void TV_Zeile_Text(const TV_Zeile& line, char* text, int32_t size);
/// Draws the last 12 lines into the ticker picture over its ground.
void Ereignis_Liste(struct RastPort* ticker, struct RastPort* ground);
/// The score panel at (190, 54) from the background, written with the score digits.
void Spielstand_Zeigen(int32_t home, int32_t away);
