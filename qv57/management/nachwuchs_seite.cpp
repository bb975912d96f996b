// The youth teams page: bars over the three league bands, the curve of the places with its
// fill, turned level labels, the place and funding lines, the tab row and the slider.
#include "management/nachwuchs_seite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/nachwuchs.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/foerderung.h"
#include "menus/tabellen_rahmen.h"
#include "menus/verein_menue.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/effects.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/kit_pixels.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

namespace {

// Draws one youth team's page into an off-screen picture, shows it at (100, 60) and then polls its
// input. Get_Tabelle_Nachwuchs_Knaben lays down bars, curve and fill, blends them with the
// background and only then adds the text, which therefore stays unblended. Nachwuchs_Eingabe
// rebuilds the page when another tab is picked and afterwards serves the slider. The text layer
// and the slider outlive a single build, so the page must be built before it is polled, and
// Nachwuchs_Freigeben ends its use.
constexpr int32_t kW = 440, kH = 340, kText = 0x0821;
const char* const kTitel[3] = {"Sch\x81lermannschaft", "Jugendmannschaft", "Juniorenmannschaft"};
RastPort* text_ebene = nullptr;

uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}
// An index past the four manager records falls back to record 0, so the result can index Nachwuchs
// directly.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
// Each team's history takes 408 bytes, that is 102 entries of 4 bytes; memcpy reads an entry
// whatever its alignment in the byte block.
int32_t verlauf(const uint8_t* block, int32_t team, int32_t i) {
    int32_t v;
    std::memcpy(&v, block + NW::Verlauf + 408 * team + 4 * i, 4);
    return v;
}

// The fill under the curve, column by column from row 268 upward to the curve.
void fuellen(RastPort* p, int32_t columns) {
    if (!Lock_RP(p)) return;
    uint16_t* px = reinterpret_cast<uint16_t*>(p->bitmap->plane);
    const int32_t stride = p->bitmap->width;
    for (int32_t x = 24; x < 24 + 4 * columns && x < kW; ++x)
        for (int32_t n = 0, y = 268; n < 228 && y >= 0; ++n, --y) {
            // The first non-zero pixel ends the column, so the curve has to be drawn before the
            // fill and the area below it must still be 0.
            uint16_t& c = px[x + ptrdiff_t(y) * stride];
            if (c) break;
            // The colour changes at rows 192 and 115, matching the strips at the left edge: 25 at
            // the bottom, 26 in the middle, 16 on top.
            c = y >= 192 ? farbe(25) : y >= 115 ? farbe(26) : farbe(16);
        }
    Unlock_RP(p);
}

void slider_einrichten() {
    Scroll_View& r = Foerderung_Schieber;
    // A slider that already has its work data is left alone; setting it up again would wipe its
    // running state.
    if (r.work) return;
    r = Scroll_View{};
    r.view_x = 220, r.view_y = 336, r.view_width = 200, r.view_height = 20;
    r.track_width = 200, r.track_height = 20;
    r.frame_width = 16, r.frame_height = 20, r.ball_width = 16, r.ball_height = 20;
    r.x_min = 0, r.x_max = 100;
    r.no_default = 1;
    r.callback = Foerderung_Regler;
}

}  // namespace

// Multiplies before dividing to keep the precision of whole numbers: rank 0 gives row 40, rank 12
// gives 40 + 75 = 115, rank 35 gives 40 + 220 = 260. Better ranks lie higher on the page.
int32_t Nachwuchs_Kurve_Y(int32_t v) {
    return 40 + v * 227 / 36;
}

// The length test comes first, so a history without a -1 does not run on into the next team's
// entries.
int32_t Nachwuchs_Eintraege(const uint8_t* block, int32_t team) {
    int32_t n = 0;
    while (n < NW::Verlauf_Laenge && verlauf(block, team, n) != -1) ++n;
    return n;
}

