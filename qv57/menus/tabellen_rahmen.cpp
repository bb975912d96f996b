// Table title line and the season tables' frames.
#include "menus/tabellen_rahmen.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/hallenturnier.h"
#include "league/paarungen.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "league/wettbewerb_bildschirm.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Builds the framed table pages from one shared sequence. A page sets its row colours, stores row
// count and top edge in the shared variables, fills a Rahmen with a bar and a text function, and
// passes it to rahmen_zeigen. That draws the bars, blends them with the background, prints the
// text and shows the result. The indoor tournament and the national opponents can also scroll;
// their scroll functions redraw the frame or just its rows.
int32_t Rahmen_Zeilen = 0;
int32_t Rahmen_Oben = 0;
// First nation on view in the opponents' list; WM_Gegner_Rollen keeps it within 0 to 44.
int32_t WM_Gegner_Erster = 0;
int32_t Hallenturnier_Erster = 0;

namespace {

constexpr int32_t kW = 440, kH = 320, kX = 100, kY = 60;
constexpr int32_t kText = 0x0821;
constexpr const char* kLigaKopf =
    "@TL0008Platz@TL0066Verein@TL0156Spiele@TL0196G.@TL0214U.@TL0233V.@TL0264Bilanz@TL0313Punkte@TL0380Tore";
constexpr const char* kPaarKopf = "@TL0010Heimmannschaft@TL0204Gastmannschaft@TL0370Ergebnisse";
constexpr int32_t kNationen = 62;

uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}
const int32_t* zeilen_farben() {
    return reinterpret_cast<const int32_t*>(List_Row_Colours);
}

void zeilen_farben_setzen(uint32_t colour) {
    std::fill(std::begin(List_Row_Colours), std::end(List_Row_Colours), colour);
}

void tisch_schrift(RastPort* picture) {
    if (picture && Helv09) Set_Font(picture, Helv09, 16, 1);
}

// A bar of the table picture that also flies in.
void balken(RastPort* p, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour, bool area = true) {
    Bar(p, x, y, w, h, colour);
    // The area takes the full table width even for a narrower bar. Pieces drawn beside it at the
    // same height with plain Bar, such as a pairing's result field, are covered by it.
    if (area) Tabelle_Area_Add(x, y, kW, h);
}

// What a frame adds to the shared steps: its bars, then its texts.
struct Rahmen {
    // Handed to Blende as its last value; the strengths page uses 12, the others keep 11.
    int32_t gewicht = 11;
    // When false, the list of areas is not emptied before drawing.
    bool flaechen = true;
    // Plain function pointers, so the lambdas assigned here cannot capture; they take row counts
    // from Rahmen_Zeilen and wb_tabelle instead.
    void (*balken)(RastPort* p, int32_t top) = nullptr;
    // Texts into the text layer (and into P where a frame prints there).
    void (*texte)(RastPort* p, RastPort* layer, int32_t top) = nullptr;
};

// The text layer the caller holds; one of our own when it has none.
struct Textebene {
    RastPort* rp = List_Text_RP;
    bool eigen = false;
    Textebene() {
        // Only a layer opened here is marked as our own; the destructor leaves the caller's layer
        // alone.
        if (!rp) eigen = (rp = Open_Lock_RP(kW, kH, Screen_Depth)) != nullptr;
        if (rp && Lock_RP(rp)) {
            // The caller's layer may still hold an earlier page's text. It is cleared to 0, the
            // value passed to Blit_Transp when the layer is laid over the picture.
            std::memset(rp->bitmap->plane, 0, size_t(rp->bitmap->row_bytes) * size_t(rp->bitmap->height));
            Unlock_RP(rp);
        }
    }
    ~Textebene() {
        if (eigen) Free_RP(rp);
    }
};

