// The clock dial and the player symbols (see clock_symbols.h).
#include "platform/kit/clock_symbols.h"

#include "management/trainingsmarken.h"

#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/shapes.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/program_main.h"

// Paints the turn clock and the small player symbols into pictures supplied by the caller. The
// clock is built from a dial and a sheet of marks, which are loaded when first drawn and stay
// loaded until Uhr_Freigeben; nothing is drawn while the clock is inactive. The skill, status and
// line-up symbols are cut from loaded sheets at offsets computed from packed bits, and a missing
// picture or sheet leaves the target unchanged.
RastPort* Uhr_Dial_RP = nullptr;

void Uhr_Freigeben() {
    if (Uhr_Dial_RP) Uhr_Dial_RP = Free_RP(Uhr_Dial_RP);
    if (Uhr_Marks_RP) Uhr_Marks_RP = Free_RP(Uhr_Marks_RP);
}

void Uhr_Zeichnen(RastPort* picture) {
    if (!picture || !Uhr.active.load()) return;
    if (!Uhr_Dial_RP || !Uhr_Marks_RP) Uhr_Laden();
    if (!Uhr_Dial_RP) return;
    // The lit marks go onto a copy, so that the dial stays clean for the next turn's clock.
    kit::Work_Picture dial(72, 72, Uhr_Dial_RP->bitmap->BitPlanes);
    RastPort* face = dial ? dial.get() : Uhr_Dial_RP;
    if (dial) Blit(Uhr_Dial_RP, 0, 0, 72, 72, face, 0, 0);
    // Mark m is the 8 x 8 tile at x = 8 * m, y = 8 of the marks sheet, so mark 15 starts at x 120.
    if (Uhr_Marks_RP)
        for (int32_t m = 0; m < 60; ++m)
            if (Uhr.lit[m])
                Blit_Transp(Uhr_Marks_RP, 8 * m, 8, 8, 8, face, Uhr_Mark_Pos[m][0] + 4, Uhr_Mark_Pos[m][1] + 4, 0);
    Blit_Transp(face, 0, 0, 72, 72, picture, 564, 404, 0);
}

namespace {

RastPort* symbols(int32_t number) {
    return Symbol_Pics[number - 686];
}

// Guards the table reads: a 12-bit player number can reach 4095, and either table pointer may
// still be null.
bool known_player(int32_t player) {
    return player >= 0 && player < Spieler_Tabelle_Groesse && Spieler_Skills && Spieler_Status;
}

void draw_skill_symbol(RastPort* picture, int32_t player, int32_t x, int32_t y, int32_t shift, int32_t number) {
    RastPort* sheet = symbols(number);
    if (!picture || !sheet || !known_player(player)) return;
    // Three bits give 0-7, and the integer division folds them onto seven frames: 0 and 1 both
    // give frame 0, 2 gives 12 / 7 = 1 and 7 gives 42 / 7 = 6.
    const auto s = static_cast<int32_t>((Spieler_Skills[player] >> shift) & 7) * 6 / 7;
    Blit_Transp(sheet, 12 * s, 0, 12, 12, picture, x, y, 0);
}

}  // namespace

void Draw_Spieler_Icon1(RastPort* picture, int32_t player, int32_t x, int32_t y) {
    draw_skill_symbol(picture, player, x, y, 21, 690);
}

void Draw_Spieler_Icon2(RastPort* picture, int32_t player, int32_t x, int32_t y) {
    draw_skill_symbol(picture, player, x, y, 24, 689);
}

void Draw_Spieler_Icon3(RastPort* picture, int32_t slot, int32_t x, int32_t y, int32_t flag) {
    RastPort* sheet = symbols(691);
    const int32_t player = slot & 0xFFF;
    if (!picture || !sheet || !known_player(player)) return;
    const int32_t row = Spieler_Statussymbol(Spieler_Status[player], static_cast<uint16_t>(slot), Spieler_Skills[player] >> 27,
                                             flag);
    if (row < 0 || row > 8) return;
    Blit(sheet, 0, 12 * row, 32, 12, picture, x, y);
}

void Draw_Record_Icon(RastPort* picture, const uint8_t* entry, int32_t x, int32_t y) {
    RastPort* sheet = symbols(688);
    if (!picture || !sheet || !entry) return;
    // The shift leaves 0-3: a byte of 0x80 gives 2, hence the tile at x 24.
    Blit_Transp(sheet, 12 * (entry[14] >> 6), 0, 12, 12, picture, x, y, 0);
}

void Draw_Training_Marks(RastPort* picture, int32_t x, int32_t y, int32_t player, int32_t a, int32_t b, int32_t c) {
    Trainingsmarken_Zeichnen(picture, x, y, 1, a, 0, b, c, player, 1);
}
