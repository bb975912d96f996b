// The possibilities staircase, the club's curves (and the stadium's, for the stadium data
// screen) and the finance figures.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "management/monatsgeld.h"
#include "management/stadion.h"
#include "menus/statistik.h"
#include "menus/statistik_bau.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

using namespace statistik;

// A button's index is its bit in the manager's mode word. The selected flags are rebuilt from that
// word whenever the screen is built.
Button Moeglichkeiten_Knoepfe[4] = {{"Theoretisch", 204, 340, 1, 1, 0},
                                    {"Alle Spiele", 282, 340, 1, 0, 0},
                                    {"letzten 5", 360, 340, 1, 0, 0},
                                    {"letzten 10", 452, 340, 1, 0, 0}};
// The first six match the curve rows of Kurven_Tabelle by index and toggle independently; the last
// two are an exclusive pair. Positions are filled in by Get_Tabelle_Kurven.
Button Kurven_Knoepfe[8] = {{"Tabpl\x84tze", 0, 0, 1, 1, 0}, {"Kontostand", 0, 0, 1, 1, 0}, {"Spielst\x84rke", 0, 0, 1, 1, 0},
                            {"Werbung", 0, 0, 1, 1, 0},      {"Zuschauer", 0, 0, 1, 1, 0},  {"Verm\x94gen", 0, 0, 1, 1, 0},
                            {"Absolut", 0, 0, 1, 1, 0},      {"Relativ", 0, 0, 1, 0, 0}};
// Shared by Kurven_Daten and Stadion_Kurven_Daten. Each overwrites all six curves, so refill it
// before drawing one screen after the other.
Kurven_Daten_Tabelle Kurven_Tabelle = {};
// One entry per step from left to right, where column 18 - place stands for a place, so place 1 is
// the highest step at the far right. Values are 0 or 1 for those categories, 255 for any other,
// and -1 where the league has no such place.
int32_t Moeglichkeiten_Spalten[18] = {};
int32_t Moeglichkeiten_Wappen_Spalte = -1;

namespace {

constexpr int32_t kKurvenFarbe[6] = {0x07E0, 0xFCE0, 0xF800, 0x07FF, 0x630C, 0x001F};
// Button positions relative to the table; Get_Tabelle_Kurven adds kX and kY for the screen.
constexpr int32_t kTabelle[8][2] = {{104, 265}, {104, 290}, {182, 265}, {182, 290},
                                    {260, 265}, {260, 290}, {352, 265}, {352, 290}};

int32_t kategorie_farbe(int32_t c) { return c == 0 ? 16 : c == 1 ? 25 : 26; }

uint16_t eigener_verein() { return Manager_Verein(manager()); }

int32_t stadion_groesse() {
    const uint16_t club = eigener_verein();
    return club < Anzahl_Vereine ? Verein_Stadion[club][ST::Gesamt] : 0;
}

// One series into a curve of Kurven_Tabelle.
void kurve_fuellen(int32_t curve, const int64_t* values, int32_t n, int64_t top, int64_t bottom, int32_t absolute,
                   int32_t scale, bool limited) {
    // Kurven_Tabelle is filled with at most 38 points per curve, and the same limited count is
    // stored for the drawing loop.
    n = std::clamp(n, 0, 38);
    Kurve_Skalieren(Kurven_Reihe{values, n, top, bottom}, absolute, scale, limited, Kurven_Tabelle.y[curve]);
    Kurven_Tabelle.anzahl[curve] = n;
}

// A stored 0 means no choice has been made yet and counts as bit 0, the first button.
int32_t modus_wort() {
    const uint16_t w = Moeglichkeiten_Modus[manager()];
    return w ? w : 1;
}

}  // namespace

