// The eternal table with its five kinds and "Absolut"/"Relativ", the winners with their nine
// competitions, and the manager's transfers of the season.
#include <algorithm>

#include "menus/statistik.h"
#include "menus/statistik_bau.h"
#include "menus/statistik_listen.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

using namespace statistik;

// Builds the eternal table, winners and transfers screens and handles their clicks and scrolling.
// A builder draws the bars, blends them with the background and saves that state in
// Statistik_HintergrundRP before text goes on. The scroll callbacks for the eternal table and the
// winners restore the saved bars and reprint just the rows, while transfers are rebuilt. The
// control steps read the button cells, recalculate or reload the list and call the builder again.
// Pictures are laid out in table coordinates, but cells and options must end up in screen
// coordinates, 100 right and 60 down, for the mouse tests.
Knopf_Feld Ewige_Knoepfe[5] = {};
uint8_t Ewige_Knopf_Aktiv_Flags[5] = {1, 0, 0, 0, 0};
Knopf_Feld Sieger_Knoepfe[9] = {};
uint8_t Sieger_Knopf_Aktiv_Flags[9] = {1, 0, 0, 0, 0, 0, 0, 0, 0};
Button Ewige_Optionen[2] = {{"Absolut", 0, 0, 1, 1, 0}, {"Relativ", 0, 0, 1, 0, 0}};

namespace {

// Left edges of the nine winner cells plus the right end. The widths are differences of
// neighbours, so cell 0 is 58 wide and cell 3 is 176 - 134 = 42, and the last entry must stay
// equal to the strip width of 374.
constexpr int32_t kSiegerRand[10] = {0, 58, 96, 134, 176, 218, 256, 294, 336, 374};

// List position last printed by Ewige_Rollen. The builder sets it to -1 so that the next scroll
// call prints even at an unchanged position.
int32_t ewige_gezeigt = -1;
// Row count for which the saved winners bars were drawn. The cache mark alone is not enough,
// because another row count moves the footer and the strip.
int32_t sieger_cache_zeilen = -1;

// The strip: the background's area, the normal look over it and the active cells' look.
void streifen(RastPort* picture, int32_t x, int32_t y, int32_t bx, int32_t by, int32_t w, int32_t h, int32_t normal,
              int32_t aktiv, const Knopf_Feld* cells, const uint8_t* flags, int32_t n) {
    // Ewige_Steuern passes ScreenRP unchecked, so a null target has to end here.
    if (!picture) return;
    if (BackgroundRP) Blit(BackgroundRP, bx, by, w, h, picture, x, y);
    if (RastPort* look = Load_Gfx(normal)) {
        Blit_Transp(look, 0, 0, w, h, picture, x, y, 0);
        Free_RP(look);
    }
    RastPort* active = Load_Gfx(aktiv);
    if (!active) return;
    // Offsets inside the strip are summed from the widths, so the cells' x is not needed and may
    // still be -1. With widths of 28, active cell 2 is copied from offset 56.
    int32_t cx = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (flags[i]) Blit_Transp(active, cx, 0, cells[i].w, h, picture, x + cx, y, 0);
        cx += cells[i].w;
    }
    Free_RP(active);
}

// Returns the cell under the pointer while Get_Buttons gives 1, and makes it the single active
// one, or returns -1 and leaves the flags alone. Cells with a negative x are parked and cannot be
// hit.
int32_t knopf_waehlen(Knopf_Feld* cells, uint8_t* flags, int32_t n) {
    if (Get_Buttons() != 1) return -1;
    for (int32_t i = 0; i < n; ++i) {
        const Knopf_Feld& c = cells[i];
        if (c.x < 0 || !Mouse_In_Rect(c.x, c.y, c.w, c.h)) continue;
        for (int32_t j = 0; j < n; ++j) flags[j] = uint8_t(j == i);
        // Waits for the button to come up, so that one press does not count again in the next loop
        // step.
        Wait_Release();
        return i;
    }
    return -1;
}

// Falls back to cell 0 when no flag is set, so callers get a usable index.
int32_t erster_aktiv(const uint8_t* flags, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (flags[i]) return i;
    return 0;
}

// Eternal table.
void ewige_balken(RastPort* p, int32_t n) {
    flaeche(p, 0, 0, kW, 16, 27);
    // Without rows the footer's fly-in area lies under the header.
    flaeche(p, 0, 26 * n + 56, kW, 16, 27, false);
    // With rows the area matches the footer bar, for example y 290 for nine rows. With none it
    // moves to 18, just below the header.
    Tabelle_Area_Add(0, n ? 26 * n + 56 : 18, kW, 16);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t y = 18 + 26 * i;
        flaeche(p, 0, y, 24, 24, i == 0 ? 27 : 25, false);
        flaeche(p, 50, y, 148, 24, 25, false);
        flaeche(p, 200, y, 32, 24, 25, false);
        for (int32_t x : {234, 260, 286}) flaeche(p, x, y, 24, 24, 25, false);
        flaeche(p, 312, y, 32, 24, 25, false);
        flaeche(p, 346, y, 94, 24, 25, false);
        Tabelle_Area_Add(0, y, kW, 24);
    }
}

