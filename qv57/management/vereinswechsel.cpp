// The club change (see vereinswechsel.h).
#include "management/vereinswechsel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/aufstellung.h"
#include "league/geld.h"
#include "league/kader_niveau.h"
#include "league/neues_spiel.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/welt.h"
#include "management/aktien.h"
#include "management/festgeld.h"
#include "management/stadion_bild.h"
#include "management/suchprofil.h"
#include "management/ueberblick.h"
#include "match/kabine.h"
#include "match/vereinswahl.h"
#include "menus/balken.h"
#include "menus/optionen.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/game_calls.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Offers a manager clubs that want him and carries out the move to the chosen one.
// Vereinswechsel_Vorbereiten must come first: it draws the candidates and selects the middle one,
// which the page, the crest list and the change button then share through the three globals. The
// two polling functions redraw on changes and report clicks, leaving it to the caller to set the
// entry or start the change. Vereinswechsel_Durchfuehren asks for confirmation, dissolves the
// holdings at the old club, sets up the new one and hands out the wealth promised in the entry. A
// separate page for a new player is faded in at the end.
Interessent Interessenten[Interessenten_Max];
int32_t Interessenten_Anzahl = 0;
int32_t Interessent_Gewaehlt = 0;

namespace {

// Drawing on the page uses coordinates relative to this rectangle, while the pointer tests use
// screen coordinates: a crest at page position 20 is tested at 80.
constexpr int32_t kX = 100, kY = 60, kW = 440, kH = 340;
constexpr int32_t kSchwarz = 0x0821;
constexpr uint16_t kBetreut = 0x1000;
// The unselected crest the pointer was over at the last check, -1 for none; a change of it
// triggers a redraw.
int32_t hover = -1;
int32_t knopf_zustand[2] = {-1, -1};  // entry and hovered state last drawn
// Kept between calls so that hovering over another crest shows that club in the same view.
int32_t ansicht = 0;

// Indices from 4 on fall back to manager 0, which keeps the arrays of four managers in bounds.
int manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }
int32_t farbe(int n) { return int32_t(Colour_Table[n]); }

// Stays 0 for an index that is not a club.
int32_t staerke(uint16_t club) {
    uint16_t s = 0;
    uint8_t n = 0;
    if (club < Anzahl_Vereine) Mannschaftsstaerke(club, 0x1FF, &s, &n);
    return s;
}

bool menschlich(uint16_t club) { return Ist_Manager_Verein(club); }

// Centres the row of crests, 58 pixels apart, on the page of 440: three crests start at 133, 191
// and 249.
int32_t erster_x() { return 220 - Interessenten_Anzahl * 29; }

void drucken(RastPort* rp, const char* text, int32_t y, int32_t colour) {
    if (!rp || !Helv09) return;
    Set_Font(rp, Helv09, 1, 1);
    Print_Layout(rp, text, 0, y, colour, nullptr);
}

void ansicht_tabelle(RastPort* t, uint16_t club) {
    const int32_t league = Get_Liga(club);
    // Clubs outside the domestic leagues get an empty view.
    if (league >= Anzahl_Inlandsligen) return;
    // Tab_Rang is read below, so the table must be computed and sorted for this league first.
    Tabelle_Berechnen(league, 0, Liga_Spieltag[league], 0, 0);
    Tabelle_Sortieren(league, 0);
    const int32_t n = Liga_Groesse[league];
    const int32_t index = club - Liga_Erster_Verein[league];
    // The place is zero-based, taken from bit 11 upwards; a club outside the league's range counts
    // as place 0.
    const int32_t platz = index >= 0 && index < n ? Tab_Rang[index] >> 11 : 0;
    char spur[48];
    std::snprintf(spur, sizeof spur, "%d %d %d", int(league), int(index), int(platz));
    Trace_Name(spur);
    RastPort* stufe = Load_Gfx(796);
    for (int32_t s = 0; s < n; ++s) {
        // Column s from the left is table place n - 1 - s.
        const int32_t p = n - 1 - s;
        // For 18 teams the columns are 21 wide and 23 apart, and the last ends at 432, inside the
        // page. The minimum of 2 keeps them visible in very large leagues.
        const int32_t x = 20 + s * 414 / n, w = std::max(378 / n, 2);
        // The heights rise evenly to 180 for the leader, at the right end.
        const int32_t h = (s + 1) * 180 / n;
        // The club's own column has its own colour; better places and worse places get one each.
        const int32_t c = p == platz ? farbe(16) : p < platz ? farbe(26) : farbe(24);
        Bar(t, x, 278 - h, w, h, c);
        if (stufe) Blit_Transp(stufe, 0, 0, 22, 10, t, x + (w - 22) / 2, 278 - h, 0);
        // The crest sits on top of its column but not above 100, clear of the heading strip at
        // 78-94. The leader's would otherwise land at 278 - 180 - 58 = 40.
        if (p == platz) Draw_Wappen(club, t, x + w / 2 - 28, std::max(278 - h - 58, 100));
    }
    if (stufe) Free_RP(stufe);
}

