// The rows of the winners, eternal-table and transfer lists, with their scroll views.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/transfer_daten.h"
#include "menus/statistik_listen.h"
#include "menus/statistik_unterseiten.h"
#include "platform/archives/portraits.h"
#include "platform/kit/buttons.h"
#include "platform/kit/crests.h"
#include "platform/kit/scroll_ball.h"
#include "platform/system/common.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

// Prints the rows of three scrolling lists: winners by season, the eternal table and a manager's
// transfers. For winners and transfers a preparing call resets the first row and sets the scroll
// range, a print call draws the visible rows and a poll moves the first row. The eternal table is
// recalculated at each poll, which also renews its range. Transfers are first split into two
// columns of history indices, which the count, lookup and print functions share.
Scroll_View Sieger_Regler;
Scroll_View Ewige_Regler;
Scroll_View Transfer_Regler;
int32_t Transfer_Erster = 0;

namespace {

constexpr int32_t kText = 0x0821, kRot = 0xD000;
// A season played without a winner (the text number the season's messages do not use).
constexpr int32_t kKeinSieger = 1274;
// A manager's history has room for 30 transfers; a larger count byte reads no further.
constexpr int32_t kTransferMax = 30;

// Indices into the manager's history, not copies. Either column can take the full 30, since all
// transfers may fall on one side.
int32_t transfer_spalten[2][kTransferMax];
int32_t transfer_laenge[2] = {};

// A manager number of 4 or more falls back to manager 0.
int aktueller() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }

uint16_t rekord_u16(uint16_t club, int offset) {
    const uint8_t* r = Verein_Rekorde + club * Rekord_Groesse + offset;
    // Stored low byte first, so it is put together by hand.
    return uint16_t(r[0] | r[1] << 8);
}

// A value of the relative mode (tenths) as "whole.tenth" at the width given for the whole.
void zehntel(char* out, size_t size, int32_t v, int width) {
    // The value is in tenths: 237 with width 3 gives " 23.7".
    std::snprintf(out, size, "%*d.%d", width, int(v / 10), int(std::abs(v % 10)));
}

void transfers_teilen() {
    const int m = aktueller();
    transfer_laenge[0] = transfer_laenge[1] = 0;
    const int32_t n = std::min<int32_t>(Manager_Daten[m][MV::Historie_Anzahl], kTransferMax);
    for (int32_t i = 0; i < n; ++i) {
        // Bit 0 of the first history word picks the column; history order is kept within both.
        const int c = Historie_A(m, i) & 1;
        transfer_spalten[c][transfer_laenge[c]++] = i;
    }
}

}  // namespace

void Sieger_Liste_Vorbereiten(int32_t kind) {
    Sieger_Erster = 0;
    Tabelle_Titel_Verein("", intptr_t(aktueller() + 1));
    Sieger_Art_Setzen(kind);
    // Nine rows fit, so 12 entries allow a first row of 0 to 3. The kind is set beforehand because
    // the range is taken from Sieger_Anzahl.
    Statistik_Regler_Einrichten(Sieger_Regler, std::max(Sieger_Anzahl - 9, 0), Sieger_Rollen);
}

void Sieger_Zeilen_Drucken(RastPort* picture, int32_t y) {
    if (!picture) return;
    const int32_t rows = Sieger_Zeilen_Anzahl();
    // The second limit stops at season index 47, however far the list is scrolled.
    for (int32_t s = Sieger_Erster; s < Sieger_Erster + rows && s <= 47; ++s) {
        const int32_t r = s - Sieger_Erster;
        const uint16_t w = uint16_t(Liga_Sieger[Sieger_Klasse][s]);
        const char* text = nullptr;
        int32_t colour = kText;
        if (w != 0xFFFF) {
            text = Team_Name_Text(w);
            colour = Verein_Farbe(w, kText);
        } else if (s < Saison_Nummer) {
            // A season already played but without a winner gets its own text; one still to come
            // keeps a null text and is left out.
            text = Text(kKeinSieger);
        }
        if (!text) continue;
        char line[160];
        std::snprintf(line, sizeof line, "@TZ0096@C0%d@TL0170@C0%s", int(Sieger_Jahr(s)), text);
        const int32_t colours[1] = {colour};
        Print_Layout(picture, line, 0, y + 26 + 26 * r, kText, colours);
        if (w != 0xFFFF) Draw_Wappen_Klein(w, picture, 134, y + 18 + 26 * r);
    }
}

