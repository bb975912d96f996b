// The youth teams page: a youth team's table place, the course of its places over the three
// youth league levels, and its funding slider (match/foerderung.h holds the slider).
#pragma once

#include <cstdint>

struct RastPort;

/// The curve's row for an overall rank v (0-35).
int32_t Nachwuchs_Kurve_Y(int32_t v);
/// The number of history entries before the first -1 (102 without one).
int32_t Nachwuchs_Eintraege(const uint8_t* block, int32_t team);

/// Builds and shows the page of youth team 0-2 at (100, 60); returns the team.
int32_t Get_Tabelle_Nachwuchs_Knaben(RastPort* target, RastPort* background, int32_t team);
/// One pass of the page's input: the tab row and the slider.
void Nachwuchs_Eingabe(RastPort* screen);
void Nachwuchs_Freigeben();