void ansicht_mannschaft(RastPort* t, uint16_t club) {
    // The four position strengths and the whole squad's, over all 24 slots.
    int32_t fremd[5] = {}, eigen[5] = {};
    Kader_Analyse(nullptr, 0, 0, club, 1, fremd, 0, 0);
    Kader_Analyse(nullptr, 0, 0, Manager_Verein(manager()), 1, eigen, 0, 0);
    Balken_Laden(3);
    for (int32_t k = 0; k < 4; ++k) {
        // The manager's own bar goes down first, so the candidate's, five pixels to the left,
        // covers part of it. Both are capped at 110, while the caption prints the uncapped figure.
        Balken_Zeichnen(t, 20 + 110 * k, 220, std::clamp(eigen[k], 0, 110), 2);
        Balken_Zeichnen(t, 15 + 110 * k, 220, std::clamp(fremd[k], 0, 110), 0);
        Bar(t, 15 + 110 * k, 250, 80, 16, farbe(27));
    }
    Balken_Freigeben();
    char zeile[120];
    std::snprintf(zeile, sizeof zeile, "@TZ0055TOR (%d)@TZ0165ABW (%d)@TZ0275MIT (%d)@TZ0385ANG (%d)", int(fremd[0]),
                  int(fremd[1]), int(fremd[2]), int(fremd[3]));
    drucken(t, zeile, 254, kSchwarz);
}

void ansicht_finanzen(RastPort* t, const Interessent& i) {
    const char* namen[4] = {"Kontostand", "Aktiendepot", "Wertpapiere", "Gesamt"};
    const int32_t werte[4] = {i.konto, i.aktien, i.wertpapiere, i.konto + i.aktien + i.wertpapiere};
    for (int32_t k = 0; k < 4; ++k) {
        Bar(t, 0, 130 + 18 * k, kW, 14, farbe(k % 2 ? 26 : 27));
        char geld[48] = "", zeile[120];
        // Zero is written by hand here instead of going through Format_Money.
        if (werte[k]) Format_Money(geld, werte[k], 0, "  DM");
        else std::strcpy(geld, "0  DM");
        std::snprintf(zeile, sizeof zeile, "@TL0004%s@TL0100:@TR0436%s", namen[k], geld);
        drucken(t, zeile, 133 + 18 * k, kSchwarz);
    }
}

void ansicht_stadion(RastPort* t, uint16_t club) {
    RastPort* bild = Open_Lock_RP(440, 280, Screen_Depth);
    RastPort* klein = Open_Lock_RP(380, 200, Screen_Depth);
    if (bild && klein) {
        Bar(bild, 0, 0, 440, 280, kSchwarz);
        Stadion_Bild_Daten(0, club);
        Stadion_Bild_Zeichnen(bild, 40, 90, Stadion_Beschreibung);
        // The stadium is drawn at 440 by 280 and shrunk to 380 by 200 to fit below the heading
        // strip.
        Blit_Scaled(bild, klein, 380, 200);
        Blit(klein, 0, 0, 380, 200, t, 20, 60 + 40);
    }
    if (bild) Free_RP(bild);
    if (klein) Free_RP(klein);
}

