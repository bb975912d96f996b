// The finance overview page: the sums of the manager's holdings, the summary amounts, the three
// sections that open into lists and the detail line of the item under the pointer.
#include "management/ueberblick.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "league/geld.h"
#include "league/spieldaten.h"
#include "management/aktien.h"
#include "management/festgeld.h"
#include "management/finanz_menue.h"
#include "management/immobilien.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Works out, draws and runs the finance overview page of the current manager. Ueberblick_Berechnen
// fills Ueberblick with totals and packed lists of what he holds; the line counts, detail texts
// and pointer tests read those lists. Finanzuebersicht_Zeigen must run first, because it refreshes
// the sums, creates the off-screen window and records where the headers and the open list lie.
// After that the page step either redraws with the clicked section opened or updates the detail
// strip when the pointer reaches another item. The window is 440 x 360 and is copied to the screen
// at 100, 60.
Ueberblick_Summen Ueberblick;
int32_t Uebersicht_Abschnitt = -1;
// Holds an item number from Uebersicht_Zeile_Waehlen, not a text line: in a two-column list the
// right item of the second line is 3.
int32_t Uebersicht_Zeile = -1;

namespace {

constexpr int32_t kWeiss = 0xFFFF, kGrund = 0x18C3, kTitel = 0x2124, kKopf = 0x2945, kHell = 0x4A69;
constexpr int32_t kW = 440, kH = 360, kInfoY = 326, kAbstand = 12;
// Each section header is followed by its list when open.
constexpr int32_t kKopfY = 62;

// Created by the first drawing and kept until Finanzuebersicht_Bilder_Freigeben. While it is null
// the drawing helpers do nothing.
RastPort* fenster = nullptr;
int32_t kopf_y[3] = {};  // the headers' y in the window at the last drawing
int32_t liste_y = -1;    // the open list's first line
// Section whose header is drawn in the lighter colour, -1 for none. kopf reads it, so it has to be
// set before a header is redrawn.
int32_t kopf_hover = -1;

// Builds the value from single bytes, lowest first, so neither the record's alignment nor the
// host's byte order matters: 10 27 00 00 (hex) gives 10000.
uint32_t le32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t le16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}
// Numbers from 4 up give -1, for which the sums stay empty and the share and deposit details stay
// blank.
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : -1;
}
const uint8_t* papier(int32_t m, int32_t i) {
    return Manager_Daten[m] + MG::Wertpapiere + MG::Wertpapier_Groesse * i;
}

// Limits a 64-bit sum to the 32-bit range instead of letting it wrap: 3,000,000,000 becomes
// 2,147,483,647 and not a negative amount.
int32_t eng(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// The result points to formatted text and can be used directly as a print argument. Two amounts in
// one line need two buffers, because both calls finish before the line is put together.
char* geld(char* text, int64_t v) {
    return Format_Money(text, eng(v), 0x180, "");
}

// "(", the sign of a figure ("+", "-" or none for 0), its size and ")".
char* klammer(char* text, int64_t figure) {
    // With at most 47 characters here, the brackets, sign and terminator bring the result to 51
    // bytes at most, which fits the 64 that kopf provides.
    char size[48];
    geld(size, figure < 0 ? -figure : figure);
    std::sprintf(text, "(%s%s)", figure > 0 ? "+" : figure < 0 ? "-" : "", size);
    return text;
}

// The bar starts one pixel above the text and is 14 high, the same as the line step, so redrawing
// a header wipes its old text. A negative back leaves the ground as it is.
void zeile(RastPort* rp, const char* text, int32_t y, int32_t back) {
    if (back >= 0) Bar(rp, 0, y - 1, kW, 14, back);
    Print_Layout(rp, text, 0, y, kWeiss, nullptr);
}

// Redraws a single header from kopf_y and the stored sums, so both must be current. Deposits take
// their total from Ueberblick; the other two sections fetch the amount anew and take just the
// bracketed figure from there.
void kopf(RastPort* rp, int32_t section) {
    char text[200], amount[48], figure[64] = "";
    const int32_t y = kopf_y[section], back = section == kopf_hover ? kHell : kKopf;
    if (section == 2) {
        std::snprintf(text, sizeof text, "@TL0004Festgelder@TR0214%s@TR0436%s",
                      geld(amount, Ueberblick.papier_summe), "");
    } else {
        // Section 0 shows summary kind 2 and section 1 kind 3. An amount of zero leaves the
        // bracketed figure out.
        const int32_t v = Uebersicht_Betrag(section == 0 ? 2 : 3);
        if (v) klammer(figure, section == 0 ? Ueberblick.immo_zahl : Ueberblick.aktien_zahl);
        std::snprintf(text, sizeof text, "@TL0004%s@TR0214%s@TR0436%s", Text(341 + section), geld(amount, v),
                      figure);
    }
    zeile(rp, text, y, back);
}

// Takes y in window coordinates and adds the page's screen offset, so a changed strip can be shown
// without copying the whole page.
void zeigen(int32_t y, int32_t h) {
    if (fenster && ScreenRP) Blit(fenster, 0, y, kW, h, ScreenRP, 100, 60 + y);
}

}  // namespace