int32_t rahmen_zeigen(const Rahmen& r, RastPort* target, RastPort* background, int32_t mode) {
    RastPort* p = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* w = Open_Lock_RP(kW, kH, Screen_Depth);
    if (r.flaechen) Tabelle_Areas_Clear();
    Textebene layer;
    // Rahmen_Oben and Rahmen_Zeilen must be set before this call, because the bar and text
    // functions depend on them.
    const int32_t top = Rahmen_Oben;
    if (p && w) {
        Bar(p, 0, 0, kW, kH, 0);
        r.balken(p, top);
        if (background) Blit(background, kX, kY, kW, kH, w, 0, 0);
        // Blending comes before the text; the other way round the letters would be mixed with the
        // background too.
        Blende(w, p, p, 0, 0, 2, r.gewicht);
        tisch_schrift(p);
        tisch_schrift(layer.rp);
        r.texte(p, layer.rp, top);
        if (layer.rp) Blit_Transp(layer.rp, 0, 0, kW, kH, p, 0, 0, 0);
    }
    if (w) Free_RP(w);
    if (!p) return 0;
    // Nothing is shown unless both pictures could be opened; the result is then 0 and whichever
    // was opened is freed.
    if (w) Show_Tabelle(p, target, mode, kX, kY);
    Free_RP(p);
    return w ? 1 : 0;
}

// Header bar, n row bars of height h every step pixels in their row colours, footer bar.
void zeilen_balken(RastPort* p, int32_t top, int32_t n, int32_t step, int32_t h) {
    balken(p, 0, top, kW, 16, farbe(27));
    // Rows begin 18 below the top, after a 16 pixel header and a gap of 2. Rows beyond the colour
    // list share its last entry.
    for (int32_t i = 0; i < n; ++i)
        balken(p, 0, top + 18 + step * i, kW, h, uint16_t(List_Row_Colours[std::min(i, List_Row_Max - 1)]));
    // For 18 rows of step 14 the footer starts at 270 and ends at 286, which is the 14 * n + 34
    // the pages pass to start.
    balken(p, 0, top + 18 + step * n, kW, 16, farbe(27));
}

// Pairing rows: names and results side by side.
void paar_balken(RastPort* p, int32_t top, int32_t n, uint16_t colour) {
    for (int32_t i = 0; i < n; ++i) {
        // The step of 27 is a 25 pixel bar and a gap of 2.
        const int32_t y = top + 18 + 27 * i;
        balken(p, 0, y, 374, 25, colour);
        Bar(p, 376, y, 64, 25, colour);
    }
}

int32_t start(int32_t n, int32_t height) {
    // The bar and text functions read the row count from here, so start has to run before
    // rahmen_zeigen.
    Rahmen_Zeilen = n;
    Rahmen_Oben = List_Top(height);
    // The row highlight of the list polls reads them.
    List_Row_Count = n;
    List_Top_Y = Rahmen_Oben;
    return Rahmen_Oben;
}

void kopf(RastPort* layer, const char* text, int32_t top) {
    // Five pixels into the 16 pixel header bar; the row colours are passed along for colour tags
    // in the text.
    Print_Layout(layer, text, 0, top + 5, kText, zeilen_farben());
}

// The national teams' rows t = f .. f + 17 with their flags.
void wm_zeilen(RastPort* layer, RastPort* flags, int32_t top) {
    // The small flags' strip, for this call when no one holds it.
    const bool own_strip = !Flag_Strip;
    Load_Flag_Strip();
    for (int32_t t = WM_Gegner_Erster; t < WM_Gegner_Erster + 18 && t < kNationen; ++t) {
        const int32_t k = t - WM_Gegner_Erster;
        char summary[120] = "";
        Verein_Staerke_Text(summary, uint16_t(357 + t), 255, 1);
        char line[240];
        std::snprintf(line, sizeof line, "@TL0100%s@TZ0350%s", Team_Name_Text(357 + t), summary);
        Print_Layout(layer, line, 0, top + 21 + 14 * k, kText, nullptr);
        // Flags go straight into the picture while the text goes into the layer, which is laid
        // over it later.
        Draw_Flagge_Klein(flags, t, 20, top + 18 + 14 * k);
    }
    if (own_strip) Free_Flag_Strip();
}

