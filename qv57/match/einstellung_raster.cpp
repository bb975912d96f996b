// The match's settings grid. Columns 0-6 hold switches whose symbols the grid does not draw;
// columns 7 and 8 hold numbers. An entry the game mode locks (bit 7 or 6) is shaded unless it
// holds the "always" value 2.
#include "match/einstellung_raster.h"

#include <cstdio>

#include "league/spieldaten.h"
#include "menus/einstellungen.h"
#include "platform/kit/shapes.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace {

constexpr int32_t kWert_Farbe = 0xFFFF;  // a non-zero number
constexpr int32_t kNull_Farbe = 0x8410;  // zero

}  // namespace

void Einstellung_Zelle_Zeichnen(RastPort* picture, int32_t column, int32_t row) {
    if (!picture || column < 0 || column > 8 || row < 0 || row >= 20) return;
    const uint8_t entry = Einstellungen[Einstellung(row, column)];
    const int32_t x = Einstellung_Zelle_X0 + Einstellung_Zelle_Breite * column;
    const int32_t y = Einstellung_Zelle_Y0 + Einstellung_Zelle_Hoehe * row;
    if (column >= 7) {
        const int32_t value = column == 8 ? entry / 2 : entry;
        char text[8];
        std::snprintf(text, sizeof text, "%d", value);
        if (Helv09) Set_Font(picture, Helv09, 16, 1);
        Print_Text(picture, text, x + 7, y + 7, value == 0 ? kNull_Farbe : kWert_Farbe);
        return;
    }
    if ((entry & 0xC0) && (entry & 0x3F) != 2)
        Darken_Area(picture, x, y, Einstellung_Zelle_Breite, Einstellung_Zelle_Hoehe, 40);
}
