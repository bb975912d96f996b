// Young players: the youth fill-up that recycles an old computer-club player into a 16-20 year
// old, and the talent scout's search, question and transfer.
#pragma once

#include <cstdint>

#include "league/kader_niveau.h"

/// Fields of a manager record that youth and the scout keep (byte offsets).
namespace MJ {
constexpr int Ansehen = 546;         ///< standing 0-100
constexpr int Bonitaet = 640;        ///< credit rating 0-100
constexpr int Talent_Wunsch = 667;   ///< bit p: the scout looks for position p
constexpr int Talent_Perioden = 668;  ///< scout periods left (0 = no scout)
constexpr int Talent_Optionen = 669;  ///< bit 1: also beyond the first 90 clubs
constexpr int Jugend_Wunsch = 1760;  ///< 4 bytes: youth position wishes
}  // namespace MJ

/// Returns 1 when a youth player joined or a message refused the request, else 0.
int32_t Jugendspieler_Ergaenzen(int32_t automatic, int32_t level, int32_t keep_level);
int32_t Jugendspieler_Holen(int32_t level, int32_t keep_level);
/// The player number of a talent for the current manager, 0 when none.
int32_t Talent_Suchen();
/// Variant 0-3 draws the level from the club's league range; any other value is the level.
void Kader_Niveau_Setzen(uint16_t club, int32_t variant);
int32_t Talent_Uebernehmen(uint16_t player);
/// Asks the current manager whether to take the talent.
bool Talent_Angebot(uint16_t player);
/// One period of the current manager's talent scout.
void Talentsucher_Schritt();
