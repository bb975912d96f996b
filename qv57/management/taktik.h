// The tactics page of the club management, as its hosts (the set-up menu and the match-day
// menu) use it: build and show, one poll of the pointer, the release of its pictures.
#pragma once

#include <cstdint>

struct RastPort;

/// The eleven tactics settings in the manager record (setting n at byte Taktik_Basis + n - 1).
constexpr int Taktik_Basis = 120;

void Get_Tabelle_Taktik(RastPort* target, RastPort* background);
/// The area 0-11 clicked with the left button, else -1; for area 10 the slider value 0-10 out.
int32_t Taktik_Eingabe(int32_t* slider);
void Taktik_Bilder_Freigeben();
