// The set-up menu's pool page: the page with its bars, the tip panel with its crosses and
// result marks, the stake line, the tip column's pointer handling and one pass of the tab.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/spieldaten.h"
#include "league/aufrufe.h"
#include "league/toto.h"
#include "menus/setup_menue.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Draws the football pool page and handles its mouse input. Toto_Seite_Zeichnen composes the page
// off screen, keeps a copy without text and loads the small pictures; Toto_Schritt then polls the
// stake line and the tip column on each pass and repaints only the parts that changed. Text is
// removed by copying from the clean page, and row highlights drawn on the screen are removed by
// copying from Background2RP. The pictures in B and the highlight state last until
// Toto_Bilder_Freigeben.
int32_t Toto_Zeile = -1;
const uint8_t* Toto_Ergebnisliste = nullptr;
// Indexed by row times column: row 5, column 2 takes entry 10, while row 0 and column 0 use entry
// 0 throughout.
int32_t Toto_Kreuze[33];

namespace {

constexpr int32_t kW = 440, kH = 350, kX = 100, kY = 60;
// Screen position of the first tip: page origin 100, panel offset 161 and inner margin 30 give
// 291; 60 and 15 give 75. Changing one of these means changing this too.
constexpr int32_t kTippX = 291, kTippY = 75;

struct Bilder {
    RastPort* seite = nullptr;   // the page
    RastPort* sauber = nullptr;  // the page's clean background
    RastPort* zeile = nullptr;   // 757 row highlight
    RastPort* kreuze = nullptr;  // 758 six cross variants
    RastPort* marken = nullptr;  // 759 result marks
    RastPort* grund = nullptr;   // 760 clean row background
};
Bilder B;
// The row whose highlight is on the screen, -1 none; the stake line shown highlighted.
int32_t hell = -1;
bool einsatz_hell = false;
// Asks Toto_Schritt to reprint the stake block at the end of the pass, after either the stake or a
// tip has changed.
bool einsatz_neu = false;

uint8_t* tipps() { return Toto_Schein(Toto_Satz) + TS::Tipps; }
int32_t farbe(int32_t n) { return int32_t(Colour_Table[n]); }

// Loads only what is missing, so repeated page builds reuse the pictures and a failed load is
// tried again.
void bilder_laden() {
    if (!B.zeile) B.zeile = Load_Gfx(757);
    if (!B.kreuze && (B.kreuze = Load_Gfx(758))) Make_Transparent(B.kreuze);
    if (!B.grund) B.grund = Load_Gfx(760);
    if (!B.marken) B.marken = Load_Gfx(759);
}

void einsatz_zeile(char* line, size_t size) {
    char money[40];
    // The Toto_Einsatz_Verfallen flag is stored in the same value as the stake and must be masked
    // out, or it would be printed as money.
    Format_Money(money, int32_t(Toto_Einsatz(Toto_Satz) & ~Toto_Einsatz_Verfallen), 0x180, "");
    std::snprintf(line, size, "@TR0090%s@TR0208%s", Text(197) ? Text(197) : "", money);
}

// The tips of one row drawn straight onto a picture at the tip column's place.
void zeile_zeigen(RastPort* rp, int32_t i, bool highlighted) {
    if (!rp || i < 0 || i >= Toto_Spiele) return;
    const int32_t y = kTippY + 20 * i;
    if (highlighted && B.zeile) Blit(B.zeile, 0, 0, 58, 18, rp, kTippX, y);
    if (Toto_Ergebnisliste && B.marken) {
        // The outcome picks both the mark and its column; values above 2 are treated as 2.
        const int32_t o = std::min<int32_t>(Toto_Ergebnisliste[i], 2);
        Blit_Transp(B.marken, 20 * o, 0, 18, 18, rp, kTippX + 20 * o, y, 0);
    }
    // Bits 0 to 2 are the three columns, so a tip of 5 draws crosses in columns 0 and 2.
    const uint8_t t = tipps()[i];
    for (int32_t j = 0; j < 3; ++j)
        if ((t >> j & 1) && B.kreuze)
            Blit_Transp(B.kreuze, 20 * Toto_Kreuze[i * j], 0, 18, 18, rp, kTippX + 20 * j, y, 0);
}

// Copies 19 lines, enough to cover the 18-line highlight. Row -1, meaning no highlight, is
// ignored.
void zeile_zurueck(int32_t i) {
    if (i < 0 || !ScreenRP || !Background2RP) return;
    Blit(Background2RP, kTippX, kTippY + 20 * i, 58, 19, ScreenRP, kTippX, kTippY + 20 * i);
}

// The stake block's rows of the page, printed anew and copied to the screen.
void einsatz_block() {
    if (!B.seite || !B.sauber) return;
    for (int32_t i : {0, 2, 3, 4}) Blit(B.sauber, 0, 264 + 14 * i, 216, 12, B.seite, 0, 264 + 14 * i);
    Set_Font(B.seite, Helv09, 16, 1);
    // Only the stake rows are copied out: the match panels stay as they are.
    Toto_Ergebnis_Zeigen(B.seite, -1);
    for (int32_t i : {0, 2, 3, 4})
        for (RastPort* t : {Background2RP, ScreenRP})
            if (t) Blit(B.seite, 0, 264 + 14 * i, 216, 12, t, kX, 324 + 14 * i);
}

}  // namespace