void wm_balken(RastPort* p, int32_t top, bool areas) {
    // Rows of 12 pixels with a gap of 2; 18 of them fill 252 pixels, the height WM_Gegner_Rollen
    // copies.
    for (int32_t i = 0; i < 18; ++i) balken(p, 0, top + 18 + 14 * i, kW, 12, 0xFFFF, areas);
}

// The indoor tournament's prize line, built when the tournament's page is prepared.
char hallen_preis[48] = "";
Scroll_View hallen_regler;

void hallen_geaendert() {
    if (hallen_regler.y_value >= 0) Hallenturnier_Rollen(hallen_regler.y_value);
}

// The indoor tournament's rows: place, team in its club colour, points, 26 pixels apart.
int32_t hallen_zeilen() {
    // The call is also handed List_Row_Colours, which hallen_balken reads afterwards, so the count
    // is taken before drawing. At most nine rows are shown.
    return std::max<int32_t>(0, std::min<int32_t>(Hallen_Zeilen_Farben(List_Row_Colours, 40), 9));
}

void hallen_texte(RastPort* p, int32_t top) {
    char line[160];
    std::snprintf(line, sizeof line, "@TL0282aktuelles Turnier:@TR0432%s", hallen_preis);
    Print_Layout(p, line, 0, top + 26, kText, nullptr);
    // The row ids are rebuilt with the rows, in display order, so they follow the scroll position.
    Clear_Table_Row_Ids();
    const int32_t n = Rahmen_Zeilen;
    for (int32_t r = 0; r < n; ++r) {
        // Keeps the rank within the 40 entries even if the first row was set too far down.
        const int32_t k = std::clamp<int32_t>(Hallenturnier_Erster + r, 0, 39);
        const uint16_t club = Hallen_Rangfolge[k];
        const int32_t y = top + 18 + 26 * r;
        std::snprintf(line, sizeof line, "@TZ0012%d.@TL0060@C0%s@TZ0240%d", int(k + 1), Team_Name_Text(club),
                      int(Hallen_Punkte[club < 40 ? club : 0]));
        const int32_t colours[1] = {Verein_Farbe(club, kText)};
        Print_Layout(p, line, 0, y + 7, kText, colours);
        Draw_Wappen_Klein(club, p, 26, y + 5);
        Push_Table_Row_Id(club);
    }
    for (int32_t i = 0; i < 4; ++i) {
        // Stays empty when no tournament is running; otherwise a place's points are multiplied by
        // the stage, so 5 points at stage 3 show as 15.
        char points[16] = "";
        if (Hallenturnier_Aktiv)
            std::snprintf(points, sizeof points, "%d", Hallen_Platzpunkte[i] * Hallen_Stufe);
        std::snprintf(line, sizeof line, "@TL0282%d.Platz@TR0432%s", int(i + 1), points);
        // Place 1 is printed at top + 78, eight pixels into the panel bar that hallen_balken puts
        // at top + 70.
        Print_Layout(p, line, 0, top + 78 + 26 * i, kText, nullptr);
    }
    Tabelle_Titel_Zeigen(p, 4, top + 26 * n + 22);
}

void hallen_balken(RastPort* p, int32_t top) {
    const int32_t n = Rahmen_Zeilen;
    balken(p, 0, top, 260, 16, farbe(27));
    Bar(p, 276, top, 164, 16, farbe(27));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t y = top + 18 + 26 * i;
        // The colour belongs to the rank, not the screen row, so it is looked up with the scroll
        // offset added.
        Bar(p, 0, y, 24, 24,
            uint16_t(List_Row_Colours[std::clamp<int32_t>(Hallenturnier_Erster + i, 0, 39)]));
        Bar(p, 54, y, 164, 24, farbe(25));
        Bar(p, 220, y, 40, 24, farbe(25));
        // One area of 26 pixels spans the full width and takes in the bars of the row as well as
        // the gap below.
        Tabelle_Area_Add(0, y, kW, 26);
    }
    // The prize panel: the current tournament, then places 1-4.
    Bar(p, 276, top + 18, 164, 24, farbe(26));
    // The panel uses the same 26 pixel step as the ranking, so its bars line up with rows 2 to 5.
    for (int32_t row = 2; row <= 5; ++row) {
        const int32_t y = top + 18 + 26 * row;
        Bar(p, 276, y, 60, 24, farbe(row == 2 ? 27 : 26));
        Bar(p, 338, y, 102, 24, farbe(25));
    }
    balken(p, 0, top + 18 + 26 * n, kW, 16, farbe(27));
}