// Covers shares 0-11 and managers 0-3. Other numbers give 0, so a missing manager reads as no
// cost.
int32_t Aktie_Kaufkosten(int32_t share, int32_t m) {
    if (share < 0 || share > 11 || m < 0 || m > 3) return 0;
    return int32_t(le32(Aktien[share] + 4 + 4 * m));
}
int32_t Aktie_Bestand(int32_t share, int32_t m) {
    if (share < 0 || share > 11 || m < 0 || m > 3) return 0;
    return le16(Aktien[share] + AK::Bestand + 2 * m);
}
int32_t Aktie_Kurs(int32_t share) {
    return share >= 0 && share <= 11 ? le16(Aktien[share] + AK::Notiz) : 0;
}

void Ueberblick_Berechnen() {
    // Clearing first matters: the counters below only go up, and with no manager the page must
    // show empty lists rather than the last manager's.
    Ueberblick = Ueberblick_Summen{};
    Ueberblick_Summen& u = Ueberblick;
    const int32_t m = manager();
    if (m < 0) return;
    for (int32_t i = 0; i < 10; ++i) {
        // An amount of zero marks an unused depot place. Used places are packed, so list item 1
        // may stand for place 4; papier_platz leads back to the record.
        const int32_t amount = int32_t(le32(papier(m, i)));
        if (!amount) continue;
        u.papier_platz[u.papiere++] = i;
        u.papier_summe += amount;
    }
    for (int32_t k = 0; k < Immobilien_Arten; ++k) {
        for (int32_t i = 0; i < Immobilien_Je_Art; ++i) {
            // Owners are stored as manager number plus one, so manager 0 is matched by owner 1.
            if (Immobilie_Besitzer(k, i) != m + 1) continue;
            ++u.immo_anzahl[k];
            u.immo_kaufpreis[k] += Immobilie_Kaufpreis(k, i);
            u.immo_wert[k] += Banden_Wert[k][i];
        }
        // Reached after the kind's objects are summed, so a kind enters the list once however many
        // he owns. The per-kind arrays hold six entries, which Immobilien_Arten must not exceed.
        if (!u.immo_anzahl[k]) continue;
        u.immo_liste[u.immo_arten++] = k;
        u.immo_zahl += u.immo_kaufpreis[k] - u.immo_wert[k];
    }
    for (int32_t s = 0; s < 12; ++s) {
        const int32_t held = Aktie_Bestand(s, m);
        if (!held) continue;
        u.aktien_liste[u.aktien_arten++] = s;
        u.aktien_kaufsumme += Aktie_Kaufkosten(s, m);
        // Multiplied in 64 bits because holdings and price can both reach 65,535, whose product no
        // longer fits 32. Example: 100 shares at 250 that cost 20,000 add 5,000.
        u.aktien_zahl += int64_t(held) * Aktie_Kurs(s) - Aktie_Kaufkosten(s, m);
    }
}