int32_t Toto_Verfuegbar() {
    return Toto_Spiele_Waehlen() == Toto_Spiele && Toto_Offen ? 1 : 0;
}

// Starting from the same seed gives each cross the same shape on every redraw, and restoring the
// state leaves the game's own random sequence undisturbed.
void Toto_Kreuze_Berechnen() {
    const uint32_t saved = Lcg_State;
    Lcg_State = Zufall_Startwert;
    for (int32_t& v : Toto_Kreuze) v = Random_Lcg(0, 5);
    Lcg_State = saved;
}

void Toto_Bilder_Freigeben() {
    for (RastPort** rp : {&B.seite, &B.sauber, &B.zeile, &B.kreuze, &B.marken, &B.grund})
        if (*rp) *rp = Free_RP(*rp);
    hell = -1;
    einsatz_hell = false;
}

void Toto_Tipps_Zeichnen(RastPort* target, int32_t x, int32_t y, const uint8_t* tips, int32_t row,
                         const uint8_t* results) {
    if (!target || !tips) return;
    RastPort* scratch = Open_Lock_RP(118, 248, Screen_Depth);
    if (!scratch) return;
    // The panel is composed on a copy of the target and put back in one piece, so half-drawn rows
    // never show.
    Blit(target, x, y, 118, 248, scratch, 0, 0);
    Draw_Alpha(36, scratch, scratch);
    for (int32_t i = 0; i < Toto_Spiele; ++i) {
        const int32_t ry = 15 + 20 * i;
        if (i == row && B.zeile) Blit(B.zeile, 0, 0, 58, 18, scratch, 30, ry);
        if (results && B.marken) {
            const int32_t o = std::min<int32_t>(results[i], 2);
            Blit_Transp(B.marken, 20 * o, 0, 18, 18, scratch, 30 + 20 * o, ry, 0);
        }
        for (int32_t j = 0; j < 3; ++j)
            if ((tips[i] >> j & 1) && B.kreuze)
                Blit_Transp(B.kreuze, 20 * Toto_Kreuze[i * j], 0, 18, 18, scratch, 30 + 20 * j, ry, 0);
    }
    Blit(scratch, 0, 0, 118, 248, target, x, y);
    Free_RP(scratch);
    hell = -1;
}

void Toto_Seite_Zeichnen(RastPort* picture, RastPort* background, uint8_t* tips, int32_t row) {
    // Outside a quick call a closed pool leaves the page undrawn.
    if (!Setup_Schnell && !Toto_Offen) return;
    Toto_Kreuze_Berechnen();
    if (!B.seite) B.seite = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!B.sauber) B.sauber = Open_Lock_RP(kW, kH, Screen_Depth);
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, kH);
    if (!B.seite || !B.sauber) return;
    RastPort* p = B.seite;
    if (background) Blit(background, kX, kY, kW, kH, B.sauber, 0, 0);
    Blit(B.sauber, 0, 0, kW, kH, p, 0, 0);
    Bar(p, 0, 0, 160, 16, farbe(27)), Bar(p, 280, 0, 160, 16, farbe(27)), Bar(p, 0, 334, 440, 16, farbe(27));
    for (int32_t x : {0, 280}) {
        Bar(p, x, 90, 160, 12, farbe(25));
        for (int32_t i = 0; i < 4; ++i) Bar(p, x, 108 + 14 * i, 160, 12, farbe(i == 0 ? 26 : 25));
        for (int32_t i = 0; i < 6; ++i) Bar(p, x, 172 + 14 * i, 160, 12, farbe(i == 0 ? 26 : 25));
    }
    for (int32_t i = 0; i < 5; ++i) Bar(p, 0, 264 + 14 * i, 216, 12, farbe(i == 1 ? 27 : 25));
    for (int32_t i = 0; i < 5; ++i)
        if (i != 2) Bar(p, 224, 264 + 14 * i, 216, 12, farbe(25));
    Blende(B.sauber, p, p, 0, 0, 2, 11);
    // Now the clean page includes the blended bars, so erasing text later does not need them drawn
    // again.
    Blit(p, 0, 0, kW, kH, B.sauber, 0, 0);
    Set_Font(p, Helv09, 16, 1);
    Toto_Ergebnis_Zeigen(p, row);
    // Must come before the tips, which silently leave out any picture that is not loaded.
    bilder_laden();
    Toto_Tipps_Zeichnen(p, 161, 0, tips, row, Toto_Ergebnisliste);
    Tabelle_Titel_Zeigen(p, 4, 338);
    Show_Tabelle(p, picture, 0, kX, kY);
    einsatz_hell = false;
}