// Transfers.
void transfer_bauen(RastPort* screen, RastPort* background, bool mark) {
    // Shared by the first build and by scrolling. With mark set it records the cache mark and
    // shows the picture through zeigen; without it the finished picture is copied straight to both
    // screen buffers.
    const int32_t n = Transfer_Zeilen_Anzahl();
    RastPort* p = bild(kW, 340);
    text_ebene_leeren(340);
    Tabelle_Areas_Clear();
    if (!p) return;
    flaeche(p, 0, 0, kW, 16, 27);
    flaeche(p, 0, 64 * n + 18, kW, 16, 27);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t d = 21 + 64 * i;
        for (int32_t k = 0; k < 2; ++k) {
            // A column without an entry at this position gets no boxes. The boxes therefore depend
            // on Transfer_Erster, which is why scrolling rebuilds the bars instead of reusing
            // saved ones.
            if (Transfer_Eintrag(k, Transfer_Erster + i) < 0) continue;
            for (int32_t j = 0; j < 4; ++j) flaeche(p, k ? 336 : 108, d + 14 * j, 104, 12, 25, false);
        }
        Tabelle_Area_Add(0, d, kW, 42);
    }
    blenden(p, 340, background);
    if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
    if (mark) Statistik_Marke_Setzen(Marke_Transfers);
    RastPort* t = Statistik_TextRP ? Statistik_TextRP : p;
    tisch_schrift(t);
    Tabelle_Titel_Zeigen(t, 4, 64 * n + 22);
    Print_Layout(t, "@TZ0104Verkauft@TZ0220Transfers@TZ0324Gekauft", 0, 5, kText, nullptr);
    Transfer_Zeilen_Drucken(t, 0);
    // The text layer is laid over the bars here. When the text layer is absent, the text was
    // printed directly into p.
    if (t != p) Blit_Transp(t, 0, 0, kW, 340, p, 0, 0, 0);
    if (mark) {
        zeigen(p, screen, 340);
    } else if (ScreenRP) {
        Blit(p, 0, 0, kW, 320, ScreenRP, kX, kY);
        if (Background2RP) Blit(p, 0, 0, kW, 320, Background2RP, kX, kY);
    }
    Free_RP(p);
}

}  // namespace

void Ewige_Knoepfe_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t bx, int32_t by) {
    for (Knopf_Feld& c : Ewige_Knoepfe) c.w = 28, c.h = 21;
    streifen(picture, x, y, bx, by, 140, 21, 459, 458, Ewige_Knoepfe, Ewige_Knopf_Aktiv_Flags, 5);
}

int32_t Ewige_Knopf_Waehlen() {
    const int32_t k = knopf_waehlen(Ewige_Knoepfe, Ewige_Knopf_Aktiv_Flags, 5);
    // The saved bars were laid out for the previous kind's row count. Clearing the mark makes the
    // next Get_Tabelle_Ewige draw them again.
    if (k >= 0) Statistik_Cache_Marken[Marke_Ewige] = 0;
    return k;
}

int32_t Ewige_Knopf_Aktiv() { return erster_aktiv(Ewige_Knopf_Aktiv_Flags, 5); }

