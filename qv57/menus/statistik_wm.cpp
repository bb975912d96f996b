// The World-Cup statistics with the ranking of the nations and the country panel, and the
// series and records of the manager's club.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/welt.h"
#include "menus/statistik.h"
#include "menus/statistik_bau.h"
#include "menus/statistik_listen.h"
#include "menus/statistik_unterseiten.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/world_map.h"
#include "platform/media/printer.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/layout.h"

using namespace statistik;

// Draws two statistics pages off screen: the World-Cup page with results grid, ranking and country
// details, and the page of a club's series and records. WM_Statistik_Vorbereiten resets the shared
// state, then Get_Tabelle_WM draws the page, stores the parts that do not scroll in
// Statistik_HintergrundRP and computes the ranking. WM_Steuern is the poll: it looks up the flag
// under the pointer in the two lists filled while drawing, and Land_Info_Zeigen puts rows and
// country over the stored backdrop. WM_Liste_Freigeben ends the page. The records page stands
// apart and takes its cells from Rekord_Text.
Flaggen_Punkt Flaggen_Gitter[Flaggen_Gitter_Max];
int32_t Flaggen_Gitter_Anzahl = 0;
// Refilled by WM_Zeilen_Zeigen with the rows on view, so after scrolling the pointer finds the new
// flags. Positions are relative to the table picture, like the grid's.
Flaggen_Punkt Flaggen_Rangliste[4];
int32_t Flaggen_Rangliste_Anzahl = 0;
// One packed number per nation: the top byte counts first places, the lower ones second, third and
// fourth. With 18 tournaments no byte can carry into its neighbour, and one first place
// (0x01000000) outweighs eighteen second places (0x00120000) in a plain comparison.
uint32_t WM_Punkte[62] = {};
uint16_t WM_Rangliste[62] = {};
uint8_t WM_Erster = 0;
Scroll_View WM_Regler;
int32_t WM_Karten_Versatz = 0;
// Team number (357 + nation) WM_Steuern drew last, -1 for none; it keeps a resting pointer from
// redrawing the panel at every poll.
int32_t WM_Letztes_Land = -1;

namespace {

constexpr int32_t kTurniere = 18, kNationen = 62;
// Four ranking rows at a time: the last first row shows ranks 59-62.
constexpr int32_t kLetzteErsteZeile = kNationen - 4;
// Series rows start one below the head row; rows 11-18 hold the eight records.
constexpr int32_t kRekordErsteZeile = 11;
// Row labels are texts 766 + row, the last one's moved to a free number; the date's prefix.
constexpr int32_t kZeilenText = 766, kLetzteZeileText = 1273, kDatumText = 1272;

char rekord_text[200];
// The small flags' strip, held while the World-Cup screen is up when no one else holds it.
bool eigener_flaggenstreifen = false;

void rangliste_zuruecksetzen() {
    for (int32_t i = 0; i < kNationen; ++i) WM_Rangliste[i] = uint16_t(i);
}

void flagge_rangliste(int32_t x, int32_t y, int32_t nation) {
    if (Flaggen_Rangliste_Anzahl < 4) Flaggen_Rangliste[Flaggen_Rangliste_Anzahl++] = {x, y, nation};
}

// The lists hold table coordinates while the mouse is read in screen coordinates, hence the added
// offset.
bool unter_zeiger(const Flaggen_Punkt& f) { return Mouse_In_Rect(f.x + kX, f.y + kY, 18, 12); }

void wm_texte(RastPort* p) {
    Print_Layout(p, "@TZ0215WM-Statistik", 0, 45, kText, nullptr);
    Tabelle_Titel_Zeigen(p, 6, 308);
    Print_Layout(p, "@TZ03531.@TZ03772.@TZ04013.@TZ04254.", 0, 138, kText, nullptr);
}

void tausender(char* out, size_t size, int64_t v) {
    char digits[32];
    // The magnitude is printed without its sign, so the digit count n alone decides where the
    // groups fall.
    std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(v < 0 ? -v : v));
    const size_t n = std::strlen(digits);
    size_t o = 0;
    if (v < 0 && o + 1 < size) out[o++] = '-';
    for (size_t i = 0; i < n && o + 1 < size; ++i) {
        // A dot goes in front of a digit when the digits left are a multiple of three: 1234567
        // gets dots at i = 1 and 4, giving 1.234.567. Skipping i = 0 keeps 123456 from starting
        // with a dot.
        if (i && (n - i) % 3 == 0 && o + 1 < size) out[o++] = '.';
        out[o++] = digits[i];
    }
    out[o] = 0;
}

}  // namespace

