// The successes page: league, cup and European-cup charts over the seasons with the detail
// lines of the season under the pointer; and the minutes screen's four charts.
#include <algorithm>
#include <cstdio>

#include "league/historie.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "menus/balken.h"
#include "menus/reihen.h"
#include "menus/statistik.h"
#include "menus/statistik_bau.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/tables.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

using namespace statistik;

// Index of the newest season charted. Erfolge_Saison_Setzen writes it, and Get_Tabelle_Erfolge
// only reads it through the bar drawing, so the setter has to run before the page is built.
int32_t Erfolge_Letzte_Saison = 0;
// Text-free copies of the page behind the three detail lines, taken by Get_Tabelle_Erfolge. Each
// redraw of a line starts from its copy; while a copy is null, nothing is drawn for that line.
RastPort* Erfolge_Zeilen[3] = {};
// The bar whose details are on screen, coded as in Erfolge_Balken_Finden (100 * chart + season),
// or -1 for none.
int32_t Erfolge_Gezeigt = -1;

namespace {

// Relative to the table, while kChartY holds screen positions for the mouse test: 78 is kY plus
// the first chart's 18.
constexpr int32_t kZeilenY[3] = {120, 208, 296};
constexpr int32_t kChartY[3] = {78, 216, 304};
constexpr int32_t kChartH[3] = {100, 50, 50};
// Where each chart's bars stand: the league's place bars, the cup's and the European cup's stages.
constexpr int32_t kFuss[3] = {106, 194, 282};

// A season's record is three bytes: league rank, cup stage, and a European byte with the stage in
// the low five bits and a kind in the upper three. The clamp keeps the read within the 48 records,
// so an index outside them yields the nearest record.
const uint8_t* historie(int32_t season) {
    return Manager_Daten[manager()] + MD::Historie + 3 * std::clamp(season, 0, 47);
}

// The overall rank of a season's league place (1 the champion of the first league), 0 none.
int32_t rang(int32_t season) {
    const uint8_t v = historie(season)[0];
    return v == 0 || v >= 254 ? 0 : v;
}

// A season's line k in its colour, over the row's background.
void zeile_zeigen(const char* text, int32_t k, int32_t colour) {
    if (k < 0 || k > 2 || !Erfolge_Zeilen[k]) return;
    // Text goes onto a temporary copy, so the stored strip stays blank for the next season. With
    // an empty text the blank strip alone is copied to the screen, which erases the line.
    RastPort* line = Open_Lock_RP(kW, 14, Screen_Depth);
    if (!line) return;
    Blit(Erfolge_Zeilen[k], 0, 0, kW, 14, line, 0, 0);
    tisch_schrift(line);
    const int32_t colours[1] = {colour};
    if (text && *text) Print_Layout(line, text, 0, 2, kText, colours);
    if (ScreenRP) Blit(line, 0, 0, kW, 14, ScreenRP, kX, kY + kZeilenY[k]);
    Free_RP(line);
}

}  // namespace

// 47 is the last record historie() can reach; its bar starts at 8 + 9 * 47 = 431, still inside the
// 440-wide picture.
void Erfolge_Saison_Setzen() { Erfolge_Letzte_Saison = std::min<int32_t>(Saison_Nummer, 47); }

void Erfolge_Balken_Zeichnen(RastPort* picture) {
    if (!picture) return;
    for (int32_t s = 0; s <= Erfolge_Letzte_Saison; ++s) {
        const int32_t x = 8 + 9 * s;
        const uint8_t* h = historie(s);
        // Rank 1 gives height 80 and bar 0. Rank 18 gives 37 * 80 / 54 = 54 with bar 1, and rank
        // 19 is the first to use bar 2. Ranks beyond 54 stay at height 1.
        if (const int32_t r = rang(s)) {
            const int32_t league = (r - 1) / 18;
            Balken_Zeichnen(picture, x, kFuss[0], std::max(1, (55 - std::min(r, 54)) * 80 / 54),
                            r == 1 ? 0 : std::min(league + 1, 5));
        }
        if (h[1]) Balken_Zeichnen(picture, x, kFuss[1], std::min(3 * h[1], 36), std::min<int32_t>(h[1], 5));
        // A byte of 0x45 has stage 5 and kind 2: height 15, bar 2. Kinds 6 and 7 wrap to bars 0
        // and 1.
        if (h[2] & 31) Balken_Zeichnen(picture, x, kFuss[2], std::min(3 * (h[2] & 31), 36), (h[2] >> 5) % 6);
    }
}