// Draws from the first row on: bars from the cache or new, then options, strip and text, and
// finally the display. The list must already be prepared, since the row count sets the position of
// everything below the rows.
int32_t Get_Tabelle_Ewige(RastPort* screen, RastPort* background, int32_t) {
    Trace_Name("Get_Tabelle_Ewige");
    const int32_t n = Ewige_Zeilen_Anzahl();
    Ewige_Erster = 0;
    ewige_gezeigt = -1;
    text_ebene_leeren(340);
    Tabelle_Areas_Clear();
    RastPort* p = bild(kW, 340);
    if (!p) return 0;
    const bool cached = Statistik_Cache_Marken[Marke_Ewige] && Statistik_HintergrundRP;
    if (cached) {
        Blit(Statistik_HintergrundRP, 0, 0, kW, 340, p, 0, 0);
    } else {
        ewige_balken(p, n);
        blenden(p, 340, background);
        // Saved before options and text are drawn, so that Ewige_Rollen can restore empty rows and
        // print others into them.
        if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
        Statistik_Marke_Setzen(Marke_Ewige);
    }
    const int32_t oy = 26 * n + 27;
    // Without rows the options are neither drawn nor offered, as Ewige_Steuern skips the selection
    // when they are disabled.
    for (Button& b : Ewige_Optionen) b.enabled = uint8_t(n > 0);
    if (n > 0) {
        Ewige_Optionen[0].x = 260, Ewige_Optionen[1].x = 340;
        Ewige_Optionen[0].y = Ewige_Optionen[1].y = oy;
        Draw_Pulldown(p, Ewige_Optionen, 2);
    }
    // The options were drawn at table positions; now they move to screen positions for the
    // pulldown selection, 260 becoming 360 and y growing by 60.
    Ewige_Optionen[0].x = 360, Ewige_Optionen[1].x = 440;
    Ewige_Optionen[0].y = Ewige_Optionen[1].y = oy + 60;
    for (Knopf_Feld& c : Ewige_Knoepfe) c = {-1, -1, -1, -1};
    RastPort* t = Statistik_TextRP ? Statistik_TextRP : p;
    Ewige_Knoepfe_Zeichnen(t, 80, 26 * n + 26, 180, 26 * n + 86);
    // Drawing sets width and height but not position, so the screen coordinates are filled in
    // afterwards.
    for (int32_t i = 0; i < 5; ++i) Ewige_Knoepfe[i].x = 180 + 28 * i, Ewige_Knoepfe[i].y = 26 * n + 86;
    tisch_schrift(t);
    Tabelle_Titel_Zeigen(t, 4, 26 * n + 60);
    Print_Layout(t, "@TL0054Verein@TZ0216Sp.@TZ0246G@TZ0272U@TR0298V@TZ0324Punkte@TZ0408Tore", 0, 5, kText, nullptr);
    Tabelle_Area_Add(0, 26 * n + 26, kW, 24);
    Ewige_Zeilen_Drucken(t, 0);
    // The mode is -1 when the bars came from the cache and 0 when they were drawn anew.
    abschliessen(p, t, screen, cached ? -1 : 0);
    return 0;
}

// Scroll callback. It needs the bars saved by the builder and does nothing without them, for a
// negative position or for the position already shown.
void Ewige_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    if (position < 0 || position == ewige_gezeigt || !Statistik_HintergrundRP) return;
    Ewige_Erster = position;
    const int32_t n = Ewige_Zeilen_Anzahl(), h = 26 * n + 18;
    RastPort* p = Open_Lock_RP(kW, h, Screen_Depth);
    if (!p) return;
    Blit(Statistik_HintergrundRP, 0, 0, kW, h, p, 0, 0);
    tisch_schrift(p);
    Ewige_Zeilen_Drucken(p, 0);
    ewige_gezeigt = position;
    // The top 16 lines are left out because this picture holds no column headings there; copying
    // them would wipe the headings on screen.
    if (ScreenRP) Blit(p, 0, 16, kW, h - 16, ScreenRP, kX, kY + 16);
    if (Background2RP) Blit(p, 0, 16, kW, h - 16, Background2RP, kX, kY + 16);
    Free_RP(p);
}

// One loop step: list check, then kind buttons, then options. Changes are gathered in rebuild, so
// the table is built at most once per step.
void Ewige_Steuern(RastPort* screen) {
    bool rebuild = Ewige_Liste_Pruefen(Ewige_Optionen, Ewige_Knopf_Aktiv()) != 0;
    const int32_t k = Ewige_Knopf_Waehlen();
    if (k >= 0) {
        const int32_t y = Ewige_Knoepfe[0].y;
        // The strip is redrawn on both buffers before the calculation, so the new choice shows at
        // once. Target and background positions are equal here because both are in screen
        // coordinates.
        Ewige_Knoepfe_Zeichnen(ScreenRP, 180, y, 180, y);
        Ewige_Knoepfe_Zeichnen(screen, 180, y, 180, y);
        for (int32_t i = 0; i < 5; ++i) Ewige_Knoepfe[i].x = 180 + 28 * i, Ewige_Knoepfe[i].y = y;
        Ewige_Tabelle_Berechnen(Ewige_Optionen, k);
        rebuild = true;
    }
    if (Ewige_Optionen[0].enabled) {
        const int32_t o = Pulldown_Select(screen, Ewige_Optionen, 2, 0, 0);
        if (o >= 0) {
            // The choice already made is only redrawn.
            const bool changed = !Ewige_Optionen[o].selected;
            for (int32_t i = 0; i < 2; ++i) Ewige_Optionen[i].selected = uint8_t(i == o);
            // Kind -1 keeps the current kind and recalculates for the changed option alone.
            if (changed) Ewige_Tabelle_Berechnen(Ewige_Optionen, -1);
            if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Ewige_Optionen, 2);
            rebuild |= changed;
        }
    }
    if (rebuild) {
        Ewige_Erster = 0;
        Get_Tabelle_Ewige(screen, BackgroundRP, 0);
    }
}

