// The decisions a manager takes during a match, made by the computer: each side's tactic,
// substitutions, the consequences of a whistled foul, injuries with the insurance payment and
// the automatic man-marking before the match.
#pragma once

#include <cstdint>

/// A substitution the computer could not make in a running scene, made at its end.
struct Wechsel_Anfrage {
    uint16_t team = 0;
    int32_t slot = -1;
    int32_t kind = 0;
    int32_t manager = -1;
};
extern Wechsel_Anfrage Wechsel_Wunsch;
/// The injury weeks by injury kind 0-31.
extern const uint8_t Verletzung_Wochen[32];

void Computer_Taktik(uint16_t team, uint16_t opponent, int32_t own, int32_t other, int32_t p, int32_t side,
                     int32_t minute, int32_t state);
int32_t Auswechslung(uint16_t team, int32_t protect, int32_t kind);
void Auswechslung_Melden(uint16_t team, uint16_t in, uint16_t out, int32_t side);
int32_t Foul_Folgen(int32_t slot, int32_t forced, int32_t side);
void Verletzung(int32_t slot, int32_t kind, int32_t flag, int32_t manager);
void Manndeckung_Zuweisen(int32_t ma, uint16_t ta, int32_t mb, uint16_t tb, int32_t strength, int32_t r);
/// The end-of-match processing of a pairing.
void Spiel_Ende_Verarbeiten(int32_t state, int32_t p);
