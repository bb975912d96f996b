// The minute loop: one period of every match of the day, minute by minute, one chance test per
// side; chances become shots and goals, set pieces and penalties, booked as they happen.
#pragma once

#include <cstdint>

/// What the loop shares with the engine and the shoot-out: scorer, assisting player and keeper
/// in goal (4095 none), the set piece (0 open play, 1 free kick, 2 penalty, 3 corner), the
/// distance in metres, the header flag, the shot-taken flag.
extern uint16_t Torschuetze;
extern uint16_t Vorlagengeber;
extern uint16_t Torwart;
extern uint8_t Standard;
extern int32_t Schuss_Distanz;
extern uint8_t Kopfball;
extern uint8_t Schuss_Erfolgt;
/// The minute being played (also the display minute).
extern int32_t Spielminute;
/// Set while the loop runs.
extern uint8_t Spiel_Im_Gang;
/// A pause was requested (the live screen's board update sets it).
extern uint8_t Pause_Anfrage;
/// A pitch rebuild is pending.
extern uint8_t Spielfeld_Neu;
/// The replay flag the shoot-out reads, and the side that conceded last.
extern uint8_t Wiederholung_Flag;
extern uint8_t Gegentor_Seite;

/// One period over all matches of the day; at the end of a first period the half-time result.
int32_t Spielminuten_Schleife(int32_t first, int32_t last, int32_t stoppage, int32_t extra_time);
/// The chance-frequency threshold of side own against other (the two bytes 8).
int32_t Chancen_Schwelle(int32_t own8, int32_t other8, int32_t indoor, uint16_t own_traits, uint16_t other_traits);
/// Maps the chance quality 2-24 (clamped) to 13-33.
int32_t Chancen_Qualitaet(int32_t q);