// Turns a kind into its bit, kind 3 into 8. Kinds 4 and 5 also pass 0x1F as the third argument
// where the others pass 0; numbers outside 0-6 give 0.
int32_t Uebersicht_Betrag(int32_t kind) {
    switch (kind) {
        case 4:
            return Vermoegen_Berechnen(16, 0, 0x1F);
        case 5:
            return Vermoegen_Berechnen(32, 0, 0x1F);
        default:
            return kind >= 0 && kind <= 6 ? Vermoegen_Berechnen(1 << kind, 0, 0) : 0;
    }
}

// Real estate and shares stand two to a line, rounded up, so five items take three lines; deposits
// take one each. Layout and pointer test both use this count, so they stay in step.
int32_t Uebersicht_Zeilen(int32_t section) {
    switch (section) {
        case 0:
            return (Ueberblick.immo_arten + 1) / 2;
        case 1:
            return (Ueberblick.aktien_arten + 1) / 2;
        case 2:
            return Ueberblick.papiere;
        default:
            return 0;
    }
}

const char* Uebersicht_Detail(int32_t section, int32_t item, int32_t long_form, char* text, int32_t size) {
    // Emptied first, so an item outside the list, a missing manager or a deposit's long form
    // returns an empty text, which clears the detail strip.
    text[0] = 0;
    const Ueberblick_Summen& u = Ueberblick;
    const int32_t m = manager();
    // Even items go into the left half of the line, odd ones into the right half.
    const int32_t left = item % 2 == 0 ? 4 : 226, right = item % 2 == 0 ? 192 : 414;
    char a[64], b[64];
    if (section == 0 && item >= 0 && item < u.immo_arten) {
        const int32_t k = u.immo_liste[item], n = u.immo_anzahl[k];
        char name[64];
        Immobilien_Name(k, n != 1, name);
        const int64_t figure = u.immo_kaufpreis[k] - u.immo_wert[k];
        if (long_form)
            std::snprintf(text, size_t(size), "@TL0004%d  %s  (%s%s", n, name,
                          geld(a, figure < 0 ? -figure : figure), Text(figure < 0 ? 1286 : 1285));
        else
            std::snprintf(text, size_t(size), "@TL0%3d%d  %s@TR0%3d(%s)", left, n, name, right,
                          geld(a, u.immo_kaufpreis[k]));
    } else if (section == 1 && item >= 0 && item < u.aktien_arten && m >= 0) {
        const int32_t s = u.aktien_liste[item], n = Aktie_Bestand(s, m);
        const int64_t figure = int64_t(n) * Aktie_Kurs(s) - Aktie_Kaufkosten(s, m);
        // The price per share is cost divided by holdings, rounded down: 20,050 for 100 shares
        // gives 200. The division is unsigned, so costs above 2,147,483,647 still divide
        // correctly. The holdings are read afresh, not from the list, so the minimum of 1 prevents
        // a division by zero if they have since fallen to nothing.
        if (long_form)
            std::snprintf(text, size_t(size), "@TL0004Kaufpreis f\x81r %d %s Aktien: %s  (%s%s", n,
                          Aktie_Name(s), geld(a, uint32_t(Aktie_Kaufkosten(s, m)) / uint32_t(std::max(n, 1))),
                          geld(b, figure < 0 ? -figure : figure), Text(figure < 0 ? 1286 : 1285));
        else
            std::snprintf(text, size_t(size), "@TL0%3d%d  %s@TR0%3dakt. Kurs:%s", left, n, Aktie_Name(s),
                          right, geld(a, Aktie_Kurs(s)));
    } else if (section == 2 && item >= 0 && item < u.papiere && m >= 0 && !long_form) {
        // The record holds the amount at byte 0, the date at 4, the rate at 8, the years at 9 and
        // the issuer at 10.
        const uint8_t* p = papier(m, u.papier_platz[item]);
        char date[48] = "", rate[16];
        Date_Text(le32(p + 4), date, 0);
        // The rate is stored in tenths: 65 is written as 6.5.
        std::snprintf(rate, sizeof rate, "%d.%d #", p[8] / 10, p[8] % 10);
        std::snprintf(text, size_t(size), "@TL0004%s@TR0240%s@TR0330%s@TZ0356%s@TR0436%d Jahr%s",
                      Festgeld_Ausgeber(p[10]), geld(a, int32_t(le32(p))), date, rate, p[9],
                      p[9] > 1 ? "e" : "");
    }
    return text;
}

