// The match's settings grid: one 24 x 10 cell per entry of the settings table.
#pragma once

#include <cstdint>

struct RastPort;

constexpr int32_t Einstellung_Zelle_X0 = 67, Einstellung_Zelle_Y0 = 24;
constexpr int32_t Einstellung_Zelle_Breite = 24, Einstellung_Zelle_Hoehe = 10;

/// Draws cell (row, column) on the picture: columns 7 and 8 print their value (8 halved); a
/// disabled cell is shaded.
void Einstellung_Zelle_Zeichnen(RastPort* picture, int32_t column, int32_t row);
