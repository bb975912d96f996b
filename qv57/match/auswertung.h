// The evaluation of a played match: the score replayed from its events, scorers and providers,
// the TV report's scenes and line, the players' grades, best and weakest player, and the
// eleven of the day.
#pragma once

#include <cstdint>

extern const uint8_t Note_Grenzen[5];
/// A scene of the TV report.
struct TV_Szene {
    uint8_t minute, seite, tor, verwarnt, verwiesen, code, detail;
    uint32_t spieler1, spieler2;
};
extern TV_Szene TV_Szenen[50];
extern int32_t TV_Szenen_Anzahl;
extern uint8_t Auswertung_Fertig;

void Spiel_Auswerten(int32_t state, int32_t p);
void TV_Szene_Merken(int32_t minute, int32_t side, int32_t goal, int32_t booked, int32_t sent_off, int32_t code,
                     int32_t detail, uint32_t player1, uint32_t player2);
void Elf_Des_Tages(int32_t state);
void TV_Bericht_Zeigen(int32_t state);
int32_t Spiel_Art_Index(int32_t state, int32_t base);
const char* Spiel_Art_Name(int32_t state, char* text);
int32_t Gleich_Wert(int32_t a, int32_t b);
/// The grade 1-6 of a player's points.
int32_t Note_Von_Punkten(int32_t points);
