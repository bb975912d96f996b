// The projected balance and the club menu's balance page.
#include "menus/bilanz.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/monatsgeld.h"
#include "match/zuschauer.h"
#include "menus/tabellen_rahmen.h"
#include "menus/verein_menue.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/dialogs.h"
#include "platform/display/regions.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Projects a manager's yearly income and expenses, draws them as a page and lets the player edit
// them. Bilanz_Berechnen fills the shared record Bilanz_Werte from the manager's data,
// Bilanz_Zeigen draws it, Bilanz_Zeile_Waehlen turns a click into a row code, and
// Bilanz_Wert_Aendern takes that code and asks for a new value. Bilanz_Holen moves the stored page
// into the record and Bilanz_Verlassen puts it back, so the two belong together as a pair.
Bilanz_Werte_Satz Bilanz_Werte{};
// Tells the next calculation what to rebuild: 0 keeps the items and renews only ticket income and
// result, 1 rebuilds them with the average attendance so far, 2 rebuilds them with the attendance
// already in the record.
uint8_t Bilanz_Modus = 2;

namespace {

constexpr int32_t kW = 440, kH = 330, kText = 0x0821;
constexpr int32_t kErgebnisMax = 99999999;

// The row under the pointer that is highlighted on the screen (-1 none).
int32_t hell_zeile = -1;
// Set while the stored page lives in the work record.
bool seite_offen = false;

// Values from 4 upward fall back to record 0, so the helpers below have a record to read.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
int32_t i32(int32_t offset) {
    return Manager_I32(manager(), offset);
}
int8_t s8(int32_t offset) {
    return int8_t(Manager_Daten[manager()][offset]);
}
uint16_t farbe(int32_t n) {
    return uint16_t(Colour_Table[n] & 0xFFFF);
}
// Narrows to 32 bits by saturating, so large projections stop at the limit and don't wrap to the
// other sign.
int32_t eng(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Averages at most 26 list entries and returns 0 before the first home match, which avoids
// dividing by zero.
int32_t zuschauer_schnitt() {
    const int32_t n = std::min<int32_t>(Manager_Daten[manager()][MB::Zuschauer_Anzahl], 26);
    if (n <= 0) return 0;
    int64_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += i32(MB::Zuschauer_Liste + 4 * i);
    return int32_t(sum / n);
}

int32_t nachwuchs(int32_t offset) {
    int32_t v;
    std::memcpy(&v, Nachwuchs[manager()] + offset, 4);
    return v;
}

// The record keeps amount and sign apart; the manager's data hold one signed number, negative for
// a loss.
void ergebnis_speichern() {
    Bilanz_Werte_Satz& b = Bilanz_Werte;
    Manager_I32_Setzen(manager(), MB::Ergebnis, b.positiv ? b.ergebnis : -b.ergebnis);
}

// Row rectangles on the screen: column 0 or 1, row i.
int32_t zeile_x(int32_t column) {
    return column == 0 ? 100 : 332;
}
// Rows are 14 pixels apart, starting at 96 because the page is shown at y = 60 and its first row
// lies 36 below. Row 16 is at 320, the first of the three lines of figures.
int32_t zeile_y(int32_t row) {
    return 96 + 14 * row;
}
// Row 3 on the left is ticket income, which is calculated and can't be typed in. Rows 17 and 18
// are further home matches and attendance; row 16 on the right is the ticket price.
bool editierbar(int32_t column, int32_t row) {
    if (column == 0) return row <= 2 || (row >= 4 && row <= 6) || row == 17 || row == 18;
    return row <= 10 || row == 16;
}

// A code is column * 20 + row, so 36 is row 16 on the right. Highlighting brightens the screen in
// place, and it is undone by copying the same area back from the picture.
void zeile_hell(RastPort* screen, int32_t code, bool an) {
    if (code < 0 || !ScreenRP) return;
    const int32_t column = code >= 20, row = code % 20;
    const int32_t x = zeile_x(column), y = zeile_y(row);
    if (an) {
        Brighten_Area(ScreenRP, x, y, 218, 13, 30);
    } else if (screen) {
        Blit(screen, x, y, 218, 13, ScreenRP, x, y);
    }
}

}  // namespace

int32_t Bilanz_Posten_Text(int32_t item) {
    // The labels that share their number with another screen's text have their own.
    switch (item) {
        case 0: return 1260;
        case 2: return 1261;
        case 14: return 1262;
        default: return 785 + item;
    }
}

int32_t Bilanz_Monate() {
    // Called for the Date_Month and Date_Day it sets; the text itself is not wanted.
    Date_Text(Spieltag_Zaehler, nullptr, 0);
    if (Date_Month == 7 && Date_Day == 1) return 0;
    return Saison_Restmonate(Date_Month);
}

// View 0 shows what is booked so far, view 1 adds the rest of the season, and view 2 projects
// twelve months from nothing. A from_record of 0 forces view 1. With set_up 1 the inputs are
// reloaded and the player's corrections cleared. Returns 1 for a result of zero or more.
int32_t Bilanz_Berechnen(int32_t from_record, int32_t set_up) {
    Trace_Name("Bilanz_Berechnen");
    Bilanz_Werte_Satz& b = Bilanz_Werte;
    const int32_t m = manager();
    const uint16_t club = Manager_Verein(m);
    b.ansicht = from_record == 0 ? 1 : std::clamp<int32_t>(i32(MB::Ansicht), 0, 2);
    if (set_up == 1) {
        b.eintritt_kopie = Manager_Daten[m][MB::Eintritt];
        const uint8_t league = club < Anzahl_Ligavereine ? Get_Liga(club) : 0xFF;
        b.liga_heimspiele = league < Anzahl_Ligen ? Liga_Spieltage[league] / 2 : 0;
        b.weitere_heimspiele = i32(MB::Weitere_Heimspiele);
        b.zuschauer = i32(MB::Zuschauer_Plan);
        b.eintritt = b.eintritt_kopie;
        b.kontostand = i32(MB::Kontostand);
        b.zuschauer_schnitt = zuschauer_schnitt();
        // Once home matches have been played this season, their average replaces the stored plan.
        if (const int32_t n = i32(MB::Saison_Heimspiele)) b.zuschauer = i32(MB::Saison_Zuschauer) / n;
        // The corrections are the manager's edits of this page; the stored page holds items.
        std::fill(std::begin(b.korrektur), std::end(b.korrektur), 0);
        std::fill(std::begin(b.posten), std::end(b.posten), 0);
        Tabelle_Titel_Verein(Text(903), 1 + m);
    }
    const bool bisher = b.ansicht == 0, zukunft = b.ansicht == 2;
    // Item 3 is rebuilt from its base on every call, so that the ticket income counts once.
    int64_t basis3 = zukunft ? 0 : i32(MB::Gebucht + 12);
    int32_t h = b.liga_heimspiele + b.weitere_heimspiele;
    int32_t tage = 365;
    if (bisher) h = 0;
    if (!zukunft) {
        b.monate = Bilanz_Monate();
        tage = b.monate == 0 ? 0 : 365 - Saison_Tag;
        // Leaves the home matches still to come: 17 + 5 planned with 9, 2 and 1 played gives 10.
        // More played than planned counts as none.
        h -= s8(MB::Heimspiele) + s8(MB::Heimspiele + 1) + s8(MB::Heimspiele + 2);
        h = std::max(h, 0);
    } else {
        b.monate = 12;
    }
    const int32_t mon = b.monate;
    // Corrections are stored scaled by months / 12 and scaled back here: with 6 months left, an
    // edit of 1200 is kept as 600 and returns as 600 * 12 / 6 = 1200. Zero months would divide by
    // zero, hence the test.
    if (!bisher && mon) basis3 += int64_t(b.korrektur[3]) * 12 / mon;
    // The estimates below are added onto the items, so they may run only right after the items
    // have been refilled. Setting the mode to 0 at the end keeps a later call from adding them
    // twice or overwriting typed values.
    if (Bilanz_Modus != 0) {
        for (int32_t i = 0; i < 18; ++i) b.posten[i] = zukunft ? 0 : i32(MB::Gebucht + 4 * i);
        if (!zukunft) b.posten[7] = i32(MB::Gehalt_Basis) + i32(MB::Gehalt_Basis + 4) + i32(MB::Gehalt_Basis + 8);
        if (!bisher && mon)
            for (int32_t i = 0; i < 18; ++i) b.posten[i] = eng(b.posten[i] + int64_t(b.korrektur[i]) * 12 / mon);
        if (Bilanz_Modus != 2) b.zuschauer = b.zuschauer_schnitt;
        if (!bisher) {
            int32_t* p = b.posten;
            // A daily amount times the days left. Its sign picks the side: positive goes to
            // expense item 16, negative to income item 5.
            const int64_t zins = int64_t(Tagesereignis_Pruefen(0)) * tage;
            if (zins > 0) p[16] = eng(p[16] + zins);
            else p[5] = eng(p[5] - zins);
            p[5] = eng(p[5] + int64_t(Werbe_Saldo(m, 5, mon)));
            p[16] = eng(p[16] - int64_t(Werbe_Saldo(m, 6, mon)));
            p[0] = eng(p[0] + int64_t(mon) * i32(MB::Monat_A));
            p[2] = eng(p[2] + int64_t(mon) * i32(MB::Monat_B));
            int32_t k = 0;
            int64_t sponsoren = 0;
            // Walks the 14 sponsor places, 24 bytes apart; a place with amount 0 is free.
            for (int32_t e = 0; e < 14; ++e) {
                const int32_t a = i32(MB::Werbung + 24 * e);
                sponsoren += a;
                if (a) ++k;
            }
            p[1] = eng(p[1] + int64_t(mon) * sponsoren);
            // The simple game's sponsor income is fixed: no place is free to estimate.
            if (Spiel_Optionen[0] == 1 || (Spieljahre == 1 && Spieltag_Zaehler == 0)) k = 14;
            // Free places are estimated at 80 per cent of the average filled one. With 10 filled,
            // 1200000 in the item and 12 months: 1200000 / 10 * 4 / 12 = 40000 a month, 80 per
            // cent is 32000, so 384000 is added.
            if (k > 0 && k < 14) {
                int64_t e = int64_t(p[1]) / k * (14 - k);
                if (mon) e /= mon;
                p[1] = eng(p[1] + e * 80 / 100 * mon);
            }
            p[7] = eng(p[7] + int64_t(Spieler_Kosten(m, 11)) * mon);
            p[8] = eng(p[8] + int64_t(Stadion_Kosten(m)) * mon);
            p[4] = eng(p[4] + int64_t(Stadion_Einnahmen()) * mon);
            // Passes exact = 1 so that the projection has no random factor and stays the same when
            // it is repeated.
            const uint32_t je_spiel = uint32_t(Stadion_Einnahmen(m, b.zuschauer, 1)) * uint32_t(h) / 12u;
            p[4] = eng(p[4] + int64_t(je_spiel) * mon);
            p[9] = eng(p[9] + int64_t(mon) * (int64_t(nachwuchs(16)) + nachwuchs(20) + nachwuchs(24)));
            for (int32_t c = 0; c < 3; ++c) p[10 + c] = eng(p[10 + c] + int64_t(mon) * nachwuchs(28 + 4 * c));
            p[14] = eng(p[14] + int64_t(mon) * i32(MB::Investition + 4));
            p[15] = eng(p[15] + int64_t(mon) * i32(MB::Investition + 8));
        }
        Bilanz_Modus = 0;
    }
    int64_t abzug = 0;
    if (b.ansicht == 1) {
        // Season-ticket holders bring no gate at the remaining league matches, by the same 70 per
        // cent rule the match day uses. Five matches at a price of 20 with 10000 tickets and 30000
        // spectators take off 5 * 20 * 7000 = 700000.
        const int32_t rest = std::max(0, b.liga_heimspiele - s8(MB::Heimspiele));
        const int32_t karten = club < Anzahl_Vereine ? Verein_Dauerkarten[club] : 0;
        abzug = int64_t(rest) * b.eintritt * (int64_t(std::min(karten, b.zuschauer)) * 70 / 100);
    }
    // Assigned, not added, and built from basis3, so repeated calls give the same ticket income.
    b.posten[3] = eng(basis3 + int64_t(h) * b.eintritt * b.zuschauer - abzug);
    double total = 0;
    for (int32_t i = 0; i < 18; ++i) {
        // Items are kept at zero or above; whether one counts for or against the result depends
        // only on its index, 0-6 income and 7-17 expense. The sum is a double, so eighteen large
        // items can't overflow it.
        b.posten[i] = std::max(b.posten[i], 0);
        total += i < 7 ? double(b.posten[i]) : -double(b.posten[i]);
    }
    if (!zukunft) total -= double(i32(MB::Abzug));
    b.positiv = total >= 0 ? 1 : 0;
    b.ergebnis = int32_t(std::min(std::fabs(total), double(kErgebnisMax)));
    ergebnis_speichern();
    return b.positiv;
}

// Restores the defaults: mode 1 makes the calculation use the average attendance. The calculation
// leaves the mode at 0, so it has to be set to 2 afterwards for the next one to rebuild the items.
void Bilanz_Vorgabe() {
    std::fill(std::begin(Bilanz_Werte.korrektur), std::end(Bilanz_Werte.korrektur), 0);
    Bilanz_Modus = 1;
    Bilanz_Berechnen(1, 1);
    Bilanz_Modus = 2;
}

void Bilanz_Wert_Aendern(int32_t row) {
    Bilanz_Werte_Satz& b = Bilanz_Werte;
    // View 0 holds booked amounts, so it answers with a message and changes nothing.
    if (b.ansicht == 0) {
        Meldung(Text(904));
    } else {
        int32_t* value = nullptr;
        int32_t item = -1;
        // Left rows 0-6 are items 0-6, and codes 20-30 are items 7-17, so code 22 is item 9.
        if (row >= 0 && row <= 6) item = row;
        else if (row >= 20 && row <= 30) item = row - 13;
        int32_t max = 30000000;
        if (item >= 0) {
            value = &b.posten[item];
            for (int32_t n : {4, 9, 10, 11, 12, 14, 15})
                if (item == n) max = 2000000;
        } else if (row == 17) {
            value = &b.weitere_heimspiele, max = 25;
        } else if (row == 18) {
            value = &b.zuschauer, max = 100000;
        } else if (row == 36) {
            value = &b.eintritt, max = 25;
        }
        if (value) {
            int32_t first = max / 10, factor = 1, step = max / 5;
            if (row == 18) {
                // With no attendance to start from, the calculator's values are derived from the
                // stadium's size byte.
                if (b.zuschauer) {
                    first = -1, factor = 1000, step = 0;
                } else {
                    const uint16_t club = Manager_Verein(manager());
                    const int32_t c = club < Anzahl_Vereine ? Verein_Stadion[club][Stadion_Groesse - 1] : 0;
                    first = c * 400, factor = 1, step = c * 100;
                }
            }
            const int32_t neu = Rechner_Eingabe(Text(903), 0, max, first, factor, step, *value);
            // A negative answer leaves the value as it was. The correction needs the old value, so
            // it is computed before the new one is stored.
            if (neu >= 0) {
                if (item >= 0 && b.monate)
                    b.korrektur[item] = eng(b.korrektur[item] + (int64_t(neu) - *value) * b.monate / 12);
                *value = neu;
            }
        }
    }
    // Both are saved even when nothing changed. The result is the one from the last calculation;
    // the caller has to recalculate for the edit to count.
    ergebnis_speichern();
    Manager_I32_Setzen(manager(), MB::Zuschauer_Plan, b.zuschauer);
}

// Meant to be called repeatedly while the page is up: it moves the highlight with the pointer and
// returns a row code on a click, otherwise -1.
int32_t Bilanz_Zeile_Waehlen(RastPort* screen) {
    int32_t unter = -1;
    if (Mouse_In_Rect(100, 96, 440, 266)) {
        const int32_t x = Get_Mouse_X(), y = Get_Mouse_Y();
        // The strip from 318 to 331 between the columns belongs to neither, and the last pixel
        // line of each 14 is a gap between rows.
        const int32_t column = x >= 332 ? 1 : x < 318 ? 0 : -1;
        const int32_t row = (y - 96) / 14;
        if (column >= 0 && (y - 96) % 14 < 13 && x < zeile_x(column) + 218 && editierbar(column, row))
            unter = column * 20 + row;
    }
    // Acts only when the row changes, since brightening the same row on each call would make it
    // lighter and lighter.
    if (unter != hell_zeile) {
        zeile_hell(screen, hell_zeile, false);
        hell_zeile = unter;
        zeile_hell(screen, hell_zeile, true);
    }
    if (unter >= 0 && Get_Buttons() == 1) {
        // Waiting for the release keeps one click from being reported again on the next call.
        Wait_Release();
        return unter;
    }
    return -1;
}

void Bilanz_Zeigen(RastPort* screen, RastPort* background) {
    Trace_Name("Get_Tabelle_Bilanz");
    Bilanz_Werte_Satz& b = Bilanz_Werte;
    // The page is about to be drawn fresh, so no row is lit; a stale value would stop that row
    // from being highlighted again.
    hell_zeile = -1;
    RastPort* p = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* w = Open_Lock_RP(kW, kH, Screen_Depth);
    // If only one of the two pictures could be opened, it is released before giving up.
    if (!p || !w) {
        if (p) Free_RP(p);
        if (w) Free_RP(w);
        return;
    }
    Tabelle_Areas_Clear();
    Bar(p, 0, 0, kW, kH, 0);
    Bar(p, 0, 0, kW, 16, farbe(27)), Tabelle_Area_Add(0, 0, kW, 16);
    Bar(p, 0, 18, kW, 14, farbe(26)), Tabelle_Area_Add(0, 18, kW, 18);
    Bar(p, 212, 18, 16, 198, farbe(26));
    for (int32_t r = 0; r < 13; ++r) {
        const int32_t y = 36 + 14 * r;
        // The result stands in row 12 of the smaller side, as in a ledger: a profit under the
        // expenses, a loss under the income.
        const bool links_ergebnis = r == 12 && !b.positiv, rechts_ergebnis = r == 12 && b.positiv;
        Bar(p, 0, y, 208, 12, links_ergebnis ? farbe(27) : farbe(20));
        Bar(p, 232, y, 208, 12, rechts_ergebnis ? farbe(27) : farbe(19));
        Tabelle_Area_Add(0, y, kW, 14);
    }
    Tabelle_Area_Add(0, 220, kW, 64);
    for (int32_t r = 0; r < 3; ++r) {
        const int32_t y = 260 + 14 * r;
        Bar(p, 0, y, 218, 12, farbe(25));
        Bar(p, 222, y, 218, 12, farbe(25));
        Tabelle_Area_Add(0, y, kW, 14);
    }
    Bar(p, 0, 302, kW, 16, farbe(27)), Tabelle_Area_Add(0, 302, kW, 16);
    if (background) Blit(background, 100, 60, kW, kH, w, 0, 0);
    // The background is blended in before any text is printed, so the lettering keeps its full
    // colour.
    Blende(w, p, p, 0, 0, 2, 11);
    if (Helv09) Set_Font(p, Helv09, 16, 1);
    Tabelle_Titel_Zeigen(p, 4, 306);
    if (RastPort* strip = Load_Gfx(154)) {
        Make_Transparent(strip);
        Blit_Transp(strip, 0, 0, kW, 34, p, 0, 220, 0);
        Free_RP(strip);
    }
    char line[200], amount[48];
    Print_Layout(p, "@TZ0220Prognostizierte Bilanz", 0, 4, kText, nullptr);
    Print_Layout(p, "@TZ0110Einnahmen@TZ0330Ausgaben", 0, 22, kText, nullptr);
    for (int32_t i = 0; i < 18; ++i) {
        Format_Money(amount, b.posten[i], 0x188, "");
        const bool einnahme = i < 7;
        std::snprintf(line, sizeof line, "@TL%04d%s@TR%04d%s", einnahme ? 4 : 236, Text(Bilanz_Posten_Text(i)),
                      einnahme ? 204 : 436, amount);
        // Expenses restart at the top of their column: item 9 is row 2, at 38 + 28 = 66.
        Print_Layout(p, line, 0, 38 + 14 * (einnahme ? i : i - 7), kText, nullptr);
    }
    const int32_t zahlen[6] = {b.liga_heimspiele, b.weitere_heimspiele, b.zuschauer,
                               b.eintritt, b.zuschauer_schnitt, b.kontostand};
    // The first three figures fill the left column and the others the right; only price and
    // account balance are printed as money.
    for (int32_t k = 0; k < 6; ++k) {
        const bool geld = k == 3 || k == 5;
        if (geld) Format_Money(amount, zahlen[k], 0x188, "");
        else Format_Number(amount, zahlen[k], 0x88);
        const bool links = k < 3;
        std::snprintf(line, sizeof line, "@TL%04d%s@TR%04d%s", links ? 4 : 236, Text(6 + k), links ? 204 : 436,
                      amount);
        Print_Layout(p, line, 0, 262 + 14 * (k % 3), kText, nullptr);
    }
    Format_Money(amount, b.ergebnis, 0x188, "");
    std::snprintf(line, sizeof line, "@TL%04d%s@TR%04d%s", b.positiv ? 236 : 4, Text(b.positiv ? 902 : 901),
                  b.positiv ? 436 : 204, amount);
    Print_Layout(p, line, 0, 206, kText, nullptr);
    Free_RP(w);
    Show_Tabelle(p, screen, 0, 100, 60);
    Free_RP(p);
    ergebnis_speichern();
}

void Bilanz_Holen() {
    Bilanz_Werte_Satz& b = Bilanz_Werte;
    const int32_t m = manager();
    for (int32_t i = 0; i < 18; ++i) b.posten[i] = i32(MB::Seite + 4 * i);
    b.liga_heimspiele = i32(MB::Liga_Heimspiele);
    b.weitere_heimspiele = i32(MB::Weitere_Heimspiele);
    // Clears 80 bytes, eight more than the 18 items take, so the match counts are read first. From
    // here until Bilanz_Verlassen the items exist only in the work record.
    std::memset(Manager_Daten[m] + MB::Seite, 0, 80);
    seite_offen = true;
    b.zuschauer = i32(MB::Zuschauer_Plan);
    b.eintritt_kopie = b.eintritt = Manager_Daten[m][MB::Eintritt];
    b.kontostand = i32(MB::Kontostand);
    b.zuschauer_schnitt = zuschauer_schnitt();
    const int32_t stored = i32(MB::Ergebnis);
    // INT32_MIN has no positive counterpart for std::abs, so it is caught separately.
    b.ergebnis = stored == INT32_MIN ? kErgebnisMax : std::min(std::abs(stored), kErgebnisMax);
    b.positiv = stored >= 0 ? 1 : 0;
}

void Bilanz_Verlassen() {
    hell_zeile = -1;
    // Without an open page nothing is written, so a second call can't overwrite the stored page
    // with later contents of the work record.
    if (!seite_offen) return;
    seite_offen = false;
    Bilanz_Werte_Satz& b = Bilanz_Werte;
    const int32_t m = manager();
    for (int32_t i = 0; i < 18; ++i) Manager_I32_Setzen(m, MB::Seite + 4 * i, b.posten[i]);
    Manager_I32_Setzen(m, MB::Liga_Heimspiele, b.liga_heimspiele);
    Manager_I32_Setzen(m, MB::Weitere_Heimspiele, b.weitere_heimspiele);
}

void Bilanz_Ansicht_Markieren() {
    // The view is limited to 0-2, so the fourth button is never marked here.
    const int32_t view = std::clamp<int32_t>(i32(MB::Ansicht), 0, 2);
    for (int32_t i = 0; i < 4; ++i) Bilanz_Knoepfe[i].selected = i == view ? 1 : 0;
}