int32_t Sieger_Liste_Pruefen() {
    // Liste_Pruefen works on a byte, so the first row goes through a local copy. With y_max at 0
    // the rows all fit and there is nothing to poll.
    uint8_t first = uint8_t(Sieger_Erster);
    const int32_t moved = Sieger_Regler.y_max > 0 ? Liste_Pruefen(&Sieger_Regler, &first) : 0;
    Sieger_Erster = first;
    return moved;
}

void Sieger_Liste_Freigeben() { Scroll_View_Free(&Sieger_Regler); }

int32_t Ewige_Tabelle_Berechnen(const Button* options, int32_t kind) {
    const int32_t changed = Ewige_Tabelle_Rechnen(kind, options && options[1].selected);
    // The number of clubs can differ after the calculation, so the range is renewed with it.
    Ewige_Regler.y_max = int16_t(std::max(Ewige_Anzahl - 9, 0));
    return changed;
}

void Ewige_Zeilen_Drucken(RastPort* picture, int32_t y) {
    if (!picture || !Verein_Rekorde) return;
    for (int32_t i = Ewige_Erster; i < Ewige_Erster + 9 && i < Ewige_Anzahl; ++i) {
        const int32_t r = i - Ewige_Erster;
        const uint16_t club = Ewige_Reihen[i];
        const int32_t wins = rekord_u16(club, 36), draws = rekord_u16(club, 38), losses = rekord_u16(club, 40);
        int32_t p, gf, ga;
        Ewige_Werte(club, &p, &gf, &ga);
        char points[24], goals[48], a[20], b[20];
        // In relative mode the values are tenths. Width 3 plus point and digit fills five
        // characters, the same as the absolute goals, so the goals column keeps its width in both
        // modes.
        if (Ewige_Relativ) {
            zehntel(points, sizeof points, p, 3);
            zehntel(a, sizeof a, gf, 3);
            zehntel(b, sizeof b, ga, 3);
        } else {
            std::snprintf(points, sizeof points, "%4d", int(p));
            std::snprintf(a, sizeof a, "%5d", int(gf));
            std::snprintf(b, sizeof b, "%5d", int(ga));
        }
        std::snprintf(goals, sizeof goals, "%s:%s", a, b);
        char line[240];
        // Matches played are not read from the record but summed from wins, draws and losses.
        std::snprintf(line, sizeof line, "@TR0020%d@TL0054@C0%s@TR0225%d@TR0252%d@TR0278%d@TR0304%d@TR0338%s@TR0432%s",
                      int(i + 1), Team_Name_Text(club), int(wins + draws + losses), int(wins), int(draws),
                      int(losses), points, goals);
        const int32_t colours[1] = {Verein_Farbe(club, kText)};
        Print_Layout(picture, line, 0, y + 26 + 26 * r, kText, colours);
        Draw_Wappen_Klein(club, picture, 25, y + 18 + 26 * r);
    }
}

// The result reports a change in the calculation, not a scroll movement; scrolling acts through
// the callback set in Ewige_Rollen_Setzen.
int32_t Ewige_Liste_Pruefen(const Button* options, int32_t kind) {
    uint8_t first = uint8_t(Ewige_Erster);
    if (Ewige_Regler.y_max > 0) Liste_Pruefen(&Ewige_Regler, &first);
    Ewige_Erster = first;
    return Ewige_Tabelle_Berechnen(options, kind);
}

void Ewige_Rollen_Setzen(void (*callback)()) { Ewige_Regler.callback = callback; }

void Ewige_Liste_Freigeben() { Scroll_View_Free(&Ewige_Regler); }