int32_t Get_Tabelle_Nachwuchs_Knaben(RastPort* target, RastPort* background, int32_t team) {
    Trace_Name("Get_Tabelle_Nachwuchs_Knaben");
    team = std::clamp(team, 0, 2);
    Jugend_Seite_Team = team;
    const uint8_t* block = Nachwuchs[manager()];
    kit::Work_Picture page(kW, kH, Screen_Depth), blend(kW, kH, Screen_Depth);
    // The text layer is kept between builds and only cleared to 0 here, the colour left out when
    // it is copied over the page.
    if (!text_ebene) text_ebene = Open_Lock_RP(kW, kH, Screen_Depth);
    if (text_ebene) Bar(text_ebene, 0, 0, kW, kH, 0);
    RastPort* p = page.get();
    if (!p) return team;
    Bar(p, 0, 0, kW, kH, 0);
    if (blend) {
        Tabelle_Areas_Clear();
        Bar(p, 0, 0, kW, 16, farbe(27)), Tabelle_Area_Add(0, 0, kW, 16);
        Bar(p, 0, 20, kW, 16, farbe(26)), Tabelle_Area_Add(0, 20, kW, 16);
        const int32_t strip[3] = {16, 26, 25};
        for (int32_t i = 0; i < 3; ++i) {
            Bar(p, 0, 40 + 77 * i, 16, 75, farbe(strip[i]));
            Tabelle_Area_Add(0, 40 + 77 * i, kW, 75);
        }
        Bar(p, 0, 277, 116, 16, farbe(25)), Bar(p, 324, 277, 116, 16, farbe(25));
        Tabelle_Area_Add(0, 275, kW, 20);
        Bar(p, 0, 297, kW, 16, farbe(27)), Tabelle_Area_Add(0, 297, kW, 16);
        const int32_t n = Nachwuchs_Eintraege(block, team);
        // Joins entry q to entry q + 1, four pixels apart. Five entries give three lines, from x
        // 28 to x 40; fewer than three entries give none.
        for (int32_t q = 1; q <= n - 2; ++q)
            Draw_Line(p, 24 + 4 * q, Nachwuchs_Kurve_Y(verlauf(block, team, q)), 28 + 4 * q,
                      Nachwuchs_Kurve_Y(verlauf(block, team, q + 1)), farbe(2));
        if (n > 0) fuellen(p, std::min(n, 101));
        // These gaps between the bands come after the fill, which takes 0 for empty and would
        // paint over them.
        Bar(p, 0, 115, kW, 2, 0), Bar(p, 0, 192, kW, 2, 0);
        // Takes the background from the spot where the page will stand, so the blended picture
        // lines up with its surroundings.
        if (background) Blit(background, 100, 60, kW, kH, blend.get(), 0, 0);
        Blende(blend.get(), p, p, 0, 0, 2, 11);
    }
    if (Helv09) Set_Font(p, Helv09, 16, 1);
    char line[120];
    std::snprintf(line, sizeof line, "@TZ0220%s", kTitel[team]);
    Print_Layout(p, line, 0, 4, kText, nullptr);
    // The page shows the manager's title line, not what the screen before it left there
    // (the pool's "TOTO", a team's information).
    Tabelle_Titel_Manager(nullptr);
    Tabelle_Titel_Zeigen(p, 4, 301);
    if (RastPort* t = text_ebene) {
        if (Helv09) Set_Font(t, Helv09, 16, 1);
        for (int32_t i = 0; i < 3; ++i) {
            // The label is written upright at 75 x 16 and then turned, so its length fits the 75
            // rows of a band.
            kit::Work_Picture label(75, 16, Screen_Depth);
            if (!label) continue;
            Bar(label.get(), 0, 0, 75, 16, 0);
            if (Helv09) Set_Font(label.get(), Helv09, 16, 1);
            std::snprintf(line, sizeof line, "@TZ0038%d. Liga", i + 1);
            Print_Layout(label.get(), line, 0, 4, kText, nullptr);
            Rotate_Picture(label.get(), 2);
            Blit(label.get(), 0, 0, 16, 75, t, 0, 40 + 77 * i);
        }
        // Place and league are stored from 0, hence the + 1 for both.
        std::snprintf(line, sizeof line, "@TZ0220%d.Tabellenplatz in der %d. Liga", block[NW::Platz + team] + 1,
                      block[NW::Klasse + team] + 1);
        Print_Layout(t, line, 0, 24, kText, nullptr);
        char money[48];
        Format_Money(money, Foerderung_Betrag(manager(), team), 0x181, "");
        std::snprintf(line, sizeof line, "@TL0004F\x94rderungsbetrag@TR0434%s", money);
        Print_Layout(t, line, 0, 282, kText, nullptr);
        Blit_Transp(t, 0, 0, kW, kH, p, 0, 0, 0);
    }
    Show_Tabelle(p, target, 0, 100, 60);
    // The slider stands at the team's funding.
    slider_einrichten();
    // Turns the amount back into slider steps of 240, 480 or 600 by team: 12000 for team 1 is
    // 12000 / 480 = 25. The clamp below keeps it within the slider's 0-100.
    const int32_t unit = Foerderung_Betrag(manager(), team) / (60 * (team == 0 ? 4 : team == 1 ? 8 : 10));
    Foerderung_Letzte = std::clamp(unit, 0, 100);
    if (ScreenRP) Scroll_View_Check(&Foerderung_Schieber, ScreenRP, Foerderung_Letzte, -1);
    return team;
}

void Nachwuchs_Eingabe(RastPort* screen) {
    const int32_t t = Pulldown_Select(screen, Nachwuchs_Knoepfe, 3, 0, 0);
    // Picking the tab already shown does nothing, which spares a rebuild.
    if (t >= 0 && t < 3 && !Nachwuchs_Knoepfe[t].selected) {
        for (int32_t i = 0; i < 3; ++i) Nachwuchs_Knoepfe[i].selected = i == t ? 1 : 0;
        if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Nachwuchs_Knoepfe, 3);
        if (screen && ScreenRP) Blit(ScreenRP, 100, 60, kW, kH, screen, 100, 60);
        // Free first, then reset: the reset drops the work pointer, and slider_einrichten needs it
        // empty to set the slider up for the new team.
        Scroll_View_Free(&Foerderung_Schieber);
        Foerderung_Schieber = Scroll_View{};
        Get_Tabelle_Nachwuchs_Knaben(screen, BackgroundRP, t);
    }
    if (ScreenRP && Foerderung_Schieber.work) Scroll_View_Check(&Foerderung_Schieber, ScreenRP, -1, -1);
}

// Free_RP's result goes back into the pointer, which the next build tests before it opens a layer.
void Nachwuchs_Freigeben() {
    if (text_ebene) text_ebene = Free_RP(text_ebene);
    Foerderung_Freigeben();
}