int32_t Toto_Tipp_Waehlen(int32_t* mode) {
    for (int32_t i = 0; i < Toto_Spiele; ++i) {
        // Rows are 20 apart but 19 high, so the line between two rows hits neither. Outside the
        // rows the last highlight stays.
        if (!Mouse_In_Rect(kTippX, kTippY + 20 * i, 58, 19)) continue;
        if (i != hell) {
            zeile_zurueck(hell);
            zeile_zeigen(ScreenRP, i, true);
            hell = i;
        }
        // A click counts only in the row already selected; a new row is first selected by hovering
        // over it.
        if (i == Toto_Zeile && Get_Buttons() == 1) {
            if (mode) *mode = 1;
            // Columns are 20 wide from 291: x = 291 gives 60 / 20 = 3 and so column 0, x = 335
            // gives 5 and so column 2.
            return (Get_Mouse_X() - 231) / 20 % 3;
        }
        if (mode) *mode = 0;
        return i;
    }
    return -1;
}

void Toto_Tipp_Setzen(int32_t match, int32_t column) {
    if (match < 0 || match >= Toto_Spiele || column < 0 || column > 2) return;
    uint8_t& t = tipps()[match];
    t = uint8_t(t ^ (1 << column));
    // Clearing the last tip falls back to column 0: a tip of 4 toggled in column 2 becomes 0 and
    // is stored as 1.
    if ((t & 7) == 0) t = 1;
    if ((Toto_Einsatz(Toto_Satz) & ~Toto_Einsatz_Verfallen) == 0) Toto_Einsatz_Setzen(Toto_Satz, 20000);
    HOST_LOG("setup", Debug, "pool tip of match %d set to %d, stake %u DM", int(match), int(t),
             unsigned(Toto_Einsatz(Toto_Satz) & ~Toto_Einsatz_Verfallen));
}

void Toto_Schritt() {
    char line[160];
    einsatz_zeile(line, sizeof line);
    // The stake line.
    if (Mouse_In_Rect(100, 324, 216, 12)) {
        // The bright line is drawn once when the pointer enters, not on each pass.
        if (!einsatz_hell && ScreenRP) {
            // The bright bar takes the line in dark: white on it would not show.
            Bar(ScreenRP, 100, 324, 216, 12, farbe(25));
            Print_Layout_Screen(line, 100, 326, 216, 10, Helv09, 0x0821);
            einsatz_hell = true;
        }
        if (Get_Buttons() == 1) {
            Wait_Release();
            Toto_Einsatz_Eingeben();
            einsatz_neu = true;
        }
    } else if (einsatz_hell) {
        if (ScreenRP && Background2RP) Blit(Background2RP, 100, 324, 216, 12, ScreenRP, 100, 324);
        einsatz_hell = false;
    }
    int32_t mode = 0;
    const int32_t r = Toto_Tipp_Waehlen(&mode);
    if (r >= 0 && mode == 0 && r != Toto_Zeile) {
        Toto_Zeile = r;
        if (B.seite && B.sauber) {
            // Only the match panels left and right of the tips are wiped and refilled; the tip
            // column between them is not touched.
            Blit(B.sauber, 0, 0, 160, 265, B.seite, 0, 0);
            Blit(B.sauber, 280, 0, 160, 265, B.seite, 280, 0);
            Set_Font(B.seite, Helv09, 16, 1);
            Toto_Spiel_Info(B.seite, r, 0, 0);
            for (RastPort* t : {Background2RP, ScreenRP})
                if (t) Blit(B.seite, 0, 0, 160, 265, t, kX, kY), Blit(B.seite, 280, 0, 160, 265, t, kX + 280, kY);
        }
    } else if (r >= 0 && mode == 1 && Toto_Zeile >= 0) {
        Toto_Tipp_Setzen(Toto_Zeile, r);
        if (Background2RP) {
            // The panel's place is the page origin plus its offset, 100 + 161 and 60. Only the 75
            // wide strip around the tip columns is then copied to the screen.
            Toto_Tipps_Zeichnen(Background2RP, 261, 60, tipps(), Toto_Zeile, Toto_Ergebnisliste);
            if (ScreenRP) Blit(Background2RP, 283, 60, 75, 250, ScreenRP, 283, 60);
        }
        einsatz_neu = true;
        // Waiting for the release keeps one click from toggling the tip again on the next pass.
        Wait_Release();
    }
    if (einsatz_neu) {
        einsatz_block();
        einsatz_neu = false;
    }
}
