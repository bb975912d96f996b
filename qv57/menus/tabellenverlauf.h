// The table-place curve of a league club: one bar per matchday played, higher for a better
// place, coloured by the zone of the table the club stood in.
#pragma once

#include <cstdint>

struct RastPort;

/// The club's place (0 top) on matchday d of the place history, -1 outside it.
int32_t Tabellenverlauf_Platz(uint16_t club, int32_t d);
/// Draws the curve with the foot of the first bar at (x - 8, y), bars 4 pixels apart.
void Tabellenverlauf_Zeichnen(RastPort* picture, int32_t x, int32_t y, uint16_t club);
