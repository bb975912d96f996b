// The board vote: the members rate the current manager in finance, team success and club
// organisation, thirty ballots run on the screen with a needle between two states, and below
// half the votes he is dismissed and must take one of the job offers.
#pragma once

#include <cstdint>

struct RastPort;

/// Per ballot: for and against of each area (finance, team, organisation), then the overall
/// for and against shares.
struct Wahl_Gang {
    int32_t werte[8];
};
/// The result record the screen draws: the eight values of the ballot shown and its needle level.
extern int32_t Wahl_Ergebnis[9];
/// The ballots 1-30 of the last vote (index 0 is ballot 1) and its three ratings with the 10 added.
extern Wahl_Gang Wahl_Gaenge[30];
extern int32_t Wahl_Noten[3];
/// The club-standing byte of a manager record.
constexpr int MH_Vereins_Ansehen = 3437;

/// 51 without a vote in game kind 2; else 1 when he keeps his job, 0 after he took a new club.
int32_t Vereinswahl();
/// The three ratings of the current manager; stores the remembered values (steps 1-4).
void Wahl_Noten_Berechnen(int32_t* finance, int32_t* team, int32_t* organisation);
/// The thirty ballots from the ratings (steps 5-6).
void Wahl_Gaenge_Berechnen(const int32_t* ratings);
/// The needle level 0-16 of ballot b (1-30).
int32_t Wahl_Zeiger_Stufe(int32_t b);
/// Ballot b (1-30) into the result record, drawn over the table into the work picture (440 x 340)
/// and shown at (100, 60).
void Wahl_Gang_Zeigen(RastPort* work, int32_t b);
void Get_Tabelle_Vereinswahl();
void Wahl_Balken(RastPort* picture, const int32_t* values);
void Wahl_Zeiger(RastPort* picture, int32_t x, int32_t y, int32_t level);
void Wahl_Freigeben();