void statuszeile(int32_t entry) {
    // The club is looked up by this index, so anything outside the list ends here.
    if (entry < 0 || entry >= Interessenten_Anzahl || !ScreenRP) return;
    RastPort* s = Open_Lock_RP(440, 12, Screen_Depth);
    RastPort* h = Open_Lock_RP(440, 12, Screen_Depth);
    if (s && h) {
        if (BackgroundRP) Blit(BackgroundRP, 100, 380, 440, 12, h, 0, 0);
        Bar(s, 0, 0, 440, 12, farbe(27));
        Blende(h, s, s, 0, 0, 2, 11);
        char liga[64] = "", zeile[160];
        const uint16_t club = Interessenten[entry].verein;
        Get_Liga_Name(liga, Get_Liga(club));
        std::snprintf(zeile, sizeof zeile, "@TZ0220%s, %s", Team_Name_Text(club), liga);
        drucken(s, zeile, 3 - 2, kSchwarz);
        Blit(s, 0, 0, 440, 12, ScreenRP, 100, 380);
        // The line also goes into the background copy, from which the screen is restored later.
        if (Background2RP) Blit(s, 0, 0, 440, 12, Background2RP, 100, 380);
    }
    if (s) Free_RP(s);
    if (h) Free_RP(h);
}

// Builds the page for an entry while keeping the selection.
void seite(int32_t entry) {
    Trace_Name("Get_Tabelle_VereinsWechsel");
    // The areas are reset before the entry is checked, so an invalid entry still leaves the page
    // itself as the one area.
    Tabelle_Areas_Clear();
    Tabelle_Area_Add(0, 0, kW, kH);
    if (entry < 0 || entry >= Interessenten_Anzahl) return;
    RastPort* t = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* h = Open_Lock_RP(kW, kH, Screen_Depth);
    if (t && h) {
        if (BackgroundRP) Blit(BackgroundRP, kX, kY, kW, kH, h, 0, 0);
        Blit(h, 0, 0, kW, kH, t, 0, 0);
        // The strips are painted solid on t and then mixed with the clean background in h, which
        // lets the background shine through.
        for (int32_t y : {0, 78, 320}) Bar(t, 0, y, kW, 16, farbe(27));
        Blende(h, t, t, 0, 0, 2, 11);
        drucken(t, "@TZ0220Interessierte Vereine", 4, kSchwarz);
        drucken(t, "@TZ0220Vereinsinformation", 82, kSchwarz);
    }
    if (t) {
        for (int32_t i = 0; i < Interessenten_Anzahl; ++i) {
            const int32_t x = erster_x() + 58 * i;
            Draw_Wappen(Interessenten[i].verein, t, x, 20);
            // All crests but the shown one are darkened, which marks the entry the page describes.
            if (i != entry) Darken_Area(t, x, 20, 56, 56, 40);
        }
        const Interessent& c = Interessenten[entry];
        switch (ansicht) {
        case 0: ansicht_tabelle(t, c.verein); break;
        case 1: ansicht_mannschaft(t, c.verein); break;
        case 2: ansicht_finanzen(t, c); break;
        default: ansicht_stadion(t, c.verein); break;
        }
        Show_Tabelle(t, Background2RP ? Background2RP : ScreenRP, 1, kX, kY);
        Free_RP(t);
    }
    if (h) Free_RP(h);
    // The status line lies at 380-392, inside the page area of 60-400, so it has to be drawn after
    // the page or it would be covered.
    statuszeile(entry);
}

// The change button: the crest lights up while hovered and fades when left.
void knopf_zeichnen(bool hovered) {
    if (!ScreenRP || Interessenten_Anzahl == 0) return;
    // This is polled constantly and a full fade waits twelve times, so nothing happens unless the
    // selection or the hover state has changed.
    if (knopf_zustand[0] == Interessent_Gewaehlt && knopf_zustand[1] == int32_t(hovered)) return;
    // A newly selected club appears at once; the fade is for a change of hover alone.
    const bool neu = knopf_zustand[0] != Interessent_Gewaehlt;
    knopf_zustand[0] = Interessent_Gewaehlt, knopf_zustand[1] = hovered;
    RastPort* streifen = Open_Lock_RP(290, 56, Screen_Depth);
    RastPort* wappen = Open_Lock_RP(56, 56, Screen_Depth);
    if (streifen && wappen) {
        // Starting from the stored background removes the text of the previous state.
        if (Background2RP) Blit(Background2RP, 175, 420, 290, 56, streifen, 0, 0);
        if (Helv11) {
            Set_Font(streifen, Helv11, 16, 1);
            // The dark copy, offset by four pixels, acts as a shadow and must be printed before
            // the coloured text.
            Print_Layout(streifen, "@TL0015zu Verein@TR0280wechseln!", 4, 25, kSchwarz, nullptr);
            Print_Layout(streifen, "@TL0015zu Verein@TR0280wechseln!", 0, 21, farbe(hovered ? 22 : 25), nullptr);
        }
        const uint16_t club = Interessenten[Interessent_Gewaehlt].verein;
        for (int32_t schritt = 0; schritt < 12; ++schritt) {
            // Hovering runs from 40 up to 95 percent, leaving from 100 down to 45.
            const int32_t prozent = hovered ? 40 + 5 * schritt : 100 - 5 * schritt;
            // Background and crest are renewed at each step, because darkening the same picture
            // again would add up.
            Blit(streifen, 117, 0, 56, 56, wappen, 0, 0);
            Draw_Wappen(club, wappen, 0, 0);
            Darken_Area(wappen, 0, 0, 56, 56, prozent);
            Blit(streifen, 0, 0, 290, 56, ScreenRP, 175, 420);
            Blit(wappen, 0, 0, 56, 56, ScreenRP, 175 + 117, 420);
            if (neu) break;
            Wait_Vbl(4);
        }
        // The fade ends at 95 percent, or at 40 when the loop stopped after one step, so the crest
        // is finally drawn at full brightness.
        if (hovered) {
            Blit(streifen, 117, 0, 56, 56, wappen, 0, 0);
            Draw_Wappen(club, wappen, 0, 0);
            Blit(wappen, 0, 0, 56, 56, ScreenRP, 175 + 117, 420);
        }
    }
    if (streifen) Free_RP(streifen);
    if (wappen) Free_RP(wappen);
}

}  // namespace

