// Team values of a side for the match: six part strengths from the players on the pitch, the
// skill balance and the day's modifier; the players' pitch positions, the twice-weekly
// recovery, the after-effects of a match, the foreigner count and the line-up upkeep.
#pragma once

#include <cstdint>

/// Line-up entry bytes the match uses besides those of the league model.
namespace AM {
constexpr int Note = 0;          ///< training grade 0-7
constexpr int Einstellung = 5;   ///< per-player setting (man-marking weight)
constexpr int Formation_X = 66;  ///< 16-bit formation point the player is meant to hold
constexpr int Formation_Y = 68;
constexpr int Platzierung = 16;  ///< 0 in the eleven, 127 substitute, 126 otherwise
constexpr int Deckung = 74;      ///< two man-marking words (4095 none)
constexpr int Einsaetze_Register = 78;  ///< appearances in registers 0-2, a byte each
constexpr int Einsaetze = 81;    ///< 16-bit total appearances
constexpr int Tore = 92;         ///< 16-bit goals
constexpr int Vorlagen = 94;     ///< 16-bit assists
}  // namespace AM

/// The part weights: keeper, defence, midfield, attack in percent, then the action mask.
extern const uint16_t Mannschaftsteil_Gewichte[6][5];
/// The keeper in goal found by the last part computation (4095 none).
extern uint16_t Torwart_Im_Tor;

int32_t Mannschaftswerte_Setzen(int32_t state, int32_t p, int32_t side, uint16_t team, uint16_t opponent);
/// Bytes 0-6 of a side's engine record.
void Mannschaftsteile_Berechnen(uint16_t team, uint8_t* record);
void Spieler_Position(int32_t manager, uint16_t team, int32_t k, int32_t* x, int32_t* y);
void Spiel_Nachwirkung(int32_t state, int32_t p, int32_t base, int32_t index);
int32_t Auslaender_Zaehlen(int32_t first_slot, int32_t end_slot);
