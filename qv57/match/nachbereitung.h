// After each match: the clubs' all-time records and series, the players' form drift, card
// registers and suspensions, and the appearance, goal and assist statistics.
#pragma once

#include <cstdint>

/// The card register of a match state's kind (-1 none).
extern const int8_t Karten_Register[16];
/// The global form phase (0-2, not saved).
extern uint8_t Form_Phase;

void Vereinsrekorde_Buchen(const uint16_t* pairing, const int32_t* goals);
void Rekord_Pruefen(uint16_t club, int32_t k, int32_t g, int32_t h, int32_t lower, int32_t wa, int32_t wb,
                    uint16_t opponent);
void Spieler_Nachbereitung(int32_t state, int32_t p);
void Einsatz_Buchen(int32_t kind, int32_t player, int32_t manager, int32_t position, int32_t mode, int32_t minute);
int32_t Ereignisse_Zaehlen(int32_t state, uint16_t team, int32_t a, int32_t b);
int32_t Aufgestellte_Zaehlen(uint16_t club);