int32_t Uebersicht_Oben(int32_t section) {
    // The block is 162 high plus 14 per list line, centred on y 180: closed it starts at 99, with
    // three lines at 78. The lower limit keeps a tall block inside the window.
    return std::max(0, 180 - (Uebersicht_Zeilen(section) * 14 + 162) / 2);
}

void Finanzuebersicht_Zeigen(RastPort* screen, RastPort*, int32_t section) {
    Trace_Name("Get_Tabelle_Finanzuebersicht");
    // Must come before the layout, since the block's top depends on the number of lines in the new
    // lists.
    Ueberblick_Berechnen();
    Uebersicht_Abschnitt = section >= 0 && section <= 2 ? section : -1;
    if (!fenster) fenster = Open_Lock_RP(kW, kH, Screen_Depth);
    if (!fenster) return;
    Bar(fenster, 0, 0, kW, kH, kGrund);
    Set_Font(fenster, Helv09, 16, 1);
    const int32_t top = Uebersicht_Oben(Uebersicht_Abschnitt);
    char text[240], a[48], b[48];
    Bar(fenster, 0, top, kW, 16, kTitel);
    std::snprintf(text, sizeof text, "@TZ0220%s", Text(1276));
    Print_Layout(fenster, text, 0, top + 2, kWeiss, nullptr);
    std::snprintf(text, sizeof text, "@TL0008%s@TR0214%s@TL0226%s@TR0436%s", Text(1253),
                  geld(a, Uebersicht_Betrag(0)), Text(344), geld(b, Uebersicht_Betrag(5)));
    zeile(fenster, text, top + 24, -1);
    std::snprintf(text, sizeof text, "@TL0008%s@TR0214%s@TL0226%s@TR0436%s", Text(1254),
                  geld(a, Uebersicht_Betrag(1)), Text(345), geld(b, Uebersicht_Betrag(6)));
    zeile(fenster, text, top + 38, -1);
    int32_t y = top + kKopfY;
    // Stays -1 when no section is open, so the pointer test cannot match a list from an earlier
    // drawing.
    liste_y = -1;
    for (int32_t s = 0; s < 3; ++s) {
        // Stored before the call because kopf takes its y from here; the click test uses the same
        // value later. With section 0 open on three lines the headers lie at 140, 208 and 234.
        kopf_y[s] = y;
        kopf(fenster, s);
        y += 14;
        if (s == Uebersicht_Abschnitt) {
            liste_y = y;
            const int32_t items = s == 0   ? Ueberblick.immo_arten
                                  : s == 1 ? Ueberblick.aktien_arten
                                           : Ueberblick.papiere;
            for (int32_t i = 0; i < items; ++i) {
                Uebersicht_Detail(s, i, 0, text, sizeof text);
                const int32_t line = s == 2 ? i : i / 2;
                Print_Layout(fenster, text, 0, y + 14 * line, kWeiss, nullptr);
            }
            y += 14 * Uebersicht_Zeilen(s);
        }
        y += kAbstand;
    }
    std::snprintf(text, sizeof text, "@TL0004%s@TR0214%s", Text(343), geld(a, Uebersicht_Betrag(4)));
    zeile(fenster, text, y, -1);
    Uebersicht_Info_Zeile("");
    Finanz_Titel_Zeile(fenster);
    // zeigen below reaches ScreenRP alone, so a different target needs its own copy.
    if (screen && screen != ScreenRP) Blit(fenster, 0, 0, kW, kH, screen, 100, 60);
    zeigen(0, kH);
}