void Erfolge_Details_Zeigen(int32_t season) {
    // The count of full seasons is read from manager 0, whoever is current. With a count of 0,
    // season 0 is labelled 1999.
    const int32_t year = season + 1 + 1998 + Manager_U16(0, MD::Volle_Saisons);
    char texts[3][120] = {"", "", ""};
    int32_t colours[3] = {kText, kText, kText};
    // Columns to the right of the newest season can still be pointed at; they show the year with
    // no text behind it.
    if (season <= Erfolge_Letzte_Saison) {
        // Historie_Texte gets no manager argument, so the current one is set here before the call.
        Historie_Manager = manager();
        Historie_Texte(season, texts, colours);
    }
    for (int32_t k = 0; k < 3; ++k) {
        char line[160];
        std::snprintf(line, sizeof line, "@TZ0027%ld@TL0064@C0%s", long(year), texts[k]);
        zeile_zeigen(line, k, colours[k]);
    }
}

// Returns 100 * chart + season. The 108 is kX plus the 8 pixels where the first bar starts, and 9
// is the bar spacing. A pointer at (135, 220) gives column 3 of chart 1, so 103. Columns stay
// below 100, which lets the caller split the code with % 100.
int32_t Erfolge_Balken_Finden() {
    for (int32_t k = 0; k < 3; ++k)
        if (Mouse_In_Rect(108, kChartY[k], 440, kChartH[k])) return (Get_Mouse_X() - 108) / 9 + 100 * k;
    return -1;
}

void Erfolge_Zeile_Zeigen(const char* text, int32_t k) {
    zeile_zeigen(text, k, kText);
}

// Resetting the shown bar as well makes the next Erfolge_Pruefen treat any bar as new.
void Erfolge_Zeilen_Freigeben() {
    for (RastPort*& p : Erfolge_Zeilen)
        if (p) p = Free_RP(p);
    Erfolge_Gezeigt = -1;
}

// Meant for repeated calls: it draws only when the pointer reaches another bar or leaves the
// charts, and Erfolge_Gezeigt remembers the last state. Leaving blanks all three lines once.
void Erfolge_Pruefen() {
    const int32_t bar = Erfolge_Balken_Finden();
    if (bar >= 0 && bar != Erfolge_Gezeigt) {
        Erfolge_Details_Zeigen(bar % 100);
        Erfolge_Gezeigt = bar;
    } else if (bar < 0 && Erfolge_Gezeigt >= 0) {
        for (int32_t k = 0; k < 3; ++k) Erfolge_Zeile_Zeigen("", k);
        Erfolge_Gezeigt = -1;
    }
}