// Has to run before Get_Tabelle_WM, which draws from WM_Erster and sets the scroll view's callback
// but not its range.
void WM_Statistik_Vorbereiten() {
    Printer_Port_Init();
    WM_Erster = 0;
    Statistik_Regler_Einrichten(WM_Regler, kLetzteErsteZeile, WM_Rollen);
    Tabelle_Titel_Setzen("", "");
    rangliste_zuruecksetzen();
    Flaggen_Gitter_Anzahl = 0;
    Flaggen_Rangliste_Anzahl = 0;
}

void Flagge_Merken(int32_t x, int32_t y, int32_t nation) {
    // Once the array is full, a further flag is still drawn by the caller, but the pointer cannot
    // find it.
    if (Flaggen_Gitter_Anzahl < Flaggen_Gitter_Max) Flaggen_Gitter[Flaggen_Gitter_Anzahl++] = {x, y, nation};
}

// Gives 357 + nation, the number Land_Info_Zeigen takes, or -1 when the pointer is on no flag. The
// grid is searched before the ranking rows.
int32_t Flagge_Finden() {
    for (int32_t i = 0; i < Flaggen_Gitter_Anzahl; ++i)
        if (unter_zeiger(Flaggen_Gitter[i])) return 357 + Flaggen_Gitter[i].nation;
    for (int32_t i = 0; i < Flaggen_Rangliste_Anzahl; ++i)
        if (unter_zeiger(Flaggen_Rangliste[i])) return 357 + Flaggen_Rangliste[i].nation;
    return -1;
}

// Counts the placings anew from WM_Daten, four bytes per tournament in order of place, so repeated
// calls do not add up.
void WM_Rangliste_Berechnen() {
    rangliste_zuruecksetzen();
    std::fill(std::begin(WM_Punkte), std::end(WM_Punkte), 0u);
    for (int32_t t = 0; t < kTurniere; ++t)
        for (int32_t j = 0; j < 4; ++j) {
            // Bit 0x80 marks a filled entry and the low seven bits are the nation; values 62 to
            // 127 would index past WM_Punkte and are skipped.
            const uint8_t e = WM_Daten[4 * t + j];
            // The shift is 24 for first place down to 0 for fourth: two first places and one third
            // give 0x02000100.
            if ((e & 0x80) && (e & 0x7F) < kNationen) WM_Punkte[e & 0x7F] += 1u << (8 * (3 - j));
        }
    uint32_t values[kNationen];
    // values[i] must belong to the nation at list position i, because the sort receives the two
    // arrays side by side.
    for (int32_t i = 0; i < kNationen; ++i) values[i] = WM_Punkte[WM_Rangliste[i]];
    Sort_By_Value(WM_Rangliste, values, kNationen, 0);
}

// Prints up to four rows starting at list index r and returns r + 4, even when fewer rows were
// left.
int32_t WM_Zeilen_Zeigen(RastPort* picture, int32_t r) {
    Flaggen_Rangliste_Anzahl = 0;
    for (int32_t i = r; i < r + 4 && i < kNationen; ++i) {
        const int32_t nation = WM_Rangliste[i], row = i - r;
        flagge_rangliste(220, 154 + 18 * row, nation);
        Draw_Flagge_Klein(picture, nation, 220, 154 + 18 * row);
        const uint32_t s = WM_Punkte[nation];
        char line[200];
        // Unpacks the four counts again: 0x02000100 prints as 2, 0, 1, 0.
        std::snprintf(line, sizeof line, "@TR0218%d.@TL0244%s@TZ0353%d@TZ0377%d@TZ0401%d@TZ0425%d", int(i + 1),
                      Team_Name_Text(357 + nation), int(s >> 24), int(s >> 16 & 0xFF), int(s >> 8 & 0xFF),
                      int(s & 0xFF));
        if (picture) Print_Layout(picture, line, 0, 156 + 18 * row, kText, nullptr);
    }
    return r + 4;
}