// Splits the history again and renews the scroll range before counting. The longer column decides:
// 7 and 3 entries give a range of 0 to 3 and four visible rows.
int32_t Transfer_Zeilen_Anzahl() {
    transfers_teilen();
    const int32_t rows = std::max(transfer_laenge[0], transfer_laenge[1]);
    Transfer_Regler.y_max = int16_t(std::max(rows - 4, 0));
    return std::min(rows, 4);
}

int32_t Transfer_Spalte_Laenge(int32_t column) { return column == 0 || column == 1 ? transfer_laenge[column] : 0; }

// Gives the history index of a column's k-th entry, or -1 past its end, which happens regularly
// because the columns differ in length.
int32_t Transfer_Eintrag(int32_t column, int32_t k) {
    if (k < 0 || k >= Transfer_Spalte_Laenge(column)) return -1;
    return transfer_spalten[column][k];
}

void Transfer_Liste_Vorbereiten() {
    Transfer_Erster = 0;
    Tabelle_Titel_Verein("", intptr_t(aktueller() + 1));
    // Has to come before the range below, which is computed from the column lengths.
    transfers_teilen();
    Statistik_Regler_Einrichten(Transfer_Regler, std::max(std::max(transfer_laenge[0], transfer_laenge[1]) - 4, 0),
                                Transfer_Rollen);
}

void Transfer_Zeilen_Drucken(RastPort* picture, int32_t y) {
    // The callback and, through the row count, the split and range are renewed even when there is
    // no picture to draw on.
    Transfer_Regler.callback = Transfer_Rollen;
    const int32_t rows = Transfer_Zeilen_Anzahl();
    if (!picture) return;
    const int m = aktueller();
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t t = y + 18 + 64 * r;
        for (int32_t k = 0; k < 2; ++k) {
            const int32_t i = Transfer_Eintrag(k, Transfer_Erster + r);
            if (i < 0) continue;
            // In the first word bit 1 selects red, bits 2 to 17 hold the date and bits 19 and up
            // the fee. The second has the player in its low 12 bits and the club name's pool
            // offset in the upper 16.
            const uint32_t a = Historie_A(m, i), b = Historie_B(m, i);
            const int32_t c = 228 * k, colour = a & 2 ? kRot : kText;
            const uint16_t name = uint16_t(b >> 16);
            char date[80] = "", fee[48] = "", line[160];
            Date_Text((a >> 2) & 0xFFFF, date, 0);
            // The fee is kept in units of 10,000: 250 stands for 2,500,000. Its 13 bits reach
            // 81,910,000 at most, which fits the signed type.
            Format_Money(fee, int32_t((a >> 19) * 10000u), 0x108, "");
            const char* club = name == 0xFFFF ? "???" : Pool_Text(Teamname_Pool, Teamname_Pool_Groesse, name);
            const char* texts[4] = {date, club, Spieler_Name_Text(int32_t(b & 0x0FFF)), fee};
            for (int32_t j = 0; j < 4; ++j) {
                // The values 160 and 388 have three digits, so the fixed zero completes the
                // four-digit position. The text follows directly and may itself start with a
                // digit.
                std::snprintf(line, sizeof line, "@TZ0%d%s", int(c + 160), texts[j]);
                Print_Layout(picture, line, 0, t + 5 + 14 * j, colour, nullptr);
            }
            // The history keeps only the name's offset, so the crest is found by searching the
            // clubs for that offset. Without a match no crest is drawn.
            for (uint16_t v = 0; name != 0xFFFF && Team_Name && v < 138; ++v)
                if (Team_Name[v] == name) {
                    Draw_Wappen_Klein(v, picture, c + 52, t);
                    break;
                }
            Draw_SpieKo(int32_t(b & 0x0FFF), picture, c, t, 48, 56);
        }
    }
}

int32_t Transfer_Liste_Pruefen() {
    uint8_t first = uint8_t(Transfer_Erster);
    const int32_t moved = Transfer_Regler.y_max > 0 ? Liste_Pruefen(&Transfer_Regler, &first) : 0;
    Transfer_Erster = first;
    return moved;
}

void Transfer_Liste_Freigeben() { Scroll_View_Free(&Transfer_Regler); }
