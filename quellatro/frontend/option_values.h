// The registry names of the ten option values of the single-player (DEFAULT_) and the
// multiplayer (DEFAULT_MULTIPLAYER_) games, as the option pages and the summaries use them.
#pragma once

#include <cstdint>

struct GameOptions;

enum OptionValue { kOptionGameType, kOptionPower, kOptionWealth, kOptionTerritoryGoal, kOptionScreenRes,
                   kOptionEconomy, kOptionOpponents, kOptionMoney, kOptionHoods, kOptionBusinesses,
                   kOptionValueCount };

/// The registry value name of an option of the single-player (0) or multiplayer (1) game.
const char* OptionValueName(int multiplayer, OptionValue value);
void WriteOptionValue(int multiplayer, OptionValue value, uint32_t number);
/// Writes all ten values of a record.
void WriteOptionValues(int multiplayer, const GameOptions& options);