int32_t Get_Tabelle_WM(RastPort* screen, RastPort* background) {
    // WM_Steuern adds this to the map's y, so its poll matches where this page draws the map.
    WM_Karten_Versatz = 40;
    Trace_Name("Get_Tabelle_WM");
    Statistik_Rollen_Vorgabe(WM_Rollen);
    WM_Regler.callback = WM_Rollen;
    text_ebene_leeren(340);
    slider_entfernen();
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, 340);
    // A strip that someone else holds is used as it is; the flag tells WM_Liste_Freigeben whether
    // there is one of our own to free.
    if (!Flag_Strip) {
        Load_Flag_Strip();
        eigener_flaggenstreifen = Flag_Strip != nullptr;
    }
    RastPort* p = bild(kW, 340);
    if (!p) return 0;
    // With the mark set and the backdrop present, the bars and their blending are skipped. Texts
    // and flags are drawn in both cases, because the flag list has to be refilled.
    if (Statistik_Cache_Marken[Marke_WM] && Statistik_HintergrundRP) {
        Blit(Statistik_HintergrundRP, 0, 0, kW, 340, p, 0, 0);
    } else {
        flaeche(p, 6, 40, 430, 16, 27, false);
        for (int32_t t = 0; t < kTurniere; ++t)
            for (int32_t j = 0; j < 4; ++j) flaeche(p, 6 + 24 * t, 58 + 18 * j, 22, 16, 25, false);
        for (int32_t k = 0; k < 5; ++k) {
            flaeche(p, 200, 134 + 18 * k, 140, 16, k ? 25 : 27, false);
            for (int32_t c = 0; c < 4; ++c) flaeche(p, 342 + 24 * c, 134 + 18 * k, 22, 16, k ? 25 : 27, false);
        }
        flaeche(p, 264, 246, 172, 16, 27, false);
        flaeche(p, 264, 264, 172, 16, 25, false);
        flaeche(p, 264, 282, 172, 16, 25, false);
        flaeche(p, 6, 304, 430, 16, 27, false);
        blenden(p, 340, background);
        if (World_Map_Shown < 0) Draw_World_Map(p, 6, 134, -1);
        Statistik_Marke_Setzen(Marke_WM);
    }
    tisch_schrift(p);
    wm_texte(p);
    rangliste_zuruecksetzen();
    std::fill(std::begin(WM_Punkte), std::end(WM_Punkte), 0u);
    // Without this, redrawing the page would append the same flags again until the array is full.
    Flaggen_Gitter_Anzahl = 0;
    for (int32_t t = 0; t < kTurniere; ++t)
        for (int32_t j = 0; j < 4; ++j) {
            const uint8_t e = WM_Daten[4 * t + j];
            if (!(e & 0x80) || (e & 0x7F) >= kNationen) continue;
            Flagge_Merken(24 * t + 8, 18 * j + 60, e & 0x7F);
            Draw_Flagge_Klein(p, e & 0x7F, 24 * t + 8, 18 * j + 60);
            Draw_Flagge_Klein(Statistik_TextRP, e & 0x7F, 24 * t + 8, 18 * j + 60);
        }
    // The cache keeps the bars, the map, the texts and the grid; the panel redraws over it.
    if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
    WM_Rangliste_Berechnen();
    // Drawn after the copy into the backdrop; stored there, these four rows would still be visible
    // beneath the next ones after scrolling.
    WM_Zeilen_Zeigen(p, WM_Erster);
    zeigen(p, screen, 340);
    Free_RP(p);
    return 0;
}

// Starts from the stored backdrop, so the previous rows and country vanish without being erased. A
// club of -1 shows the ranking without a country.
void Land_Info_Zeigen(RastPort* target, int32_t club) {
    RastPort* p = bild(kW, 320);
    if (!p) return;
    if (Statistik_HintergrundRP) Blit(Statistik_HintergrundRP, 0, 0, kW, 320, p, 0, 0);
    tisch_schrift(p);
    WM_Zeilen_Zeigen(p, WM_Erster);
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, 320);
    // For -1 this gives -358, which fails the range test below.
    const int32_t nation = club - 357;
    if (nation >= 0 && nation < World_Region_Count) {
        char line[160], number[40];
        std::snprintf(line, sizeof line, "@TL0268%s", Team_Name_Text(club));
        Print_Layout(p, line, 0, 250, kText, nullptr);
        Draw_World_Map(p, 6, 134, nation);
        tausender(number, sizeof number, World_Regions[nation].area);
        // The literal is split because the c of the next word is a hex digit and would be read as
        // part of the escape.
        std::snprintf(line, sizeof line, "@TL0268Fl\x84" "che:@TR0432%s km2", number);
        Print_Layout(p, line, 0, 268, kText, nullptr);
        // The stored figure counts units of 100,000: 823 becomes 82300000 and prints as
        // 82.300.000. Widening to 64 bits first keeps the product from overflowing.
        tausender(number, sizeof number, int64_t(World_Regions[nation].inhabitants) * 100'000);
        std::snprintf(line, sizeof line, "@TL0268Einwohner@TR0432%s", number);
        Print_Layout(p, line, 0, 286, kText, nullptr);
        Draw_Flagge(p, nation + 1, 200, 252, 60, 48);
    }
    if (ScreenRP) Show_Tabelle(p, ScreenRP, 0, kX, kY);
    // The second copy keeps an off-screen target in step with what the screen shows.
    if (target && target != ScreenRP) Blit(p, 0, 0, kW, 320, target, kX, kY);
    Free_RP(p);
}

