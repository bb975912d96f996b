// The one valuation of a player: his transfer fee and the monthly wage he asks, from age, skills,
// position and two further player values; and the rating of a market bid against the asking price.
#pragma once

#include <cstdint>

/// `player` is a squad slot, or 0xC000 + a player number. Fee and wage (a multiple of 100) come
/// back through the out-parameters; `years` above 5 count as 5; `age_factor` scales the wage by
/// the distance from the peak age.
void Spielerwert_Berechnen(int32_t player, int32_t loan, int32_t percent, uint32_t* fee, uint32_t* wage,
                           int32_t years, int8_t age_factor);
/// The contract in months (years = (months + 6) / 12); fee rounded down to 10,000, wage to 100.
void Spielerwert_Gerundet(int32_t player, uint32_t* fee, uint32_t* wage, int32_t loan, uint8_t months,
                          int32_t percent);
/// The asking fee and wage of a market entry for bid `bid` (its loan bit and months), or -1.
void Marktpreis_Berechnen(const uint8_t* entry, uint32_t* fee, uint32_t* wage, int32_t bid);
/// Rates bid `bid` of the market entry of squad slot `slot`: fee and wage in percent of the asking
/// price; 0 marks the part of the bid that fails.
void Gebot_Bewerten(int32_t slot, const uint8_t* entry, int32_t bid, uint32_t* fee_percent, uint32_t* wage_percent);
