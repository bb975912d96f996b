// The winter's indoor tournaments: five fields of eight with their hosts, start money and
// ranking points, and the MASTERS of the title holders and the best-ranked clubs.
#pragma once

#include <cstdint>

/// Ranking points per final place 1-4, times the tournament's level.
extern const uint8_t Hallen_Platzpunkte[4];
/// The title holders placed in the MASTERS field, and their number (then the field's count).
extern uint16_t Masters_Teilnehmer[3];
extern uint16_t Masters_Anzahl;
/// Clubs 0-39 by ranking points, highest first (after Hallen_Rangliste).
extern uint16_t Hallen_Rangfolge[40];

void Hallenturnier_Vorbereiten();
void Hallen_Stufe_Berechnen();
void Hallen_Punkte_Vergeben(uint16_t club, int32_t place);
void Masters_Teilnehmer_Setzen();
bool Ist_Masters_Teilnehmer(uint16_t team);
/// 20 + the number of clubs with points.
int32_t Hallen_Rangliste();
void Masters_Feld_Bilden();
/// The end of an event: q holds final winner, third-place winner, final loser, third-place loser.
void Hallenturnier_Abschluss(const uint16_t* q, int32_t n);

struct RastPort;
/// The ranking screen's line colours: qualifying while the MASTERS field would still take
/// the club, else normal. Returns the rows.
int32_t Hallen_Zeilen_Farben(uint32_t* colours, int32_t rows);
/// The ranking screen's side panel: the current tournament and the points of its four places.
void Turnier_Tabelle_Zeigen(RastPort* picture, int32_t y);
/// Computes the ranking and shows it as a table (mode as Show_Tabelle); the picture is kept
/// until the screen closes.
RastPort* Hallen_Rangliste_Zeigen(int32_t mode);
void Hallen_Rangliste_Schliessen();
