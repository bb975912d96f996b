// The national and European cups, the league cup, the national-team competitions and the
// promotion round, from their draws to their winners; the kinds the competitions screen offers.
#pragma once

#include <cstdint>

/// Adds a kind at the first free place unless present; 1 when it was added.
int32_t Aktiver_Wettbewerb_Hinzu(int32_t kind);
void Aktiver_Wettbewerb_Entfernen(int32_t kind);
/// Copies the kinds up to the first free place (at most 11) and returns their number.
int32_t Aktive_Wettbewerbe_Liste(uint8_t* buffer);