// Turns a series into pixel heights. Absolute mode measures against the given limits, widened if
// the values exceed them; relative mode first stretches the series to 0-100 between its own lowest
// and highest value. Heights are counted from value zero, not from the lower limit.
void Kurve_Skalieren(const Kurven_Reihe& r, int32_t absolute, int32_t scale, bool limited, int32_t* out) {
    int64_t hi = -99'999'999, lo = 99'999'999;
    for (int32_t i = 0; i < r.anzahl; ++i) hi = std::max(hi, r.werte[i]), lo = std::min(lo, r.werte[i]);
    int64_t v[38] = {};
    int64_t top, bottom;
    const int32_t n = std::clamp(r.anzahl, 0, 38);
    if (absolute) {
        for (int32_t i = 0; i < n; ++i) v[i] = r.werte[i];
        top = std::max(r.maximum, hi), bottom = std::min(r.minimum, lo);
    } else {
        const int64_t range = hi != 0 ? hi - lo : 0;
        // Values 200, 300, 400 become 0, 50, 100, and at scale 230 the heights 0, 115, 230. A
        // series of equal values has no range and runs flat at 50.
        for (int32_t i = 0; i < n; ++i) v[i] = range ? (r.werte[i] - lo) * 100 / range : 50;
        top = 100, bottom = 0;
    }
    // Moves the limits apart to a distance of 2, which prevents a division by zero below.
    if (top == bottom) --bottom, ++top;
    // 64 bits: balances of tens of millions times the scale do not fit 32.
    for (int32_t i = 0; i < n; ++i) {
        // Above 999,999 the height comes out in steps of ten: 2,500,000 in a range of 4,000,000 at
        // scale 230 gives 2,500,000 * 23 / 4,000,000 = 14, so 140, where the other branch would
        // give 143.
        int64_t y = v[i] > 999'999 ? v[i] * (scale / 10) / (top - bottom) * 10 : v[i] * scale / (top - bottom);
        // Keeps the height in 0 to scale - 1, so negative values lie on the base line. Without the
        // limit, callers receive heights outside that span too.
        if (limited) y = std::clamp<int64_t>(y, 0, scale - 1);
        out[i] = int32_t(std::clamp<int64_t>(y, INT32_MIN, INT32_MAX));
    }
}

// Gathers six series of the current manager's history and scales them for the 230-pixel plot. The
// series have different lengths: per matchday, per home game and per period.
void Kurven_Daten(int32_t absolute) {
    Manager_Verlauf h{};
    Manager_Verlauf_Holen(manager(), &h);
    const uint16_t club = eigener_verein();
    const int64_t size = club < Anzahl_Ligavereine ? Liga_Groesse[Get_Liga(club)] : 18;
    int64_t s[6][38] = {};
    // The local arrays have 38 slots, so the counts are limited before anything is copied.
    const int32_t md = std::clamp(h.spieltage, 0, 38), home = std::clamp(h.heimspiele, 0, 38),
                  per = std::clamp(h.perioden, 0, 38);
    // The place is subtracted from the league size so that a better place lies higher: in a league
    // of 18, place 1 becomes 17 and place 18 becomes 0.
    for (int32_t i = 0; i < md; ++i) s[0][i] = size - h.platz[i], s[1][i] = int64_t(h.staerke[i]) * 1000;
    for (int32_t i = 0; i < home; ++i) s[2][i] = int64_t(h.wert[i]) * h.zuschauer[i];
    for (int32_t i = 0; i < per; ++i) s[3][i] = h.werbung[i], s[4][i] = h.kontostand[i], s[5][i] = h.vermoegen[i];
    const int64_t balance = Manager_I32(manager(), MD::Kontostand);
    const int64_t assets = Vermoegen_Berechnen(0x9E, 0, 0);
    // For balance and assets the upper limit is the next full million above the present figure:
    // 3,400,000 gives 4,000,000. Older, higher values still fit, because the scaling widens the
    // limit.
    const int64_t top[6] = {size, 99'000, 25'000 * int64_t(stadion_groesse()), 4'000'000,
                            (balance / 1'000'000 + 1) * 1'000'000, (assets / 1'000'000 + 1) * 1'000'000};
    const int64_t bottom[6] = {0, 0, 0, 0, -2'000'000, -2'000'000};
    const int32_t counts[6] = {md, md, home, per, per, per};
    // Maps the series order used here to the button order: the balance is series 4 but curve 1.
    // Colours and on/off buttons go by the curve index, so a new series needs its entry here.
    constexpr int32_t kKurve[6] = {0, 2, 4, 3, 1, 5};
    for (int32_t k = 0; k < 6; ++k) kurve_fuellen(kKurve[k], s[k], counts[k], top[k], bottom[k], absolute, 230, true);
}

