// The youth funding slider's change handler and its value box.
#include "match/foerderung.h"

#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Turns a slider position into a funding amount for the shown youth team, stores it in the
// manager's youth block and repaints the value box. Foerderung_Letzte lets calls with an unmoved
// slider return early, and Foerderung_Freigeben resets it together with the view, so that the
// first position of a rebuilt slider is handled again.
int32_t Jugend_Seite_Team = 0;
Scroll_View Foerderung_Schieber;
int32_t Foerderung_Letzte = -1;

namespace {

constexpr int32_t kFaktor[3] = {4, 8, 10};
constexpr int kFoerderung = 16;  // the youth block's three 32-bit amounts

}  // namespace

int32_t Foerderung_Betrag(int32_t manager, int32_t team) {
    if (manager < 0 || manager >= 4 || team < 0 || team > 2) return 0;
    int32_t v;
    std::memcpy(&v, Nachwuchs[manager] + kFoerderung + 4 * team, 4);
    return v;
}

void Foerderung_Regler() {
    const int32_t p = Foerderung_Schieber.x_value;
    if (p < 0 || p == Foerderung_Letzte) return;
    const int32_t m = Aktueller_Manager, team = Jugend_Seite_Team;
    if (m >= 4 || team < 0 || team > 2) return;
    // Remembered after the manager and team checks, so a position refused by them is tried again
    // on the next call.
    Foerderung_Letzte = p;
    // Position 50 gives 12000 for team 0, 24000 for team 1 and 30000 for team 2.
    const int32_t amount = p * 60 * kFaktor[team];
    std::memcpy(Nachwuchs[m] + kFoerderung + 4 * team, &amount, 4);
    char money[48] = "", text[80];
    Format_Money(money, amount, 0x100, "");
    std::snprintf(text, sizeof text, "@TR0110%s", money);
    Wert_Kasten(text, 424, 337, 116, 16);
}

void Wert_Kasten(const char* text, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!ScreenRP || !BackgroundRP) return;
    RastPort* ground = Open_Lock_RP(w, h, Screen_Depth);
    RastPort* bar = Open_Lock_RP(w, h, Screen_Depth);
    RastPort* box = Open_Lock_RP(w, h, Screen_Depth);
    if (ground && bar && box) {
        // Starting from BackgroundRP and not from the screen keeps the previous amount from
        // showing through.
        Blit(BackgroundRP, x, y, w, h, ground, 0, 0);
        Bar(bar, 0, 0, w, h, int32_t(Colour_Table[25]));
        Blende(ground, bar, box, 0, 0, 2, 11);
        Set_Font(box, Helv09, 1, 1);
        Print_Layout(box, text, 0, 5, 0x0821, nullptr);
        Blit(box, 0, 0, w, h, ScreenRP, x, y);
    }
    for (RastPort* rp : {ground, bar, box})
        if (rp) Free_RP(rp);
}

void Foerderung_Freigeben() {
    Scroll_View_Free(&Foerderung_Schieber);
    Foerderung_Schieber = Scroll_View{};
    Foerderung_Letzte = -1;
}
