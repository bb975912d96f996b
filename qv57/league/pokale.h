// The national and European cups, the league cup, the national-team competitions and the
// promotion round, from their draws to their winners; the kinds the competitions screen offers.
#pragma once

#include <cstdint>

/// The attractiveness of a club of leagues 0-3 in a national cup pairing.
extern const uint8_t Pokal_Reihenfolge_Wert[4];
/// The Intertoto cup's entrant counter (not saved).
extern uint8_t Intertoto_Merker;

/// Adds a kind at the first free place unless present; 1 when it was added.
int32_t Aktiver_Wettbewerb_Hinzu(int32_t kind);
void Aktiver_Wettbewerb_Entfernen(int32_t kind);
/// Copies the kinds up to the first free place (at most 11) and returns their number.
int32_t Aktive_Wettbewerbe_Liste(uint8_t* buffer);

/// Bit 0: European cups, league cup and the season's national-team competition; bit 1: the
/// national cup.
void Saison_Auslosung(int32_t flags);
void Europapokal_Teilnehmer();
void Europapokal_Quali_Land(int32_t league, uint8_t cup_winner, uint8_t cup_runner_up, int32_t uefa_places);
/// 0 none, 1 UEFA or Intertoto cup, 2 champions' cup, 3 cup winners' cup (this season).
int32_t Europapokal_Von_Verein(uint16_t club);
/// Books a played competition kind forward after a match day.
void Wettbewerb_Auswerten(int32_t kind);
/// The table of one group record in the rows; the team at a place is then Gruppe_Team_An_Platz.
struct RastPort;
/// The table of a group record; with a list picture its lines are printed there from row y.
void Gruppe_Tabelle_Berechnen(int32_t record, RastPort* list = nullptr, int32_t y = 0);
uint16_t Gruppe_Team_An_Platz(int32_t record, int32_t place);
/// Home ground and order of the national cup pairs of one round.
void Pokal_Heimrecht(int32_t count, int32_t offset);
/// Presents a competition's draw through the other-matches quick call.
void Auslosung_Praesentieren(int32_t record);
/// Set while a draw is presented: the season menu then neither draws nor answers its competition list.
extern uint8_t Auslosung_Aktiv;