// Scroll callback. An unchanged or negative position draws nothing, and the limit of 58 keeps four
// rows filled.
void WM_Rollen() {
    const int32_t position = Scroll_View_Shown_Value;
    if (position < 0 || position == WM_Erster) return;
    WM_Erster = uint8_t(std::min(position, kLetzteErsteZeile));
    Land_Info_Zeigen(Background2RP, -1);
}

int32_t WM_Liste_Pruefen() { return Liste_Pruefen(&WM_Regler, &WM_Erster); }

void WM_Liste_Freigeben() {
    Scroll_View_Free(&WM_Regler);
    if (eigener_flaggenstreifen) Free_Flag_Strip();
    eigener_flaggenstreifen = false;
}

void WM_Steuern() {
    const int32_t n = Flagge_Finden();
    // A moved list is redrawn even with no flag under the pointer; n may then be -1, which clears
    // the country part.
    if (WM_Liste_Pruefen()) {
        Land_Info_Zeigen(Background2RP, n);
        WM_Letztes_Land = n;
    } else if (n >= 0 && n != WM_Letztes_Land) {
        // Reached only for a different country. Moving off the flags leaves the last one on view,
        // and coming back to it costs no redraw.
        Land_Info_Zeigen(Background2RP, n);
        WM_Letztes_Land = n;
    }
    // With the offset of 40 this is 106, 194: the map's place 6, 134 in the table picture moved by
    // 100, 60.
    Check_World_Map(106, 154 + WM_Karten_Versatz);
}

// Text of row l, column m (0 is the label) in one shared buffer, so the result holds until the
// next call. Cells without content give an empty string, which the caller skips.
const char* Rekord_Text(int32_t l, int32_t m) {
    rekord_text[0] = 0;
    const uint16_t club = Manager_Verein(manager());
    if (club >= 90 || !Verein_Rekorde || l < 0 || l > 18 || m < 0 || m > 3) return rekord_text;
    const char* label = Text(l == 18 ? kLetzteZeileText : kZeilenText + l);
    // A label that is missing or starts with an exclamation mark blanks the whole row, not just
    // its label.
    if (!label || label[0] == '!') return rekord_text;
    if (m == 0) {
        std::snprintf(rekord_text, sizeof rekord_text, "%s", label);
        return rekord_text;
    }
    const uint8_t* record = Verein_Rekorde + club * Rekord_Groesse;
    if (l >= 1 && l <= 7) {
        // Columns 1, 2 and 3 read the second, third and first byte of the row's triple: l = 2, m =
        // 3 gives index 3. The same index serves the club's record and the manager's value in
        // brackets.
        constexpr int32_t kSlot[3] = {1, 2, 0};
        const int32_t at = 3 * (l - 1) + kSlot[m - 1];
        std::snprintf(rekord_text, sizeof rekord_text, "%d(%d)", int(record[at]), int(Manager_Daten[manager()][at]));
    } else if (l == 8 || l == 9) {
        const int32_t league = Get_Liga(club);
        if (league < 0 || league >= Anzahl_Ligen) return rekord_text;
        // Schnitt_Text is handed only the club's index within the league and the row, so the table
        // for this column (variant 5, 6 or 7) must be calculated first.
        Tabelle_Berechnen(league, 0, Liga_Spieltag[league], 4 + m, 0);
        char average[48] = "";
        Schnitt_Text(average, club - Liga_Erster_Verein[league], l - 8);
        std::snprintf(rekord_text, sizeof rekord_text, "  %s", average);
    } else if (l >= kRekordErsteZeile && m == 1) {
        const int32_t k = l - kRekordErsteZeile;
        char result[160] = "";
        Ergebnis_Text(club, k, result);
        // Two bytes per record, low byte first: l = 13 gives k = 2 and bytes 62 and 63.
        const uint16_t day = uint16_t(record[58 + 2 * k] | record[59 + 2 * k] << 8);
        // A date is added only when the result starts with a digit and a day is stored; 0xFFFF
        // stands for no day. The cast matters because isdigit is undefined for negative char
        // values.
        if (std::isdigit(static_cast<unsigned char>(result[0])) && day != 0xFFFF) {
            char date[80] = "";
            Date_Text(day, date, 0);
            std::snprintf(rekord_text, sizeof rekord_text, "%s%s%s)", result, Text(kDatumText), date);
        } else {
            std::snprintf(rekord_text, sizeof rekord_text, "%s", result);
        }
    }
    return rekord_text;
}