// Follows the pointer over the headers and returns a section on a click. Without a click it still
// updates the highlight and returns -1.
int32_t Uebersicht_Abschnitt_Waehlen(RastPort*) {
    int32_t under = -1;
    for (int32_t s = 0; s < 3 && fenster; ++s)
        if (Mouse_In_Rect(100, 60 + kopf_y[s] - 1, kW - 1, 13)) under = s;
    if (under != kopf_hover && fenster) {
        const int32_t old = kopf_hover;
        // Changed before the redraw, so the loop draws the old header dark and the new one light.
        kopf_hover = under;
        Wait_Vbl(1);
        for (int32_t s : {old, under})
            if (s >= 0) {
                kopf(fenster, s);
                zeigen(kopf_y[s] - 1, 14);
            }
    }
    if (under < 0 || Get_Buttons() != 1) return -1;
    // Waiting for the release makes one press count once; otherwise the next step would see the
    // same click again.
    Wait_Release();
    return under;
}

int32_t Uebersicht_Zeile_Waehlen(int32_t* item, int32_t* column) {
    if (item) *item = -1;
    if (column) *column = -1;
    const int32_t s = Uebersicht_Abschnitt;
    if (s < 0 || liste_y < 0) return -1;
    const int32_t px = Get_Mouse_X(), py = Get_Mouse_Y() - 60 - liste_y;
    const int32_t lines = Uebersicht_Zeilen(s);
    if (py < 0 || py >= 14 * lines || px < 100 || px >= 100 + kW) return -1;
    const int32_t line = py / 14;
    int32_t c = -1, i = line;
    if (s != 2) {
        c = std::min((px - 100) / 220, 1);
        i = line * 2 + c;
        const int32_t items = s == 0 ? Ueberblick.immo_arten : Ueberblick.aktien_arten;
        if (i >= items) return -1;
    }
    if (item) *item = i;
    if (column) *column = c;
    return i;
}

// Null or an empty text leaves just the bar, which is how the previous detail is erased.
void Uebersicht_Info_Zeile(const char* text) {
    if (!fenster) return;
    Bar(fenster, 0, kInfoY, kW, 16, kKopf);
    if (text && *text) Print_Layout(fenster, text, 0, kInfoY + 2, kWeiss, nullptr);
    zeigen(kInfoY, 16);
}

void Finanzuebersicht_Seite_Oeffnen(RastPort* screen, Button* buttons) {
    Finanz_Seite_Rahmen(screen, buttons, 7, nullptr, 0);
    kopf_hover = -1;
    // Passes the section left open earlier, so the page comes back as it was.
    Finanzuebersicht_Zeigen(screen, BackgroundRP, Uebersicht_Abschnitt);
}

void Finanzuebersicht_Seite_Schritt(RastPort* screen) {
    const int32_t s = Uebersicht_Abschnitt_Waehlen(screen);
    if (s >= 0) {
        // Item numbers belong to the list just replaced. The redraw also empties the detail strip,
        // so -1 matches what is shown.
        Uebersicht_Zeile = -1;
        Finanzuebersicht_Zeigen(screen, BackgroundRP, s);
        return;
    }
    int32_t item = -1, column = -1;
    Uebersicht_Zeile_Waehlen(&item, &column);
    // Skips the redraw while the pointer rests on the same item or stays outside the list.
    if (item == Uebersicht_Zeile) return;
    Uebersicht_Zeile = item;
    char text[240] = "";
    if (item >= 0) Uebersicht_Detail(Uebersicht_Abschnitt, item, 1, text, sizeof text);
    Wait_Vbl(1);
    Uebersicht_Info_Zeile(text);
}

// The open section is kept. With liste_y at -1 the pointer test finds nothing until the page is
// drawn again.
void Finanzuebersicht_Bilder_Freigeben() {
    if (fenster) fenster = Free_RP(fenster);
    kopf_hover = -1;
    liste_y = -1;
}

bool Finanzuebersicht_Bilder_Geladen() {
    return fenster != nullptr;
}
