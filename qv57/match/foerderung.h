// The youth page's funding slider: a new position sets the shown youth team's monthly funding
// and shows the amount in a value box beside the slider.
#pragma once

#include <cstdint>

#include "platform/kit/scroll_ball.h"

/// The youth team on show (0 "Schüler", 1 "Jugend", 2 "Junioren"), set by the youth page.
extern int32_t Jugend_Seite_Team;
/// The slider of the page (positions 0-100), kept between calls.
extern Scroll_View Foerderung_Schieber;
/// The last position handled, -1 before the first.
extern int32_t Foerderung_Letzte;
/// The funding of youth team t of manager m (DM), in the youth block.
int32_t Foerderung_Betrag(int32_t manager, int32_t team);

void Foerderung_Regler();
void Wert_Kasten(const char* text, int32_t x, int32_t y, int32_t w, int32_t h);
void Foerderung_Freigeben();