// Draws the interested clubs from a generator seeded with Zufall_Startwert, so repeated calls with
// unchanged game data give the same list. The running generator state is saved and put back,
// leaving other draws undisturbed.
int32_t Interessenten_Bestimmen() {
    const int m = manager();
    const uint32_t gesichert = Lcg_State;
    Lcg_State = Zufall_Startwert % 4000000u;
    const uint16_t eigener = Manager_Verein(m);
    const int32_t punkte = std::clamp<int32_t>(Manager_Daten[m][MD::Bonitaet], 0, 100);
    const int32_t stand = std::clamp<int32_t>(Manager_Daten[m][MD::Ansehen], 0, 100);
    // The limit candidates are measured against: with own strength 70, 80 points and standing 60
    // it is 70 + 8 + 3 - 35 = 46.
    const int32_t niveau = staerke(eigener) + punkte / 10 + stand / 20 - 35;
    Interessenten_Anzahl = 0;
    // The result is discarded, yet the call advances the generator; removing it would change the
    // list for a given seed.
    Random_Lcg(80, 89);
    uint16_t kandidat;
    int guard = 0;
    // The first candidate comes from the range 80-89, and the guard bounds the search at 1000
    // tries.
    do kandidat = uint16_t(Random_Lcg(80, 89));
    while ((kandidat >= Anzahl_Topvereine || menschlich(kandidat)) && ++guard < 1000);
    for (int32_t i = 0; i < 10; ++i) {
        int32_t wert = staerke(kandidat) + Random_Lcg(5, 15);
        // Lowering wert makes a strong club easier to win for a manager with many points. The draw
        // stands before the points test, so it uses up a random number whatever the points are.
        if (Random_Lcg(0, 40) == 0 && punkte > 80) wert -= 10;
        else if (Random_Lcg(0, 10) == 0 && punkte > 90) wert -= 30;
        // The balance runs from -3000000 to 3000000 in steps of 20000; a draw of 150 gives 0.
        Interessent c{kandidat, (Random_Lcg(0, 300)) * 20000 - 3000000, 0, 0};
        // Clubs with little money hold no papers or shares: a draw of 155 gives 100000 and fails,
        // 156 gives 120000 and passes.
        if (c.konto >= 100001) {
            c.wertpapiere = 100000 * Random_Lcg(0, 10);
            c.aktien = 1000 * Random_Lcg(0, 500);
        }
        if (Schwierigkeit == 0) c.konto = 50000000;
        // The first candidate is taken whatever its strength, so the list has at least one entry.
        if (wert < niveau || Interessenten_Anzahl == 0) Interessenten[Interessenten_Anzahl++] = c;
        if (Interessenten_Anzahl == Interessenten_Max) break;
        guard = 0;
        bool frei;
        // The next candidate must not be run by a human, be the own club or be in the list
        // already. One that was turned down for its strength may be drawn again.
        do {
            kandidat = uint16_t(Random_Lcg(0, 89));
            frei = !menschlich(kandidat) && kandidat != eigener;
            for (int32_t k = 0; k < Interessenten_Anzahl && frei; ++k) frei = Interessenten[k].verein != kandidat;
        } while (!frei && ++guard < 1000);
        // A random early end varies the length of the list.
        if (Random_Lcg(0, 4) == 0) break;
    }
    char spur[32];
    std::snprintf(spur, sizeof spur, "Points: %d", int(punkte));
    Trace_Name(spur);
    Lcg_State = gesichert;
    return Interessenten_Anzahl;
}

