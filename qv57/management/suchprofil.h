// The evaluations the transfer screens, the weekly transfer processing and the player search
// share: a player against a manager's search profile, the profile of the player a club needs, a
// squad summed up by position, how firmly a player is bound to his club, and the purchase ban.
#pragma once

#include <cstdint>

struct RastPort;

/// Bytes of a 26-byte search profile: positions, age and strength ranges, skills, player types,
/// price classes.
namespace SP {
constexpr int Groesse = 26;
constexpr int Positionen = 0;  ///< 4 bytes; bit 6 of byte 0 switches the profile off
constexpr int Alter = 4;       ///< age field range (age - 16), inclusive
constexpr int Staerke = 6;
constexpr int Skills = 8;      ///< 3 bytes: the skills in bits 14-20, 7-13, 0-6
constexpr int Typ = 11;        ///< 4 bytes: X low/Y low, X low/Y high, X high/Y low, X high/Y high
constexpr int Preis = 15;      ///< 3 bytes: price classes 0-2
}  // namespace SP

/// Profile k (0-4) of manager m, null outside.
uint8_t* Suchprofil(int32_t m, int32_t k);
/// Tests the player against profile k of manager m (an entry given: a market entry of him); true
/// on a hit, which profile 0 with an entry announces.
bool Suchprofil_Pruefen(int32_t m, const uint8_t* entry, uint16_t player, int32_t announce, int32_t k);
/// The 18-byte profile of the player the club needs; values: the mean strength per position.
void Vereinsbedarf_Profil(uint8_t* profile, const uint16_t* values, uint16_t club);

/// One row of the squad analysis: per position 0-3, row 4 the whole squad.
struct Kader_Analyse_Zeile {
    int32_t anzahl;      ///< players x 10 (the whole squad divided by 4)
    int32_t alter;       ///< mean age field x 10
    int32_t skill[3];    ///< means of the skills in bits 14-20, 7-13, 0-6
    int32_t staerke;     ///< mean strength x 10
    int32_t wert;        ///< value development 0-2
    int32_t typ[2];      ///< trait balances 0-4: trait Y (bits 24-26), trait X (bits 21-23)
};
extern Kader_Analyse_Zeile Kader_Analyse_Werte[5];
/// Sums up the club's squad (the first 11 slots unless whole); mean strengths per row into out;
/// with draw a bar chart of the four positions at x, y.
void Kader_Analyse(RastPort* surface, int32_t x, int32_t y, uint16_t club, int32_t whole, int32_t* out, int32_t draw,
                   int32_t scale);

/// 100 for a human manager's club (m given), 82-210, or 255 when the player refuses to move.
int32_t Wechselbereitschaft(uint16_t player, uint16_t club, int32_t m);
/// True (with a message) when the football association banned the manager from buying.
bool Kaufverbot_Pruefen(const uint8_t* record);