int32_t Get_Tabelle_Erfolge(RastPort* screen, RastPort* background, int32_t) {
    RastPort* p = bild(kW, 340);
    Trace_Name("Get_Tabelle_Erfolge");
    Statistik_Marke_Setzen(-1);
    Tabelle_Areas_Clear();
    slider_entfernen();
    Erfolge_Gezeigt = -1;
    if (!p) return 0;
    tisch_schrift(p);
    struct Zeile {
        int32_t y, h, colour;
    };
    static constexpr Zeile kLayout[] = {{0, 16, 27},   {18, 100, 25}, {120, 14, 26}, {138, 16, 27}, {156, 50, 25},
                                        {208, 14, 26}, {226, 16, 27}, {244, 50, 25}, {296, 14, 26}, {314, 16, 27}};
    for (const Zeile& z : kLayout) {
        // The 14-pixel rows are the detail lines: a year field and a text field with a 2-pixel
        // gap. They are drawn without areas of their own and share one, so both halves belong to a
        // single fly-in area.
        if (z.h == 14) {
            flaeche(p, 0, z.y, 52, 14, z.colour, false);
            flaeche(p, 54, z.y, 386, 14, z.colour, false);
            Tabelle_Area_Add(0, z.y, kW, 14);
        } else {
            flaeche(p, 0, z.y, kW, z.h, z.colour);
        }
    }
    blenden(p, 340, background);
    const uint16_t axis = uint16_t(kText);
    Bar(p, 5, 24, 2, 88, axis), Bar(p, 5, 112, 434, 2, axis);
    Bar(p, 5, 162, 2, 38, axis), Bar(p, 5, 200, 434, 2, axis);
    Bar(p, 5, 250, 2, 38, axis), Bar(p, 5, 288, 434, 2, axis);
    for (int32_t k = 0; k < 3; ++k) {
        // The strips are captured after the blend but before any text or bars. Later they would
        // contain marks that a redraw could not remove. An existing strip is reused and only its
        // content is refreshed.
        if (!Erfolge_Zeilen[k]) Erfolge_Zeilen[k] = Open_Lock_RP(kW, 14, Screen_Depth);
        if (Erfolge_Zeilen[k]) Blit(p, 0, kZeilenY[k], kW, 14, Erfolge_Zeilen[k], 0, 0);
    }
    Tabelle_Titel_Zeigen(p, 4, 318);
    Print_Layout(p, "@TZ0220Meisterschaft", 0, 4, kText, nullptr);
    Print_Layout(p, "@TZ0220DFB-Pokal", 0, 142, kText, nullptr);
    Print_Layout(p, "@TZ0220Europa-Pokal", 0, 230, kText, nullptr);
    Balken_Laden(0);
    Erfolge_Balken_Zeichnen(p);
    Balken_Freigeben();
    Tabelle_Titel_Manager(nullptr);
    Show_Tabelle(p, ScreenRP ? ScreenRP : screen, 1, kX, kY);
    // Show_Tabelle was given ScreenRP when there is one, so a separate target picture needs its
    // own copy.
    if (screen && screen != ScreenRP) Blit(p, 0, 0, kW, 340, screen, kX, kY);
    Free_RP(p);
    return 0;
}

RastPort* Minuten_Bild_Laden(int32_t chart) { return chart >= 0 && chart < 4 ? Load_Gfx(464 + chart) : nullptr; }

int32_t Get_Tabelle_Minuten(RastPort* screen, RastPort* background) {
    RastPort* p = bild(kW, 340);
    Trace_Name("Get_Tabelle_Minuten");
    slider_entfernen();
    Tabelle_Areas_Clear();
    if (!p) return 0;
    tisch_schrift(p);
    flaeche(p, 0, 0, kW, 16, 27);
    for (int32_t i = 0; i < 4; ++i) {
        // Each chart takes 80 pixels: eight 5-pixel stripes on a 6-pixel pitch, then eighteen
        // boxes below. The last box ends at 46 + 22 * 17 + 20 = 440, exactly the table width.
        for (int32_t j = 0; j < 8; ++j) flaeche(p, 46, 80 * i + 18 + 6 * j, 394, 5, 25, false);
        for (int32_t j = 0; j < 18; ++j) flaeche(p, 46 + 22 * j, 80 * i + 66, 20, 11, 25, false);
        Tabelle_Area_Add(0, 80 * i + 18, kW, 61);
        flaeche(p, 0, 80 * i + 80, kW, 16, 27);
    }
    blenden(p, 340, background);
    for (int32_t i = 0; i < 4; ++i) {
        for (int32_t j = 0; j < 18; ++j) Bar(p, 46 + 22 * j, 80 * i + 13, 2, 3, uint16_t(kText));
        // One label more than there are boxes, since the labels mark the edges: 0, 5, up to 90.
        for (int32_t j = 0; j <= 18; ++j) {
            char label[24];
            // The padded width of 4 separates the column from the label digits that follow
            // directly: j = 3 gives column " 108" and then 15.
            std::snprintf(label, sizeof label, "@TR%4d%d", int(42 + 22 * j), int(5 * j));
            Print_Layout(p, label, 0, 80 * i + 4, kText, nullptr);
        }
    }
    Tabelle_Titel_Zeigen(p, 4, 324);
    for (int32_t i = 0; i < 4; ++i)
        if (RastPort* symbol = Minuten_Bild_Laden(i)) {
            Blit_Transp(symbol, 0, 0, 40, 60, p, 2, 80 * i + 18, 0);
            Free_RP(symbol);
        }
    Balken_Laden(1);
    Minuten_Balken_Zeichnen(p);
    Balken_Freigeben();
    zeigen(p, screen, 340);
    Free_RP(p);
    return 0;
}