int32_t Get_Tabelle_SerienRekorde(RastPort* screen, RastPort* background) {
    Trace_Name("Get_Tabelle_SerienRekorde");
    Tabelle_Areas_Clear();
    slider_entfernen();
    RastPort* p = bild(kW, 340);
    if (!p) return 0;
    flaeche(p, 0, 0, kW, 16, 27);
    for (int32_t x : {164, 256, 348}) flaeche(p, x, 18, 90, 12, 26, false);
    for (int32_t y : {32, 46, 60, 74, 88, 102, 116, 134, 148}) {
        flaeche(p, 0, y, 162, 12, 25, false);
        for (int32_t x : {164, 256, 348}) flaeche(p, x, y, 90, 12, 25, false);
    }
    flaeche(p, 0, 166, kW, 16, 27);
    for (int32_t y : {184, 198, 212, 226, 244, 258, 272, 286}) {
        flaeche(p, 0, y, 162, 12, 25, false);
        flaeche(p, 164, y, 274, 12, 25, false);
    }
    flaeche(p, 0, 304, kW, 16, 27);
    blenden(p, 340, background);
    // This overwrites the backdrop that Get_Tabelle_WM reuses while Marke_WM is set, so the marks
    // have to be updated along with it.
    if (Statistik_HintergrundRP) Blit(p, 0, 0, kW, 340, Statistik_HintergrundRP, 0, 0);
    Statistik_Marke_Setzen(-1);
    tisch_schrift(p);
    Print_Layout(p, "@TZ0220Serien", 0, 5, kText, nullptr);
    Print_Layout(p, "@TZ0220Rekorde", 0, 170, kText, nullptr);
    for (int32_t c = 0; c < 3; ++c) {
        char line[120];
        // 209, 301 and 393 are the middles of the 90 pixel bars at 164, 256 and 348. The position
        // is padded to four digits, as the layout tags here have it.
        std::snprintf(line, sizeof line, "@TZ%04d%s", int(209 + 92 * c), Text(c));
        Print_Layout(p, line, 0, 20, kText, nullptr);
    }
    constexpr int32_t kX_Spalte[4] = {9, 192, 285, 378};
    int32_t y = 20;
    for (int32_t l = 0; l <= 18; ++l) {
        for (int32_t m = 0; m < 4; ++m) {
            const char* text = Rekord_Text(l, m);
            if (!*text) continue;
            // A record result has one wide bar instead of three columns, so it starts 20 further
            // left, at 172.
            const int32_t x = kX_Spalte[m] - (m > 0 && l >= kRekordErsteZeile ? 20 : 0);
            char line[240];
            std::snprintf(line, sizeof line, "@TL%04d%s", int(x), text);
            Print_Layout(p, line, 0, y, kText, nullptr);
        }
        // The steps follow the bars drawn above, with text two pixels below a bar's top: row 8
        // lands at 136 on the bar at 134, row 11 at 186 on the bar at 184. y ends at 288, which
        // puts the title at 306 on the foot bar.
        if (l < 18) y += l == 7 || l == 14 ? 18 : l == 10 ? 22 : 14;
    }
    Tabelle_Titel_Verein("", intptr_t(manager() + 1));
    Tabelle_Titel_Zeigen(p, 4, y + 18);
    zeigen(p, screen, 340);
    Free_RP(p);
    return 0;
}