void Sieger_Knoepfe_Zeichnen(RastPort* picture, int32_t x, int32_t y, int32_t bx, int32_t by) {
    for (int32_t i = 0; i < 9; ++i) Sieger_Knoepfe[i].w = kSiegerRand[i + 1] - kSiegerRand[i], Sieger_Knoepfe[i].h = 54;
    streifen(picture, x, y, bx, by, 374, 54, 463, 462, Sieger_Knoepfe, Sieger_Knopf_Aktiv_Flags, 9);
}

int32_t Sieger_Knopf_Waehlen() { return knopf_waehlen(Sieger_Knoepfe, Sieger_Knopf_Aktiv_Flags, 9); }

int32_t Sieger_Knopf_Aktiv() { return erster_aktiv(Sieger_Knopf_Aktiv_Flags, 9); }

int32_t Get_Tabelle_Sieger(RastPort* screen, RastPort* background, int32_t) {
    Trace_Name("Get_Tabelle_Sieger");
    const int32_t n = Sieger_Zeilen_Anzahl();
    text_ebene_leeren(340);
    Tabelle_Areas_Clear();
    RastPort* p = bild(kW, 340);
    if (!p) return 0;
    // The saved bars count only if they were drawn for the same number of rows.
    const bool cached = Statistik_Cache_Marken[Marke_Sieger] && Statistik_HintergrundRP && n == sieger_cache_zeilen;
    if (cached) {
        Blit(Statistik_HintergrundRP, 0, 0, kW, 340, p, 0, 0);
    } else {
        flaeche(p, 0, 0, kW, 16, 27);
        flaeche(p, 0, 26 * n + 70, kW, 16, 27);
        for (int32_t i = 0; i < n; ++i) {
            flaeche(p, 64, 18 + 26 * i, 64, 24, 25);
            flaeche(p, 164, 18 + 26 * i, 212, 24, 25);
        }
        blenden(p, 340, background);
        if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
        Statistik_Marke_Setzen(Marke_Sieger);
        sieger_cache_zeilen = n;
    }
    RastPort* t = Statistik_TextRP ? Statistik_TextRP : p;
    Sieger_Knoepfe_Zeichnen(t, 33, 26 * n + 18, 133, 26 * n + 78);
    for (int32_t i = 0; i < 9; ++i) Sieger_Knoepfe[i].x = 133 + kSiegerRand[i], Sieger_Knoepfe[i].y = 26 * n + 78;
    tisch_schrift(t);
    Tabelle_Titel_Zeigen(t, 4, 26 * n + 74);
    Sieger_Zeilen_Drucken(t, 0);
    abschliessen(p, t, screen, cached ? -1 : 0);
    return 0;
}

void Sieger_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    if (position < 0 || !Statistik_HintergrundRP) return;
    Sieger_Erster = position;
    RastPort* p = Open_Lock_RP(kW, 252, Screen_Depth);
    if (!p) return;
    Blit(Statistik_HintergrundRP, 0, 0, kW, 252, p, 0, 0);
    tisch_schrift(p);
    Sieger_Zeilen_Drucken(p, 0);
    if (ScreenRP) Blit(p, 0, 0, kW, 252, ScreenRP, kX, kY);
    if (Background2RP) Blit(p, 0, 0, kW, 252, Background2RP, kX, kY);
    Free_RP(p);
}

// A click on a competition frees the old list before loading the new one, and the slider is wiped
// before the table is built again.
void Sieger_Steuern(RastPort* screen) {
    Sieger_Liste_Pruefen();
    const int32_t k = Sieger_Knopf_Waehlen();
    if (k < 0) return;
    Sieger_Art_Setzen(k);
    Sieger_Liste_Freigeben();
    Sieger_Liste_Vorbereiten(k);
    slider_entfernen();
    Get_Tabelle_Sieger(screen, BackgroundRP, 0);
}

int32_t Get_Tabelle_Transfer(RastPort* screen, RastPort* background, int32_t) {
    Trace_Name("Get_Tabelle_Transfer");
    slider_entfernen();
    transfer_bauen(screen, background, true);
    return 0;
}

void Transfer_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    if (position < 0) return;
    Transfer_Erster = position;
    // With mark false the first argument is not used; the copies go to ScreenRP and Background2RP
    // directly.
    transfer_bauen(Background2RP, BackgroundRP, false);
}