void Vereinswechsel_Daten_Auffrischen() { Interessenten_Bestimmen(); }

void Vereinswechsel_Vorbereiten() {
    Interessenten_Bestimmen();
    // Five clubs select index 2, the middle crest of the row.
    Interessent_Gewaehlt = Interessenten_Anzahl / 2;
    hover = -1;
    // The impossible state -1 makes the button draw itself on the first check.
    knopf_zustand[0] = knopf_zustand[1] = -1;
}

void Get_Tabelle_VereinsWechsel(int32_t view) {
    ansicht = std::clamp(view, 0, 3);
    seite(Interessent_Gewaehlt);
}

// Reports a clicked crest without selecting it; Vereinswechsel_Eintrag_Setzen does that. The
// selected crest is skipped, so hovering over it shows its own page as if nothing were hovered.
int32_t Vereinswechsel_Liste_Pruefen() {
    int32_t unter = -1;
    for (int32_t i = 0; i < Interessenten_Anzahl && unter < 0; ++i)
        if (i != Interessent_Gewaehlt && Mouse_In_Rect(erster_x() + 58 * i + 100, 80, 56, 56)) unter = i;
    // The page is rebuilt when the hovered crest changes, not on each poll, and falls back to the
    // selected club when the pointer leaves.
    if (unter != hover) {
        if (hover >= 0 && ScreenRP && Background2RP) {
            const int32_t x = erster_x() + 58 * hover + 100;
            Blit(Background2RP, x, 80, 56, 56, ScreenRP, x, 80);
        }
        hover = unter;
        if (unter >= 0) {
            if (ScreenRP) Draw_Wappen(Interessenten[unter].verein, ScreenRP, erster_x() + 58 * unter + 100, 80);
            seite(unter);
        } else {
            seite(Interessent_Gewaehlt);
        }
    }
    if (unter >= 0 && Get_Buttons() == 1) {
        Wait_Release();
        return unter;
    }
    return -1;
}

void Vereinswechsel_Eintrag_Setzen(int32_t entry) {
    if (entry >= 0 && entry < Interessenten_Anzahl) Interessent_Gewaehlt = entry;
    // With the hover forgotten, the next check compares against a clean state.
    hover = -1;
}

int32_t Vereinswechsel_Knopf_Pruefen() {
    const bool unter = Mouse_In_Rect(175, 420, 290, 56) != 0;
    knopf_zeichnen(unter);
    if (!unter || Get_Buttons() != 1) return -1;
    Wait_Release();
    return 1;
}

