// The penalty shoot-out of a level knock-out tie, the choice of a set piece's taker and the
// outcome of a penalty kick.
#pragma once

#include <cstdint>

/// The taker chosen last and his taker value.
extern uint16_t Schuetze;
extern int32_t Schuetzen_Wert;
/// For a human manager's side: 1 per line-up place that may still shoot.
extern uint8_t Elfmeter_Verfuegbar[11];

void Elfmeterschiessen(int32_t state, int32_t* goals, const uint16_t* teams, int32_t shown);
/// Kind 0 open play, 1 assist, 2 penalty or free kick, 3 corner; bit 7 reuses the last squad
/// range; exclude 4094 for none.
uint16_t Ausfuehrenden_Waehlen(uint16_t team, int32_t kind, uint16_t exclude);
/// 1 = scored. Forced with bit 7 gives bits 0-6 as the outcome.
int32_t Elfmeter_Ausgang(uint16_t taker, int32_t shown, int32_t forced);
