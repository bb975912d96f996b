// Fielding and judging a team: the automatic line-up of eleven, bench and reserves, the team
// strength from a mix of skills and positions, a club's table place after the latest
// matchday, and shirt numbers no team-mate wears.
#pragma once

#include <cstdint>

/// Set while the season loop reorganises squads: the automatic line-up then does nothing.
extern uint8_t Aufstellung_Sperre;
/// The foreigner limit's switch (on as shipped).
extern uint8_t Auslaenderregel;
/// The highest single-player value of the last squad sum.
extern int32_t Staerke_Maximum;
/// The position kind of each pitch depth 0-350, and of each depth zone 0-19.
extern const uint8_t* const Position_Nach_Tiefe;
extern const uint8_t Zonen_Position[20];
/// The kind wanted at line-up positions 11-23 (9 any).
extern const uint8_t Bank_Position[13];
/// The pitch points of the sides of the day's displayed matches: record 2m home, 2m + 1 away.
extern int32_t Aufstellung_Punkte[12][11][2];

/// Mode 0-99: eleven-only into output record mode; 100: full selection; 101: eleven-only
/// without output. Bit 7 adds the improvement pass.
void Auto_Aufstellung(uint16_t club, int32_t mode);
/// Mask bits: 0-2 skills A, B, C, 3 the club's bonus, 4-7 the positions, 8 the marked eleven
/// only, 9 the sum instead of the average, 10 without injured or suspended players.
void Mannschaftsstaerke(uint16_t club, uint16_t mask, uint16_t* strength, uint8_t* count);
/// 0 first; -1 before the league's first matchday; 2 for teams outside the leagues.
int32_t Get_Tabellenplatz(uint16_t team);
void Rueckennummer_Vergeben(uint16_t player, int32_t first_slot);
