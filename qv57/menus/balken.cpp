// Bar charts of the menus, the match and club screens.
#include "menus/balken.h"

#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"

// Keeps one style's chart pieces in a shared table and stacks them into bars. Balken_Laden must
// fill the table before Balken_Zeichnen can draw, and Balken_Freigeben empties it.
RastPort* Balken_Teile[3][6] = {};

void Balken_Laden(int32_t style) {
    if (style < 0 || style > 3) return;
    for (int32_t row = 0; row < 3; ++row)
        for (int32_t c = 0; c < 6; ++c) {
            RastPort*& slot = Balken_Teile[row][c];
            // A slot still holding a piece keeps it from leaking when a caller reloads.
            if (slot) slot = Free_RP(slot);
            // Pictures are numbered by style, then row, then colour: style 2, body, colour 3 is 82
            // + 36 + 6 + 3 = 127.
            if ((slot = Load_Gfx(82 + 18 * style + 6 * row + c))) Make_Transparent(slot);
        }
}

void Balken_Freigeben() {
    for (int32_t row = 2; row >= 0; --row)
        for (RastPort*& slot : Balken_Teile[row])
            if (slot) slot = Free_RP(slot);
}

namespace {

void piece(RastPort* source, RastPort* target, int32_t x, int32_t y) {
    if (source && source->bitmap)
        Blit_Transp(source, 0, 0, source->bitmap->width, source->bitmap->height, target, x, y, 0);
}

}  // namespace

void Balken_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t n, int32_t colour) {
    if (!picture || colour < 0 || colour > 5 || !Balken_Teile[0][colour]) return;
    piece(Balken_Teile[0][colour], picture, x, y);
    // For n = 3 the body is drawn at y, y - 1 and y - 2, and the head at y - 2.
    for (int32_t k = 0; k < n; ++k) piece(Balken_Teile[1][colour], picture, x, y - k);
    piece(Balken_Teile[2][colour], picture, x, n == 0 ? y + 1 : y - n + 1);
}
