// Approaches of computer clubs for a human manager's players, and the national team: its
// nomination of the best German players and its hand-over to a human manager and back.
#pragma once

#include <cstdint>

// The four courting records `Umwerbung` lie in the game state: bits 0-4 the manager, bits
// 10-21 the player, bit 31 a richer offer; -1 free. Record k belongs to market place 40 + k.

/// Bytes of a manager record the national hand-over reads and copies.
namespace MN {
constexpr int National_Option = 557;     ///< the manager coaches the national team
constexpr int Bild = 562;                ///< portrait, taken by the national record
constexpr int Vertragsautomatik = 3116;  ///< taken back from the national record
}  // namespace MN

/// The first free courting record 0-3, 4 when all are taken.
int32_t Umwerbung_Frei();
/// One chance of an approach for manager m's squad; -1 when no club bid.
int32_t Spieler_Umwerben(int32_t manager);
/// Record number 1-4 of the approach for the player (manager -1: any), 0 when none.
int32_t Umworben_Finden(int32_t manager, uint16_t player);
/// The current manager's answer for the courted player of squad slot `slot`, line-up entry e.
void Umwerbung_Entscheiden(int32_t slot, int32_t entry);

void Nationalkader_Leeren();
/// Fills the national squad on the nomination day; the national-mode flag.
bool Nationalkader_Nominieren();
/// Swaps manager records a and b with their line-up tables and menu blocks.
void Manager_Tauschen(int32_t a, int32_t b);
int32_t Nationalteam_Beginnen(int32_t value);
int32_t Nationalteam_Beenden(int32_t value);
