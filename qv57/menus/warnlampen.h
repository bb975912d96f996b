// The warning lamps of the quick-call bar: each icon lights when something in the manager's
// affairs calls for attention in the menu it opens.
#pragma once

#include <cstdint>

constexpr int32_t Warnlampen_Anzahl = 10;
/// The lamps last computed, 1 lit, in icon order.
extern uint8_t Warnlampen[Warnlampen_Anzahl];
/// The lamps the bar shows now; the bar is redrawn only when a lamp differs from them.
extern uint8_t Schnellzugriff_Zustand[Warnlampen_Anzahl];

/// Computes the manager's lamps and redraws the bar when one changed (only during a turn).
void Warnlampen_Berechnen(int32_t manager);
/// 1 when the manager record's finances call for the balance sheet.
int32_t Finanz_Pruefung(const uint8_t* record);