// Same steps as Kurven_Daten, but the series go to the curves in their own order, at scale 70 and
// without the height limit.
void Stadion_Kurven_Daten(int32_t absolute) {
    Manager_Verlauf h{};
    Manager_Verlauf_Holen(manager(), &h);
    int64_t s[6][38] = {};
    const int32_t home = std::clamp(h.heimspiele, 0, 38), per = std::clamp(h.perioden, 0, 38);
    for (int32_t i = 0; i < home; ++i) {
        s[0][i] = h.zuschauer[i], s[1][i] = h.eintritt[i], s[2][i] = h.wert[i];
        s[3][i] = int64_t(h.wert[i]) * h.zuschauer[i];
    }
    for (int32_t i = 0; i < per; ++i) s[4][i] = int64_t(h.zusatz[i]) * 100, s[5][i] = h.kosten[i];
    const int64_t size = stadion_groesse();
    const int64_t top[6] = {1'000 * size, 20'000 * size, 25, 1'750'000, 22'800, 170'200};
    const int64_t bottom[6] = {0, 0, 0, 0, 0, -11'000};
    const int32_t counts[6] = {home, home, home, home, per, per};
    for (int32_t k = 0; k < 6; ++k) kurve_fuellen(k, s[k], counts[k], top[k], bottom[k], absolute, 70, false);
}

int32_t Get_Tabelle_Moeglichkeiten(RastPort* screen, RastPort* background, int32_t transition) {
    RastPort* p = anfangen("Get_Tabelle_Moeglichkeiten", false);
    const uint16_t club = eigener_verein();
    const int32_t league = club < Anzahl_Ligavereine ? Get_Liga(club) : -1;
    const int32_t n = league >= 0 ? std::min<int32_t>(Liga_Groesse[league], 18) : 0;
    // First place of each category, 0 while none is found. The fourth entry is a sentinel one past
    // the last place, so the last category present has an end.
    int32_t first[4] = {0, 0, 0, n + 1};
    const int32_t word = modus_wort();
    for (int32_t k = 0; k < 4; ++k) Moeglichkeiten_Knoepfe[k].selected = uint8_t(word >> k & 1);
    uint8_t places[24];
    // Gives every place a defined category even when Platz_Moeglichkeiten is not called. In that
    // case r is 0, which suppresses the crest and the place ranges.
    std::memset(places, 1, sizeof places);
    const int32_t r = league >= 0 ? Platz_Moeglichkeiten(club, word & 0xFF, places) : 0;
    for (int32_t& c : Moeglichkeiten_Spalten) c = -1;
    Moeglichkeiten_Wappen_Spalte = -1;
    for (int32_t platz = 1; platz <= n; ++platz) {
        const int32_t c = places[platz - 1], k = c == 0 ? 0 : c == 1 ? 1 : 2;
        Moeglichkeiten_Spalten[18 - platz] = c == 0 || c == 1 ? c : 255;
        if (!first[k]) first[k] = platz;
        // Places are visited from 1 upwards, so the first hit is the best place of category 1, and
        // the crest stands on that step.
        if (k == 1 && r != 0 && Moeglichkeiten_Wappen_Spalte < 0) Moeglichkeiten_Wappen_Spalte = 18 - platz;
    }
    if (!p) return 0;
    flaeche(p, 0, 0, kW, 16, 27, false);
    Tabelle_Area_Add(0, 0, kW, 18);
    for (int32_t k = 0; k < 3; ++k) {
        flaeche(p, 0, 18 + 14 * k, 90, 12, kategorie_farbe(k == 2 ? 255 : k), false);
        flaeche(p, 92, 18 + 14 * k, 200, 12, kategorie_farbe(k == 2 ? 255 : k), false);
    }
    for (int32_t k = 0; k < 18; ++k) {
        const int32_t c = Moeglichkeiten_Spalten[k];
        // Top and height change by 12 together, so every column ends at y = 270: column 0 runs
        // from 262 for 8 pixels, column 17 from 58 for 212.
        if (c >= 0) flaeche(p, 23 * k, 262 - 12 * k, 21, 8 + 12 * k, kategorie_farbe(c), false);
    }
    Tabelle_Area_Add(0, 18, kW, 286);
    flaeche(p, 0, 304, kW, 16, 27);
    blenden(p, 340, background);
    // The cache must receive the picture before text is printed on it. As it now holds this
    // screen's bars, the marks of the other screens are cleared right after.
    if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
    Statistik_Marke_Setzen(-1);
    tisch_schrift(p);
    Tabelle_Titel_Zeigen(p, 4, 308);
    Print_Layout(p, "@TZ0220M\x94glichkeiten", 0, 5, kText, nullptr);
    char line[200];
    if (r != 0 && club != Kein_Verein) {
        for (int32_t k = 0; k < 3; ++k) {
            char range[120];
            if (!first[k]) {
                std::snprintf(range, sizeof range, "%s", Text(920));
            } else {
                // A category ends just before the next one present. With first places 1, 0, 9, 19
                // the first category skips the empty second and covers 1 to 8, the third 9 to 18.
                // This relies on each category being one unbroken run of places.
                int32_t next = k + 1;
                while (next < 3 && !first[next]) ++next;
                const int32_t last = first[next] - 1;
                if (last <= first[k]) std::snprintf(range, sizeof range, "%s%2d.", Text(918), int(first[k]));
                else std::snprintf(range, sizeof range, "%s%2d%s%d.", Text(918), int(first[k]), Text(919), int(last));
            }
            std::snprintf(line, sizeof line, "@TL0004%s@TL0096Platz %s", Text(60 + k), range);
            Print_Layout(p, line, 0, 20 + 14 * k, kText, nullptr);
        }
    } else {
        std::snprintf(line, sizeof line, "@TL0096%s", Text(921));
        Print_Layout(p, line, 0, 20, kText, nullptr);
    }
    if (RastPort* step = Load_Gfx(468)) {
        for (int32_t k = 0; k < 18; ++k) Blit_Transp(step, 0, 0, 22, 10, p, 23 * k, 262 - 12 * k, 0);
        Free_RP(step);
    }
    const int32_t c = Moeglichkeiten_Wappen_Spalte;
    if (c >= 0) Draw_Wappen_Klein(club, p, 23 * c - 1, 238 - 12 * c);
    // The buttons keep screen positions, so the table's origin is passed along to place them
    // inside the picture.
    Draw_Pulldown_At(p, Moeglichkeiten_Knoepfe, 4, kX, kY);
    zeigen(p, screen, 340, transition ? 0 : -1);
    Free_RP(p);
    return 0;
}

// Handles a click on the four mode buttons. The choice is stored in the manager's mode word before
// the rebuild, because the builder reads the mode from there and not from the button flags. Button
// 2 stores 4.
void Moeglichkeiten_Steuern(RastPort* screen) {
    const int32_t k = Pulldown_Select(screen, Moeglichkeiten_Knoepfe, 4, 0, 0);
    if (k < 0) return;
    Set_Pointer(UhrPointer);
    for (int32_t i = 0; i < 4; ++i) Moeglichkeiten_Knoepfe[i].selected = uint8_t(i == k);
    Moeglichkeiten_Modus[manager()] = uint16_t(1u << k);
    if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Moeglichkeiten_Knoepfe, 4);
    Get_Tabelle_Moeglichkeiten(screen, BackgroundRP, 0);
    Set_Pointer(StdPointer);
}

