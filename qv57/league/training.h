// Training: the twice-weekly training of the human managers' squads in the nine kinds, the
// assistant's plan, and the training camps held on their booked days.
#pragma once

#include <cstdint>

/// Fields of a manager record that training keeps (byte offsets).
namespace MT {
constexpr int Tagesprogramm = 103;    ///< 4 signed bytes: the camp day programme
constexpr int Einstellungen = 107;    ///< 4 position-group settings, then 9 kind settings (0-3)
constexpr int Lager_Besuche = 560;    ///< bits 0-6: camps visited
constexpr int Lager_Ausgaben = 2224;  ///< 32-bit camp expenses of the season
constexpr int Wert_1 = 2264;          ///< 16-bit weighted measure 1
constexpr int Lager_Beginn = 2274;    ///< 3 x 16-bit first day (0 = free)
constexpr int Lager_Ende = 2280;      ///< 3 x 16-bit last day
constexpr int Lager_Nummer = 2286;    ///< 3 x 16-bit camp 0-15
constexpr int Freie_Tage = 3420;      ///< 32-bit days-off counter
}  // namespace MT

/// A camp's four values, its price per day and its flight cost per player.
struct Trainingslager_Daten {
    uint8_t r[4];
    int32_t tagespreis;
    int32_t flug;
    const char* name;
};
extern const Trainingslager_Daten Trainingslager[16];

/// Write 0 reads the player's value in the kind; otherwise it is set (added with add) within 0..max.
int32_t Trainingswert(int32_t write, uint16_t player, int32_t kind, int32_t value, int32_t add, int32_t max);
void Training_Woche();
void Training_Automatik(int32_t manager);
void Trainingslager_Tag();
void Trainingslager_Einheit(int32_t manager, int32_t camp);
/// Booking index + 1 when the season day lies in one of the manager's camps, else 0.
uint8_t Trainingslager_Gebucht(int32_t manager, int32_t day);
int32_t Lager_Anteil(int32_t a, int32_t b);
