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

/// The ranking table's line colours: qualifying while the MASTERS field would still take
/// the club, else normal. Returns the rows.
int32_t Hallen_Zeilen_Farben(uint32_t* colours, int32_t rows);
/// The ranking table's title: the tournaments played so far (none yet: the ranking's own
/// name), with the date on the right.
void Hallen_Rangliste_Titel();