int32_t Get_Tabelle_Kurven(RastPort* screen, RastPort* background) {
    RastPort* p = anfangen("Get_Tabelle_Kurven", true);
    if (!p) return 0;
    flaeche(p, 0, 0, kW, 16, 27, false);
    flaeche(p, 0, 18, kW, 239, 25, false);
    flaeche(p, 0, 314, kW, 16, 27, false);
    blenden(p, 340, background);
    Bar(p, 4, 22, 2, 232, uint16_t(kText));
    Bar(p, 4, 252, 433, 2, uint16_t(kText));
    for (int32_t i = 0; i < 16; ++i) Bar(p, 31 + 27 * i, 22, 1, 230, 0);
    if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
    Statistik_Marke_Setzen(-1);
    tisch_schrift(p);
    Tabelle_Titel_Zeigen(p, 4, 318);
    Print_Layout(p, "@TZ0220Kurven", 0, 5, kText, nullptr);
    // Table positions for drawing into the picture; further down they are changed to screen
    // positions, which Kurven_Steuern needs for its click test.
    for (int32_t i = 0; i < 8; ++i) Kurven_Knoepfe[i].x = kTabelle[i][0], Kurven_Knoepfe[i].y = kTabelle[i][1];
    Draw_Pulldown(p, Kurven_Knoepfe, 8);
    Kurven_Daten(Kurven_Knoepfe[6].selected);
    // A 2 x 2 picture filled with the curve's colour serves as the pen that is drawn along each
    // segment. If it cannot be opened, the loop is skipped and the screen appears without curves.
    RastPort* pen = Open_Lock_RP(2, 2, Screen_Depth);
    for (int32_t i = 0; i < 6 && pen; ++i) {
        const int32_t m = Kurven_Tabelle.anzahl[i];
        // One point makes no segment, and the step below divides by m - 1.
        if (!Kurven_Knoepfe[i].selected || m <= 1) continue;
        Bar(pen, 0, 0, 2, 2, uint16_t(kKurvenFarbe[i]));
        // Whole pixels, so a curve may end short of the right edge: 34 points give step 13 and end
        // at 429.
        const int32_t step = 434 / (m - 1);
        const int32_t* y = Kurven_Tabelle.y[i];
        // Heights count upwards from y = 248. Kurven_Daten limits them to 0-229, so the remainder
        // by 230 leaves them unchanged.
        for (int32_t j = 0; j + 1 < m; ++j)
            Walk_Line(p, nullptr, nullptr, pen, j * step, 248 - y[j] % 230, (j + 1) * step, 248 - y[j + 1] % 230);
    }
    if (pen) Free_RP(pen);
    // The curves start at x = 0 and cross the vertical axis, so it is drawn again on top.
    Bar(p, 4, 22, 2, 232, uint16_t(kText));
    for (int32_t i = 0; i < 8; ++i) Kurven_Knoepfe[i].x = kTabelle[i][0] + kX, Kurven_Knoepfe[i].y = kTabelle[i][1] + kY;
    if (screen) Draw_Pulldown(screen, Kurven_Knoepfe, 8);
    if (screen && ScreenRP && screen != ScreenRP) Blit(ScreenRP, kX, kY, kW, 340, screen, kX, kY);
    zeigen(p, screen, 340);
    Free_RP(p);
    return 0;
}

