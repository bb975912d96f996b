// The money of a match day: the attendance of a match and the gate, facility income, season
// tickets, cup income and crowd damage it brings the human managers, with their attendance and
// receipts statistics; the facility income per spectator, a facility's level, the world
// championship's money and the payment of a player's contract bonus.
#pragma once

#include <cstdint>

/// Fields of a manager record that the crowd and the bonuses keep (byte offsets).
namespace MZ {
constexpr int Praemien_Abzug = 328;  ///< bits 5-7: the federation's bonus deduction (0 = none)
constexpr int Ansehen = 546;         ///< the manager's standing 0-100
constexpr int Eintrittspreis = 639;  ///< ticket price in DM
constexpr int Preis_Serie = 641;     ///< 19 ticket prices of the last league home matches
constexpr int Serie_Anzahl = 660;    ///< entries in the two home-match series
constexpr int Zuschlag = 665;        ///< price surcharge in DM while the switch is set
constexpr int Zuschlag_An = 666;
constexpr int Heimspiele = 676;          ///< 3 counts, one per statistics kind
constexpr int Praemien_Summe = 840;      ///< 32-bit: bonuses paid
constexpr int Zuschauer_Serie = 852;     ///< 19 x 32-bit attendances
constexpr int Zuschauer_Rekord = 1836;   ///< 3 x (value, day)
constexpr int Einnahmen_Rekord = 1860;   ///< 3 x (value, day)
constexpr int Zuschauer_Summe = 1884;    ///< 3 x 32-bit
constexpr int Einnahmen_Summe = 1896;    ///< 3 x 32-bit
constexpr int Eintritt_Summe = 2184;     ///< 32-bit gate income
constexpr int Anlagen_Summe = 2188;      ///< 32-bit facility income
constexpr int Masszahl = 2262;           ///< 16-bit weighted first measure
constexpr int Zuschauer_Gegner = 2302;   ///< 3 x 16-bit name offsets
constexpr int Einnahmen_Gegner = 2308;   ///< 3 x 16-bit name offsets
constexpr int Preis_Automatik = 3124;
}  // namespace MZ

/// The attendance limits of facilities 0-9; entries 0 and 4 follow the last stadium measured.
extern int32_t Anlagen_Grenzen[10];

int32_t Zuschauer_Berechnen(uint16_t home, uint16_t away, int32_t flags, int32_t temperature, int32_t weather);
/// The facility income of the manager's stadium for an attendance; exact 0 adds a random factor.
int32_t Stadion_Einnahmen(int32_t manager, int32_t attendance, int32_t exact);
/// 0 for an absent facility, the level byte for facilities 0-13, 1 for the others.
int32_t Anlagen_Stufe(int32_t facility, const uint8_t* stadium);
/// The bonus of kind k of a line-up entry; paid `pay` times when pay is not 0.
int32_t Praemie_Zahlen(int32_t manager, int32_t entry, int32_t kind, int32_t pay);