// Returns false, with nothing changed, when the list is empty or a question is not confirmed.
// After the last question the order counts: old ties are removed, the new club is set up, and the
// wealth is added on top.
bool Vereinswechsel_Durchfuehren(int16_t* opponents, int8_t* kinds) {
    const int m = manager();
    if (Interessenten_Anzahl == 0) return false;
    // A copy of the entry, with the index clamped into the list, supplies club and wealth for all
    // the later steps.
    const Interessent c = Interessenten[std::clamp(Interessent_Gewaehlt, 0, Interessenten_Anzahl - 1)];
    const struct {
        const char* text;
        int32_t worte;
    } fragen[] = {{"Wollen Sie wirklich den Verein wechseln", 0x304},
                  {"Haben Sie alle Konsequenzen bedacht?", 0x405},
                  {"Ganz ehrlich?", 0}};
    for (const auto& f : fragen)
        if (Manager_Dialog(m, f.text, f.worte) != 1) return false;
    const uint8_t vorher = Aktueller_Manager;
    // The manager index is fixed for the duration of the change, and the previous value is put
    // back at the end.
    Aktueller_Manager = uint8_t(m);
    for (int32_t i = 0; i < Festgeld_Plaetze; ++i)
        if (uint8_t* p = Festgeld_Papier(m, i)) std::memset(p, 0, MG::Wertpapier_Groesse);
    for (int32_t k = 0; k < Aktien_Arten; ++k) Aktie_Bestand_Setzen(k, m, 0);
    // Must be read before the set-up below, which assigns the new club.
    const uint16_t alt = Manager_Verein(m);
    uint8_t bits = 0;
    if (alt < Anzahl_Teams) {
        Team_Merkmale[alt] &= uint16_t(~kBetreut);
        // The top two bits belong to the manager's run and move with him: 0xC5 at the old club
        // becomes 0x05, and 0x12 at the new one later becomes 0xD2.
        bits = Team_Bonus[alt] & 0xC0;
        Team_Bonus[alt] &= 0x3F;
    }
    // The staff go, and with them their salaries: the set-up at the new club starts the staff
    // costs afresh, so none of them may be counted any longer.
    for (int32_t a = 0; a < 3; ++a)
        for (int32_t b = 0; b < 10; ++b) {
            // Owners are stored as manager index plus one, with 0 for unemployed. Person 3 of
            // category 2 is entry 23.
            if (Personal_Besitzer[10 * a + b] != m + 1) continue;
            Personal_Kosten_Buchen(a, b, 0);
            Personal_Besitzer[10 * a + b] = 0;
            Personal_Merker[10 * a + b] = 0;
        }
    Manager_Neu_Einrichten(m, c.verein, opponents, reinterpret_cast<uint8_t*>(kinds), c.konto);
    // Applied after the set-up, keeping the new club's lower six bits.
    if (bits) Team_Bonus[c.verein] = uint8_t((Team_Bonus[c.verein] & 0x3F) | bits);
    Team_Merkmale[c.verein] |= kBetreut;
    const uint32_t heute = Spieltag_Zaehler;
    int32_t rest = c.wertpapiere;
    for (int32_t i = 0; i < Festgeld_Plaetze && rest > 0; ++i) {
        // Each paper is worth 200000 to 1000000, but no more than what is left: with 300000
        // remaining, a draw of 700000 is cut to 300000.
        const int32_t wert = std::min(100000 * Random_Range(2, 10), rest / 100000 * 100000);
        if (wert <= 0) break;
        uint8_t* p = Festgeld_Papier(m, i);
        // Papers fall due 200 to 3000 days from now.
        const int32_t faellig = int32_t(heute) + 10 * Random_Range(20, 300);
        std::memcpy(p + FG::Betrag, &wert, 4);
        std::memcpy(p + FG::Faellig, &faellig, 4);
        p[FG::Zinssatz] = uint8_t(10 * Random_Range(5, 9));
        p[FG::Ausgeber] = uint8_t(Random_Range(0, 5));
        // The whole years still to run plus one to three, so the term is longer than the
        // remainder: 800 days give 2 plus the draw.
        p[FG::Jahre] = uint8_t((faellig - int32_t(heute)) / 365 + Random_Range(1, 3));
        rest -= wert;
    }
    // A share priced 0 would never lower the depot: such kinds are left out.
    int32_t depot = c.aktien;
    bool kaufbar = false;
    for (int32_t k = 0; k < Aktien_Arten; ++k) kaufbar = kaufbar || Aktie_Kurs(k) > 0;
    // Each lot lowers the depot by its full price even when the holding is already at its maximum,
    // so the loop comes to an end. The last lot may overshoot: 3000 left and 30 shares at 150 end
    // at -1500.
    while (depot > 0 && kaufbar) {
        const int32_t k = Random_Range(0, Aktien_Arten - 1), n = Random_Range(20, 40);
        const int32_t kurs = Aktie_Kurs(k);
        if (kurs <= 0) continue;
        Aktie_Bestand_Setzen(k, m, std::min(Aktie_Bestand(k, m) + n, Aktien_Hoechstbestand));
        // The recorded purchase price lies within 25 of the current one, so the manager starts
        // with small gains or losses. A negative result is replaced by 11 to 30.
        int32_t preis = kurs + 25 - Random_Range(0, 50);
        if (preis < 0) preis = 10 + Random_Range(1, 20);
        Aktie_Kaufkosten_Setzen(k, m, preis);
        depot -= n * kurs;
    }
    // The manager's advertising boards become free; the owner is again coded as index plus one.
    for (uint8_t& besitzer : Banden_Besitzer)
        if (besitzer == m + 1) besitzer = 0;
    for (int32_t k = 0; k < 3; ++k) {
        Manager_U16_Setzen(m, MD::Lager_Beginn + 2 * k, 0);
        Manager_U16_Setzen(m, MD::Lager_Ende + 2 * k, 0);
    }
    // Thirty entries are set aside per manager, and the first six of his are cleared.
    std::fill(Zahlungsvertraege + 30 * m, Zahlungsvertraege + 30 * m + 6, 0);
    // Taken after the papers and shares are handed out. The account counts for at most 1000000
    // here, however rich the new club is.
    Manager_I32_Setzen(m, MH::Wahl_Finanzen,
                       std::min(Manager_I32(m, MD::Kontostand), 1000000) + Vermoegen_Berechnen(158, 0, 255));
    // The league index is limited to 8 before it selects the base value.
    Manager_I32_Setzen(m, MH::Wahl_Ansehen, Liga_Ansehen[std::min<int32_t>(Manager_Daten[m][MD::Liga], 8)] + 10);
    HOST_LOG("club", Debug, "manager %d changed from club %d to club %d", m, int(alt), int(c.verein));
    Video_Abspielen(17);
    // The background copy is renewed from the screen, so later restores don't bring back the old
    // page.
    if (ScreenRP && Background2RP) Blit(ScreenRP, 0, 0, 640, 480, Background2RP, 0, 0);
    Aktueller_Manager = vorher;
    return true;
}