void Kurven_Steuern(RastPort* screen) {
    const int32_t k = Pulldown_Select(screen, Kurven_Knoepfe, 8, 0, 0);
    if (k < 0) return;
    Set_Pointer(UhrPointer);
    if (k < 6) {
        Kurven_Knoepfe[k].selected ^= 1;
    } else {
        // Both flags flip together. They start out different, so exactly one stays set, and a
        // click on either button switches between absolute and relative.
        Kurven_Knoepfe[6].selected ^= 1;
        Kurven_Knoepfe[7].selected ^= 1;
    }
    if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Kurven_Knoepfe, 8);
    Get_Tabelle_Kurven(screen, BackgroundRP);
    Set_Pointer(StdPointer);
}

int32_t Get_Tabelle_Finanzen(RastPort* screen, RastPort* background) {
    RastPort* p = anfangen("Get_Tabelle_Finanzen", true);
    if (!p) return 0;
    for (int32_t y : {50, 128, 192, 256}) flaeche(p, 0, y, kW, 16, 27, false);
    for (int32_t y : {70, 84, 98, 112, 148, 162, 176, 212, 226, 240}) {
        flaeche(p, 0, y, 264, 12, 25, false);
        flaeche(p, 266, y, 174, 12, 25, false);
    }
    blenden(p, 340, background);
    if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
    Statistik_Marke_Setzen(-1);
    tisch_schrift(p);
    Tabelle_Titel_Zeigen(p, 4, 260);
    Print_Layout(p, "@TZ0220Finanzen", 0, 55, kText, nullptr);
    const int m = manager();
    // Reads the 32-bit value i places after the balance in the manager's data; a negative index
    // reaches the values before it.
    auto wert = [&](int32_t i) { return int64_t(Manager_I32(m, MD::Kontostand + 4 * i)); };
    const int64_t income = Einnahmen_Berechnen(0), expenses = Ausgaben_Berechnen(0);
    struct Zeile {
        int32_t label;
        int64_t amount;
    };
    // Entries 4 and 8 are headings; the loop prints them without an amount and does not use their
    // values here.
    const Zeile lines[12] = {{27, wert(0)},  {28, Vermoegen_Berechnen(0x9E, 0, 0)},
                             {29, wert(0) - wert(4) - wert(-2)},
                             {30, wert(3)},  {31, 0},
                             {32, wert(9)},  {33, wert(8)},
                             {34, wert(10)}, {-1, 0},
                             {35, income},   {36, expenses},
                             {37, income - expenses}};
    // Distances between the twelve lines, 18 before and after a heading and 14 elsewhere. From y =
    // 72 the text falls 2 pixels below the top of each figure bar (70, 84, 98, 112) and 4 below
    // that of a heading bar (132 in the bar at 128).
    constexpr int32_t kVorschub[11] = {14, 14, 14, 18, 18, 14, 14, 18, 18, 14, 14};
    int32_t y = 72;
    for (int32_t i = 0; i < 12; ++i) {
        char line[200], money[48] = "";
        if (i == 4) {
            std::snprintf(line, sizeof line, "@TL0004%s", Text(31));
        } else if (i == 8) {
            std::snprintf(line, sizeof line, "@TL0004%s", "Fixkosten:");
        } else {
            // Format_Money is handed a 32-bit amount, so larger sums are held at the limit instead
            // of wrapping to a wrong sign.
            const int64_t v = std::clamp<int64_t>(lines[i].amount, INT32_MIN, INT32_MAX);
            Format_Money(money, int32_t(v), 0x108, "");
            std::snprintf(line, sizeof line, "@TL0004%s@TR0434%s", Text(lines[i].label), money);
        }
        Print_Layout(p, line, 0, y, kText, nullptr);
        // There are only eleven distances, so the last line must not read another.
        if (i < 11) y += kVorschub[i];
    }
    zeigen(p, screen, 340);
    Free_RP(p);
    return 0;
}
