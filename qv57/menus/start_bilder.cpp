// Helpers of the start menus.
#include "menus/start_bilder.h"

#include <algorithm>

#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/display/sheets.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

namespace start_menue {

// Plays the click sound, waits for clicks and prints the texts of the start screens. Label texts
// go from the sheet into a strip and from there transparently onto the target, so a caller must
// keep both pictures open while it draws.
void Klick() {
    Play_Digi_File(Make_Path("fx08.wav", 4), 255, 0, -1, -1);
}

int32_t Naechster_Klick() {
    // Without this a button still held from the last click would count again.
    Wait_Release();
    int32_t b;
    while ((b = Get_Buttons()) == 0) {
    }
    return b;
}

int32_t Etikett_Breite(RastPort* sheet, const char* text) {
    if (!sheet || !text) return 0;
    const int32_t w = Sheet_Text_Width(sheet, text);
    return w > 0 ? w : 0;
}

int32_t Etikett(RastPort* target, RastPort* sheet, RastPort* strip, const char* text, int32_t x, int32_t y,
                int32_t colour) {
    if (!target || !sheet || !strip || !text || !*text) return 0;
    const int32_t h = std::min(sheet->bitmap->height, strip->bitmap->height);
    const int32_t w = std::min(Etikett_Breite(sheet, text), strip->bitmap->width);
    // The whole strip is cleared, or pixels of the text before would show through the transparent
    // copy.
    Bar(strip, 0, 0, strip->bitmap->width, strip->bitmap->height, 0);
    Print_Sheet_Text(sheet, -1, h, 0, colour < 0 ? 0 : colour, colour < 0 ? 0 : 1, strip, text, 0, 0);
    Blit_Transp(strip, 0, 0, w, h, target, x, y, 0);
    return w;
}

void Etikett_Mitte(RastPort* target, RastPort* sheet, RastPort* strip, const char* text, int32_t x, int32_t y,
                   int32_t w, int32_t colour) {
    // A 50 pixel text in a box of 80 starts 15 pixels in; a wider text overhangs both sides
    // equally.
    Etikett(target, sheet, strip, text, x + (w - Etikett_Breite(sheet, text)) / 2, y, colour);
}

void Schrift(RastPort* target, const char* text, int32_t x, int32_t y, int32_t colour, bool centred) {
    if (!target || !Helv13) return;
    Set_Font(target, Helv13, 17, 1);
    if (centred)
        Print_Centered_At(target, text, x, y, colour);
    else
        Print_Text(target, text, x, y, colour);
}

void Frei(RastPort*& rp) {
    if (rp) Free_RP(rp);
    // The cleared pointer lets the same picture be passed again without a second free.
    rp = nullptr;
}

}  // namespace start_menue