int32_t hallen_rahmen(RastPort* target, RastPort* background, int32_t mode, bool areas) {
    // Counted first, since the frame's height and top edge follow from it: nine rows give 268
    // pixels.
    const int32_t n = hallen_zeilen();
    start(n, 26 * n + 34);
    Rahmen r;
    r.flaechen = areas;
    r.balken = hallen_balken;
    // This page prints into the picture itself and leaves the text layer empty.
    r.texte = [](RastPort* p, RastPort*, int32_t top) {
        Print_Layout(p, "@TL0060Verein@TZ0236Punkte@TZ0358Wertung", 0, top + 5, kText, zeilen_farben());
        hallen_texte(p, top);
    };
    return rahmen_zeigen(r, target, background, mode);
}

}  // namespace

int32_t Tabelle_Titel_Zeigen(RastPort* table, int32_t, int32_t y) {
    tisch_schrift(table);
    char line[200];
    // The left title starts at 8 and the right one ends at 432, inside the 440 pixel frame.
    std::snprintf(line, sizeof line, "@TL0008%s@TR0432%s", Tabelle_Titel_Links, Tabelle_Titel_Rechts);
    Print_Layout(table, line, 0, y, kText, nullptr);
    HOST_LOG("tables", Debug, "title \"%s\" beside \"%s\"", Tabelle_Titel_Links, Tabelle_Titel_Rechts);
    return 0;
}

int32_t Ligatabelle_Zeigen(RastPort* target, RastPort* background) {
    // Limits the number to the last league before it is used as an index.
    const int32_t league = std::min<int32_t>(Tabelle_Liga, Anzahl_Ligen - 1);
    zeilen_farben_setzen(Colour_Table[24]);
    // The fill before this gives rows that get no colour of their own the plain colour 24.
    Tabelle_Zeilenfarben(league, List_Row_Colours);
    // Limited to the rows the table has; the same count then sets height, bars and title position.
    const int32_t n = std::min<int32_t>(Liga_Groesse[league], Tab_Zeilen);
    start(n, 14 * n + 34);
    Rahmen r;
    r.balken = [](RastPort* p, int32_t top) { zeilen_balken(p, top, Rahmen_Zeilen, 14, 12); };
    r.texte = [](RastPort*, RastPort* layer, int32_t top) {
        kopf(layer, kLigaKopf, top);
        Tabelle_Zeigen(layer, top + 21);
        Tabelle_Titel_Zeigen(layer, 4, top + 14 * Rahmen_Zeilen + 22);
    };
    return rahmen_zeigen(r, target, background, 1);
}

int32_t Staerken_Zeigen(RastPort* target, RastPort* background) {
    zeilen_farben_setzen(Colour_Table[24]);
    const int32_t n = Staerke_Zeilen();
    start(n, 14 * n + 34);
    Rahmen r;
    r.gewicht = 12;
    r.balken = [](RastPort* p, int32_t top) { zeilen_balken(p, top, Rahmen_Zeilen, 14, 12); };
    r.texte = [](RastPort*, RastPort* layer, int32_t top) {
        kopf(layer,
             "@TL0008Platz@TL0066Verein@TL0177K@TL0203T@TL0231F@TL0257M@TL0290 @TL0340}-Alter@TL0390Spieler",
             top);
        Staerke_Zeigen(layer, top + 21);
        Tabelle_Titel_Zeigen(layer, 4, top + 14 * Rahmen_Zeilen + 22);
    };
    return rahmen_zeigen(r, target, background, 1);
}

