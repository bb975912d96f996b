// Postponed league matches: winter cancellations and moved matches with their new dates in the
// season calendar, the day's postponed matches for the match creation, and their results
// written back into the league results.
#pragma once

#include <cstdint>

/// First and last season day of the winter break, in which no replacement date is chosen.
constexpr uint16_t Winterpause_Beginn = 150;
constexpr uint16_t Winterpause_Ende = 200;
constexpr int Verschoben_Anzahl = 40;

/// Calls off some of a home league's matches of its current matchday on a winter day.
void Spielausfall_Pruefen(int32_t day, int32_t league);
/// Finds a new day for pairing p of matchday m and fills record i; mark 0xCD (weather, from
/// five days on, at random) or 0xCE (exactly the first free day from the day on).
bool Ersatztermin_Suchen(int32_t day, int32_t league, int32_t pairing, int32_t record, uint8_t mark,
                         int32_t matchday);
/// 1 + the last record of a postponed match on that day in that league in which the club
/// plays, 0 when none.
int32_t Verschobenes_Spiel_Suchen(int32_t day, uint16_t club, int32_t league);
void Verschobene_Spiele_Heute();
/// Mode 0: the day's results go back into the league and the records are freed; mode 1: the
/// club's postponed matches of that day are cancelled.
void Verschobene_Spiele_Abschliessen(int32_t day, int32_t mode, uint16_t club);
