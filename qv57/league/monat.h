// The month of the clubs: offers and board counters, sponsor contracts, the market, every
// player's contract with its extensions, retirements, departures and free transfers, the due
// transfers, the managers' monthly money, measures and line-up upkeep, and the monthly
// settlement of boards and agreements.
#pragma once

#include <cstdint>

/// Fields of a manager record that the month keeps (byte offsets).
namespace MM {
constexpr int Monatszaehler = 663;       ///< months in the line-up histories (0-12)
constexpr int Statistik_A = 2152;        ///< 32-bit monthly statistics
constexpr int Statistik_B = 2156;
constexpr int Summe_A = 2164;            ///< their running sums
constexpr int Summe_B = 2168;
constexpr int Vertragsautomatik = 3116;  ///< contracts are decided without asking
}  // namespace MM

void Monatsereignisse();