namespace {
// Rows of the group table under the pairings, 0 when there is none; kept here for the frame's
// lambdas.
int32_t wb_tabelle = 0;
}

int32_t Wettbewerb_Zeigen(RastPort* target, RastPort* background) {
    zeilen_farben_setzen(Colour_Table[24]);
    const int32_t p = Wettbewerb_Zeilen_Anzahl(), m = Wettbewerb_Tabellen_Zeilen();
    wb_tabelle = m;
    // The extra 14 is the group table's heading. Six pairings and four table rows give 162 + 56 +
    // 34 + 14 = 266.
    start(p, 27 * p + 14 * m + 34 + (m > 0 ? 14 : 0));
    Rahmen r;
    r.balken = [](RastPort* pic, int32_t top) {
        const int32_t n = Rahmen_Zeilen;
        balken(pic, 0, top, kW, 16, farbe(27));
        paar_balken(pic, top, n, farbe(24));
        int32_t foot = top + 18 + 27 * n;
        if (wb_tabelle > 0) {
            // One bar more than there are table rows, because i = 0 is the heading in its own
            // colour.
            for (int32_t i = 0; i <= wb_tabelle; ++i)
                balken(pic, 0, foot + 14 * i, kW, 12, farbe(i == 0 ? 25 : 26));
            // With six pairings and four rows the footer moves from 180 to 250 below the top and
            // ends at 266, the height given to start.
            foot += 14 * (wb_tabelle + 1);
        }
        balken(pic, 0, foot, kW, 16, farbe(27));
    };
    r.texte = [](RastPort*, RastPort* layer, int32_t top) {
        const int32_t n = Rahmen_Zeilen;
        kopf(layer, kPaarKopf, top);
        int32_t foot = top + 18 + 27 * n;
        if (wb_tabelle > 0) {
            Print_Layout(layer, kLigaKopf, 0, top + 27 * n + 21, kText, zeilen_farben());
            // Must match the bar function's step, or the title would miss the footer bar.
            foot += 14 * (wb_tabelle + 1);
        }
        Wettbewerb_Paarungen_Zeigen(layer, top + 21);
        Tabelle_Titel_Zeigen(layer, 4, foot + 4);
    };
    return rahmen_zeigen(r, target, background, 1);
}

int32_t Paarungen_Zeigen(RastPort* target, RastPort* background) {
    zeilen_farben_setzen(Colour_Table[25]);
    const int32_t n = Paarungen_Zeilen();
    start(n, 27 * n + 34);
    Rahmen r;
    r.balken = [](RastPort* p, int32_t top) {
        balken(p, 0, top, kW, 16, farbe(27));
        paar_balken(p, top, Rahmen_Zeilen, farbe(25));
        balken(p, 0, top + 18 + 27 * Rahmen_Zeilen, kW, 16, farbe(27));
    };
    r.texte = [](RastPort*, RastPort* layer, int32_t top) {
        kopf(layer, kPaarKopf, top);
        // The symbols are needed only while the pairings are printed, so they are loaded and freed
        // within this call.
        RastPort* symbols = Load_Gfx(23);
        Paarungen_Drucken(layer, top + 21, symbols);
        if (symbols) Free_RP(symbols);
        Tabelle_Titel_Zeigen(layer, 4, top + 27 * Rahmen_Zeilen + 22);
    };
    return rahmen_zeigen(r, target, background, 1);
}

int32_t Hallenturnier_Zeigen(RastPort* target, RastPort* background) {
    return hallen_rahmen(target, background, 1, true);
}

void Hallenturnier_Vorbereiten(int32_t flag) {
    Hallen_Rangliste();
    Hallen_Rangliste_Titel();
    // Any other value renews just the ranking and its title and leaves the prize line and scroll
    // view as they are.
    if (flag != 1) return;
    hallen_preis[0] = 0;
    if (Hallenturnier_Aktiv) std::snprintf(hallen_preis, sizeof hallen_preis, "Stufe %d", int(Hallen_Stufe));
    Scroll_View_Upright(&hallen_regler, 548, 40 - 11, hallen_geaendert);
    // The view is set up anew here, so it is given the current first row to agree with the list.
    hallen_regler.y_value = int16_t(Hallenturnier_Erster);
}