// For callers that don't need to know whether the change took place.
void Vereinswechsel_Ausfuehren(int16_t* opponents, int8_t* kinds) { Vereinswechsel_Durchfuehren(opponents, kinds); }

// Forgets what was drawn last, so the button is painted afresh when the page is opened again.
void Vereinswechsel_Freigeben() {
    hover = -1;
    knopf_zustand[0] = knopf_zustand[1] = -1;
}

namespace {
RastPort* neuer_spieler_schicht = nullptr;
}

// Fades in a page that so far holds just its heading: a is the finished page, b the bare
// background, and the steps mix the two on the screen.
void Get_Tabelle_NeuerSpieler() {
    RastPort* a = Open_Lock_RP(kW, kH, Screen_Depth);
    RastPort* b = Open_Lock_RP(kW, kH, Screen_Depth);
    // Releases a layer left from an earlier call before the pointer is overwritten.
    NeuerSpieler_Freigeben();
    neuer_spieler_schicht = Open_Lock_RP(kW, kH, Screen_Depth);
    if (neuer_spieler_schicht) Bar(neuer_spieler_schicht, 0, 0, kW, kH, 0);
    Trace_Name("Get_Tabelle_NeuerSpieler");
    if (a && b && ScreenRP) {
        if (BackgroundRP) Blit(BackgroundRP, kX, kY, kW, kH, b, 0, 0);
        Blit(b, 0, 0, kW, kH, a, 0, 0);
        Bar(a, 0, 0, kW, 16, farbe(27));
        Blende(b, a, a, 0, 0, 2, 11);
        drucken(a, "@TZ0220NeuerSpieler", 4, kSchwarz);
        if (neuer_spieler_schicht && Helv09) Set_Font(neuer_spieler_schicht, Helv09, 1, 1);
        // The fade is skipped unless Tabelle_Transition returns 1.
        const bool sofort = Tabelle_Transition(1) != 1;
        RastPort* bild = Open_Lock_RP(kW, kH, Screen_Depth);
        for (int32_t stufe : {0, 4, 8, 12, 16}) {
            // Raising the step to 16 shows the finished page and also ends the loop, so a click
            // cuts the fade short.
            if (sofort || Get_Buttons() == 1) stufe = 16;
            if (bild) {
                Blende(b, a, bild, 0, 0, 2, stufe);
                Wait_Vbl(1);
                Blit(bild, 0, 0, kW, kH, ScreenRP, kX, kY);
            }
            if (stufe == 16) break;
        }
        if (bild) Free_RP(bild);
        // The background copy receives the finished page, matching what the fade left on the
        // screen.
        if (Background2RP) Blit(a, 0, 0, kW, kH, Background2RP, kX, kY);
        Wait_Release();
    }
    if (a) Free_RP(a);
    if (b) Free_RP(b);
    // Nothing draws into the layer once the page is up, and the options screen never frees it:
    // kept, it would outlive the picture pool.
    NeuerSpieler_Freigeben();
}

// Does nothing when no layer is held, so it can be called both before opening one and at the end.
void NeuerSpieler_Freigeben() {
    if (neuer_spieler_schicht) neuer_spieler_schicht = Free_RP(neuer_spieler_schicht);
}
