// What a human manager's club earns and spends in a month, the figures derived from it, and the
// club standing that sizes sponsor offers and once a season pays the title money.
#pragma once

#include <cstdint>

/// Monthly running costs of the manager's stadium; 0 for the national team.
int32_t Stadion_Kosten(int32_t manager);
/// Monthly income of the current manager's stadium facilities.
int32_t Stadion_Einnahmen();
/// Monthly bonus cost of one contract (a line-up entry); an expected place of -1 is projected.
int32_t Spieler_Praemien(int32_t manager, int32_t expected_place, const uint8_t* entry, uint16_t player,
                         int32_t adjust);
/// Squad costs: flag 2 salaries, 8 insurance, 1 bonuses, 4 also into the statistics.
int32_t Spieler_Kosten(int32_t manager, int32_t flags);
/// The current manager's monthly income and expenses; with book also into his statistics.
int32_t Einnahmen_Berechnen(int32_t book);
int32_t Ausgaben_Berechnen(int32_t book);
/// Spectators needed per home match to cover the current manager's costs.
int32_t Benoetigte_Zuschauer();
/// Club standing 0-100; with pay a human manager's club also receives its title money.
int32_t Vereins_Ansehen(uint16_t club, int32_t pay);
/// Months left in the season by calendar month (1-12).
int32_t Saison_Restmonate(int32_t month);