bool Hallenturnier_Rollen_Pruefen() {
    // Set up only by the preparation; the first poll draws the ball.
    return hallen_regler.callback && ScreenRP && Scroll_View_Check(&hallen_regler, ScreenRP, -1, -1);
}

void Hallenturnier_Freigeben() {
    Scroll_View_Free(&hallen_regler);
    // Resetting the view also drops the callback that Hallenturnier_Rollen_Pruefen tests, so polls
    // stay without effect until the next preparation.
    hallen_regler = Scroll_View{};
}

void Hallenturnier_Rollen(int32_t position) {
    if (position < 0) return;
    // Stored before the screen is tested, so the position counts for the next drawing even when
    // nothing can be shown now.
    Hallenturnier_Erster = position;
    if (!ScreenRP) return;
    hallen_rahmen(ScreenRP, BackgroundRP, -1, false);
    // Copies the finished frame back from the screen, so the off-screen picture shows the same
    // rows.
    if (Background2RP) Blit(ScreenRP, kX, kY, kW, kH, Background2RP, kX, kY);
}

int32_t WM_Gegner_Zeigen(RastPort* target, RastPort* background) {
    zeilen_farben_setzen(0xFFFF);
    // The page has a fixed size of 18 rows from y 31, so it sets the shared values itself instead
    // of going through start.
    Rahmen_Zeilen = List_Row_Count = 18;
    Rahmen_Oben = List_Top_Y = 31;
    Tabelle_Titel_Manager("W\x84hlen Sie einen Gegner");
    Rahmen r;
    r.balken = [](RastPort* p, int32_t top) {
        balken(p, 0, top, kW, 16, farbe(27));
        wm_balken(p, top, true);
        balken(p, 0, top + 18 + 14 * 18, kW, 16, farbe(27));
    };
    r.texte = [](RastPort* p, RastPort* layer, int32_t top) {
        kopf(layer, "@TZ0220WM - Mannschaften", top);
        wm_zeilen(layer, p, top);
        Tabelle_Titel_Zeigen(layer, 4, top + 18 * 14 + 22);
    };
    return rahmen_zeigen(r, target, background, 1);
}

void WM_Gegner_Rollen(int32_t position) {
    if (position < 0) return;
    // With 62 nations and 18 rows the last first row is 44, which shows nations 44 to 61.
    WM_Gegner_Erster = std::clamp(position, 0, kNationen - 18);
    // Set again because other pages share these variables and may have changed them since the list
    // was opened.
    Rahmen_Zeilen = 18;
    Rahmen_Oben = 31;
    const int32_t top = Rahmen_Oben;
    RastPort* p = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* w = Open_Lock_RP(kW, kH, Screen_Depth);
    if (p && w) {
        Textebene layer;
        Bar(p, 0, 0, kW, kH, 0);
        // Scrolling replaces the rows in place, so the bars are not entered as areas.
        wm_balken(p, top, false);
        if (BackgroundRP) Blit(BackgroundRP, kX, kY, kW, kH, w, 0, 0);
        Blende(w, p, p, 0, 0, 2, 11);
        tisch_schrift(layer.rp);
        wm_zeilen(layer.rp, p, top);
        if (layer.rp) Blit_Transp(layer.rp, 0, 0, kW, kH, p, 0, 0, 0);
        // Copies only the 252 pixel band of rows, leaving header and footer untouched. top + 78 is
        // the table's screen offset of 60 plus the 18 down to the first row.
        if (ScreenRP) Blit(p, 0, top + 18, kW, 252, ScreenRP, kX, top + 78);
        if (Background2RP) Blit(p, 0, top + 18, kW, 252, Background2RP, kX, top + 78);
    }
    // Runs even if just one of the two pictures could be opened.
    for (RastPort* rp : {p, w})
        if (rp) Free_RP(rp);
}
