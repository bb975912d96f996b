// The season turn's money: the season prizes, and each human manager's audit with his credit
// rating, taxes and refunds, the federation's licence conditions and the players' bonuses for
// the final place.
#pragma once

#include <cstdint>

/// Fields of a manager record that the audit keeps (byte offsets).
namespace MS {
constexpr int Bonitaet = 640;         ///< credit rating 0-100
constexpr int Vortrag = 800;          ///< 32-bit amount carried into the reference balance
constexpr int Steuer = 828;           ///< 32-bit tax paid on the last taxed profit
constexpr int Letzter_Gewinn = 832;   ///< 32-bit last taxed profit
constexpr int Saisonstatistik = 2172;  ///< 72 bytes cleared at the turn
}  // namespace MS

/// One entry of a league's player ranking.
struct Ranglisten_Eintrag {
    uint16_t slot, team, a, b;
};

void Saisonpraemien();
void Saisonabschluss_Finanzen();
/// Decides a licence condition for the current manager into Auflagen_Neu.
void Lizenzauflagen();
/// Pays the first place bonus of a line-up entry that pays; returns it.
int32_t Saisonbonus_Spieler(int32_t manager, int32_t entry, int32_t place, int32_t pay);
/// The ten best players of a league's clubs; flags bit 0 human clubs only, 1 count A, 2 count B.
void Spieler_Rangliste(int32_t league, int32_t flags, Ranglisten_Eintrag out[10]);
