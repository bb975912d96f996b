// The season menu: its loop with the option rules, the panel and row steps, the rebuilding of
// the shown table, the seven page builders and the picture sets of the corner panel and the
// page controls.
#include "menus/saison_menue.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "league/buchung.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "league/paarungen.h"
#include "league/pokale.h"
#include "league/welt.h"
#include "league/wettbewerb_bildschirm.h"
#include "menus/schnellaufruf.h"
#include "menus/setup_menue.h"
#include "menus/tabellen_rahmen.h"
#include "menus/termine.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Runs the season menu as a polling loop over seven table pages. Saison_Menue loads the pictures,
// builds the remembered page through seite_bauen, and then on each pass asks the option, panel and
// row steps in turn for a click. A step that changed what the table shows returns true, and
// neu_bauen then redraws the current page's content without building the whole page again. The
// selected flags of the button lists are the options themselves; small helper functions pack them
// into switch arrays for the league model. Pages without a list take their choice from
// Stat_View_State or a scroll ball.
Button Tabellen_Schalter[9] = {
    {"Gesamt", 142, 388, 1, 1, 0},    {"Punkte", 220, 388, 1, 1, 0},      {"Computertip", 296, 388, 1, 0, 0},
    {"Heim", 142, 410, 1, 0, 0},      {"Tore", 220, 410, 1, 1, 0},        {"Alle Spiele", 296, 410, 1, 1, 0},
    {"Ausw\x84rts", 142, 432, 1, 0, 0}, {"Gegentore", 220, 432, 1, 1, 0}, {"Nur 01-10", 296, 432, 1, 0, 0},
};
// The rules go by position: entries 0, 1, 3 and 4 exclude one another, 5 and 6 form a second pair,
// and 2 switches alone. paarungen_anwenden hands the flags on in this same order, so reordering
// changes the meaning.
Button Paarungen_Schalter[7] = {
    {"Paarungen", 142, 388, 1, 0, 0},    {"Spiele von...", 220, 388, 1, 0, 0}, {"Computertip", 296, 388, 1, 0, 0},
    {"Spiel suchen", 142, 410, 1, 0, 0}, {"Nachholspiele", 220, 410, 1, 0, 0}, {"Daten A", 296, 410, 1, 1, 0},
    {"Daten B", 296, 432, 1, 0, 0},
};
// Entries run row by row, three to a row. Indices 0, 3, 6, 9 and 1, 4, 7, 10 are the eight
// component values; 2, 5, 8 and 11 in the third column have rules of their own.
Button Staerken_Schalter[12] = {
    {"Kondition", 142, 388, 1, 1, 0}, {"Torwart", 220, 388, 1, 1, 0},      {"O-Wert", 296, 388, 1, 1, 0},
    {"Technik", 142, 410, 1, 1, 0},   {"Abwehr", 220, 410, 1, 1, 0},       {"Nach Alter", 296, 410, 1, 0, 0},
    {"Form", 142, 432, 1, 1, 0},      {"Mittelfeld", 220, 432, 1, 1, 0},   {"Alle Spieler", 296, 432, 1, 0, 0},
    {"Moral", 142, 454, 1, 1, 0},     {"Sturm", 220, 454, 1, 1, 0},        {"Eingesetzte", 296, 454, 1, 1, 0},
};
Button Saison_Wettbewerb_Liste[11];
// One byte longer than the list, so that the end mark 20 still fits behind eleven competitions. It
// starts with the mark, which makes the list count as empty until it is filled.
uint8_t Saison_Wettbewerb_Arten[12] = {20};
uint8_t Saison_Wettbewerb_Auswahl = 0;
uint8_t Saison_Wettbewerb_Stufe = 0;

namespace {

constexpr uint16_t kNationalteam = 357;
// Places for seven entries. wettbewerbe_fuellen puts any later entry on the last place, where it
// is not drawn because liste_sichtbar stops at seven.
constexpr int32_t kListePos[7][2] = {{211, 388}, {287, 388}, {363, 388}, {211, 410}, {287, 410}, {211, 432}, {287, 432}};
constexpr int32_t kWerte[8] = {0, 1, 3, 4, 6, 7, 9, 10};

// The button keeps a pointer to this text, so the buffer has to live as long as the option list.
// The same holds for wettbewerb_namen.
char nur_label[16] = "Nur 01-10";
char wettbewerb_namen[11][32];
RastPort* text_ebene = nullptr;
Scroll_View wm_regler;
// Tells panel_schritt whether to poll the paging arrows. It is cleared on each page change and set
// again by the pages that need it.
bool seitenpfeile = false;
int32_t wettbewerb_anzahl = 0;

// A reference into the menu entry table: assigning to it changes the page, and the value is still
// there when the menu is opened again.
int32_t& seite() {
    return Menue_Eintrag[Menue_Saison];
}
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}
// With the national team, page 2 shows competitions instead of a league table, so every step that
// handles page 2 has to ask this first.
bool nationalteam() {
    return Manager_Verein(manager()) == kNationalteam;
}
// The league the corner panel has chosen: mode 0 the domestic leagues, mode 1 the foreign ones.
int32_t inland() {
    return std::clamp(Stat_View_State[1], 0, 4);
}
int32_t ausland() {
    return std::clamp(Stat_View_State[2], 0, 3);
}
bool auslaendisch() {
    return Stat_View_State[0] == 1;
}
// Numbers both groups in one range: domestic leagues give 0 to 4, foreign ones 5 to 8. Foreign
// mode with choice 2 gives 7.
int32_t liga() {
    return auslaendisch() ? 5 + ausland() : inland();
}

// Tabelle_Von counts from 0 and is raised by one for display, while Tabelle_Bis is printed as it
// stands: 0 and 10 give "Nur 01-10". The remainder by 100 keeps ordinary values to two digits.
void nur_beschriften() {
    std::snprintf(nur_label, sizeof nur_label, "Nur %02d-%02d", (Tabelle_Von + 1) % 100, Tabelle_Bis % 100);
    Tabellen_Schalter[8].label = nur_label;
}

void tabelle_anwenden() {
    uint8_t sw[7];
    Tabellen_Schalter_Lesen(sw);
    Tabelle_Optionen_Anwenden(sw, inland(), ausland());
}

void staerken_anwenden() {
    const Button* s = Staerken_Schalter;
    // Packed by column, not by button index: first the four values of the left column, then the
    // four of the middle one, then entries 11 and 5, and last the foreign flag. Slot 4 is
    // therefore Torwart, button 1.
    const uint8_t sw[11] = {s[0].selected, s[3].selected, s[6].selected,  s[9].selected,
                            s[1].selected, s[4].selected, s[7].selected,  s[10].selected,
                            s[11].selected, s[5].selected, uint8_t(auslaendisch())};
    Staerke_Liste(sw, inland(), ausland());
}

// The options have to be set before collecting, since Paarungen_Sammeln takes no arguments and
// works on what is already set.
void paarungen_anwenden() {
    uint8_t sw[7];
    for (int32_t i = 0; i < 7; ++i) sw[i] = Paarungen_Schalter[i].selected;
    Paarungen_Optionen(sw, liga());
    Paarungen_Sammeln();
}

// The competition list from the league model's active competitions.
void wettbewerbe_fuellen() {
    uint8_t kinds[11] = {};
    // The old selection is read before the loop below overwrites the flags, so it survives a
    // refill. With nothing selected the first entry is taken.
    int32_t chosen = 0;
    for (int32_t i = 0; i < 11; ++i)
        if (Saison_Wettbewerb_Liste[i].selected) chosen = i;
    wettbewerb_anzahl = std::min(Wettbewerb_Bildschirm_Init(chosen, kinds, wettbewerb_namen), 11);
    for (int32_t i = 0; i < 11; ++i) {
        Button& b = Saison_Wettbewerb_Liste[i];
        const int32_t p = std::min(i, 6);
        b.label = i < wettbewerb_anzahl ? wettbewerb_namen[i] : "";
        b.x = kListePos[p][0], b.y = kListePos[p][1];
        b.enabled = i < wettbewerb_anzahl ? 1 : 0;
        // A former choice beyond the new count is not carried over, which leaves no entry
        // selected.
        b.selected = i == chosen && i < wettbewerb_anzahl ? 1 : 0;
        Saison_Wettbewerb_Arten[i] = i < wettbewerb_anzahl ? kinds[i] : 20;
    }
    // The loop has already marked unused places; this line matters when all eleven are used and
    // the mark belongs in the twelfth byte.
    Saison_Wettbewerb_Arten[std::min(wettbewerb_anzahl, 11)] = 20;
}
int32_t liste_sichtbar() {
    return std::min(wettbewerb_anzahl, 7);
}
// The league model presents a competition's draw through the other-matches quick call.
bool auslosung() {
    return Auslosung_Aktiv != 0;
}

// Common frame of all pages. The callback runs three times: step 0 before the club header, step 1
// after it, both on the prepared picture, and step 2 once the frame is on the display. Content
// drawn in step 2 thus appears over a finished page.
template <typename Table>
void rahmen(RastPort* screen, Button* page, int32_t entry, Table table) {
    Set_Pointer(UhrPointer);
    // Copying the whole background first removes everything the previous page left in the picture.
    if (screen && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, screen, 0, 0);
    seite() = entry;
    if (page) {
        for (int32_t i = 0; i < 9; ++i) page[i].selected = 0;
        page[entry].selected = 1;
        if (screen) Draw_Buttons(screen, page, 9);
    }
    table(0);
    if (screen && Helv11) Set_Font(screen, Helv11, 17, 2);
    Verein_Kopfzeile();
    table(1);
    Wait_Vbl(1);
    // The prepared frame reaches the display in one copy after the vertical blank. It is skipped
    // when the caller already draws straight into ScreenRP.
    if (screen && ScreenRP && screen != ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    // The permission covers step 2 alone, so redraws through neu_bauen run with it switched off.
    Tabelle_Einflug_Erlaubt = 1;
    table(2);
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

void wm_geaendert() {
    if (wm_regler.y_value >= 0) WM_Gegner_Rollen(wm_regler.y_value);
}
void senkrecht(Scroll_View& r, int32_t max, void (*cb)()) {
    Scroll_View_Upright(&r, 548, max, cb);
}

// Entry 0 has no page of its own: it falls to the default, and rahmen then stores entry 1 and
// marks that button.
void seite_bauen(int32_t n, RastPort* screen, Button* page) {
    switch (n) {
        case 2: Tabellen_Seite_Liga(screen, page); break;
        case 3: Tabellen_Seite_Paarungen(screen, page); break;
        case 4: Tabellen_Seite_Hallenturnier(screen, page); break;
        case 5: Tabellen_Seite_WM_Gegner(screen, page); break;
        case 6: Tabellen_Seite_Staerken(screen, page); break;
        case 7:
            tabelle_anwenden();
            Tabelle_Spieltage_Zuruecksetzen();
            Tabellen_Seite_Tabelle(screen, page);
            break;
        default: Tabellen_Seite_Wettbewerbe(screen, page); break;
    }
}

// Runs whichever page was open, both before a page change and on leaving, so callers need not know
// which list exists.
void listen_freigeben() {
    Hallenturnier_Freigeben();
    Paarungen_Liste_Freigeben();
    Saison_WM_Liste_Freigeben();
}

// The order matters: the model changes competition first, then Wettbewerb_Seiten_Setzen copies its
// new paging state, and only then are controls and table drawn. Stat_View_State[3] is passed on
// before that copy overwrites it. With no entry selected the kind stays -1.
void wettbewerb_neu(RastPort* screen) {
    int32_t kind = -1;
    for (int32_t i = 0; i < wettbewerb_anzahl; ++i)
        if (Saison_Wettbewerb_Liste[i].selected) kind = Saison_Wettbewerb_Arten[i];
    Wettbewerb_Reiter_Wechseln(kind, -1, std::clamp(Stat_View_State[3], 0, 3));
    Wettbewerb_Seiten_Setzen();
    Seitenmarken_Zeigen();
    if (screen && !auslosung()) Draw_Pulldown_Saved(screen, BackgroundRP, Saison_Wettbewerb_Liste, liste_sichtbar());
    Wettbewerb_Zeigen(screen, BackgroundRP);
}

// Every ordinary rebuild drops the Computertip mark. The forecast is therefore drawn directly in
// optionen_schritt and must not pass through here.
void tabelle_neu(RastPort* screen) {
    Set_Pointer(UhrPointer);
    Tabellen_Schalter[2].selected = 0;
    if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Tabellen_Schalter, 9);
    tabelle_anwenden();
    Ligatabelle_Zeigen(screen, BackgroundRP);
    Set_Pointer(StdPointer);
}

// Pages 4 and 5 have no case because their steps handle scrolling and clicks themselves and never
// ask for a rebuild.
void neu_bauen(RastPort* screen) {
    switch (seite()) {
        case 1: wettbewerb_neu(screen); break;
        case 2:
            if (nationalteam()) wettbewerb_neu(screen);
            else tabelle_neu(screen);
            break;
        case 7: tabelle_neu(screen); break;
        case 3:
            paarungen_anwenden();
            if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Paarungen_Schalter, 7);
            Paarungen_Zeigen(screen, BackgroundRP);
            break;
        case 6:
            Set_Pointer(UhrPointer);
            if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Staerken_Schalter, 12);
            staerken_anwenden();
            Staerken_Zeigen(screen, BackgroundRP);
            Set_Pointer(StdPointer);
            break;
        default: break;
    }
}

// Only the visible entries are offered, so a click can choose among the first seven at most.
// Exactly one flag is set afterwards; a negative result leaves everything as it was.
bool liste_schritt(RastPort* screen) {
    const int32_t k = Pulldown_Select(screen, Saison_Wettbewerb_Liste, liste_sichtbar(), 0, 0);
    if (k < 0) return false;
    for (int32_t i = 0; i < 11; ++i) Saison_Wettbewerb_Liste[i].selected = i == k ? 1 : 0;
    Saison_Wettbewerb_Auswahl = uint8_t(k);
    return true;
}

bool optionen_schritt(RastPort* screen) {
    switch (seite()) {
        case 1: return !auslosung() && liste_schritt(screen);
        case 2:
            if (nationalteam()) return liste_schritt(screen);
            [[fallthrough]];
        case 7: {
            const int32_t i = Pulldown_Select(screen, Tabellen_Schalter, 9, 0, 0);
            if (i < 0) return false;
            // Switching the forecast on is finished here: options applied, forecast computed on
            // top, table and list drawn. Returning false keeps tabelle_neu from clearing the mark
            // at once. A second click skips this block, and Tabellen_Option_Waehlen switches the
            // forecast off with a normal rebuild.
            if (i == 2 && !Tabellen_Schalter[2].selected) {
                Tabellen_Schalter[2].selected = 1;
                Set_Pointer(UhrPointer);
                tabelle_anwenden();
                Tabelle_Prognose_Berechnen();
                Ligatabelle_Zeigen(screen, BackgroundRP);
                Set_Pointer(StdPointer);
                if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Tabellen_Schalter, 9);
                return false;
            }
            if (Tabellen_Option_Waehlen(i)) return true;
            // Reached when the active one of Gesamt, Heim and Auswärts is clicked again: the table
            // stays, and the list is redrawn from its flags.
            if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Tabellen_Schalter, 9);
            return false;
        }
        case 3: {
            const int32_t i = Pulldown_Select(screen, Paarungen_Schalter, 7, 0, 0);
            return i >= 0 && Paarungen_Option_Waehlen(i);
        }
        case 6: {
            const int32_t i = Pulldown_Select(screen, Staerken_Schalter, 12, 0, 0);
            return i >= 0 && Staerken_Option_Waehlen(i);
        }
        case 4:
            Hallenturnier_Rollen_Pruefen();
            return false;
        case 5: {
            if (wm_regler.work && ScreenRP) Scroll_View_Check(&wm_regler, ScreenRP, -1, -1);
            const int32_t r = Check_List_Rows(screen);
            if (r >= 1) {
                // Row 0 is not clickable here. Row 3 with WM_Gegner_Erster at 10 gives team 357 +
                // 3 + 10 = 370, so opponents begin at 358, just after the national team.
                const uint16_t team = uint16_t(kNationalteam + r + WM_Gegner_Erster);
                if (Freundschaft_Anfragen(team)) {
                    // Cleared before the calendar opens, so a day chosen on an earlier occasion
                    // cannot be booked if this calendar sets none.
                    Gewaehlter_Tag = -1;
                    Call_Kalender(1, Manager_Verein(manager()), team);
                    Freundschaft_Termin_Buchen(Gewaehlter_Tag);
                }
                Wait_Release();
            }
            return false;
        }
        default: return false;
    }
}

// Polls the controls at the lower right and elsewhere that belong to the page, and returns true
// when the table must follow. Competition pages use page controls and the selector grid, league
// pages the corner panel, and fixtures add their ball and side arrows.
bool panel_schritt(RastPort* screen) {
    const int32_t n = seite();
    if (n == 1 || (n == 2 && nationalteam())) {
        bool rebuild = false;
        if (seitenpfeile || Stat_View_State[4] > 0) {
            const int32_t r = Check_Page_Controls(screen);
            if (r == 1 || r == 2) Wettbewerb_Runde_Blaettern(r);
            // Any answer except -1 asks for a rebuild, though only 1 and 2 turn the round.
            rebuild = r != -1;
        }
        int32_t column = -1, row = -1;
        if (Check_Selector_Grid(&column, &row) >= 0 && column >= 0) {
            Wait_Release();
            // Cells are numbered row by row with six to a row: row 2, column 3 is cell 15. Only
            // cells holding 1 react to a click.
            const int32_t cell = 6 * row + column;
            if (Selector_Grid_Data[row][column] == 1) {
                Wettbewerb_Reiter_Wechseln(-1, cell, 0);
                // A new cell starts at the first stage. wettbewerb_neu passes this value to the
                // model, so a stage left over from the old cell would otherwise be carried along.
                Stat_View_State[3] = 0;
                rebuild = true;
            }
        }
        // From page 2 of the national team this moves on to entry 1, so later row clicks open team
        // information instead of asking for a friendly.
        if (rebuild) seite() = 1;
        return rebuild;
    }
    if (n == 2 || n == 6 || n == 7) {
        const int32_t r = Check_Corner_Panel(screen);
        if (r == 1 || r == 2) {
            // Another league makes a chosen range of matchdays void, so it is reset and the button
            // text follows. This also happens on page 6, where the table options are not drawn,
            // keeping the table's state in step with the panel.
            Tabelle_Spieltage_Zuruecksetzen();
            tabelle_anwenden();
            Tabelle_Spieltage_Zuruecksetzen();
            nur_beschriften();
            if (screen && n != 6) Draw_Pulldown_Saved(screen, BackgroundRP, Tabellen_Schalter, 9);
            return true;
        }
        return false;
    }
    if (n == 3) {
        // The ball is polled first and its answer kept, so the panel and arrows are still polled
        // in the same pass.
        bool rebuild = Paarungen_Rollen_Pruefen() != 0;
        const int32_t r = Check_Corner_Panel(screen);
        if (r == 1 || r == 2) rebuild = true;
        if (seitenpfeile) {
            const int32_t a = Check_Side_Arrows(screen);
            if (a == 1 || a == 2) {
                Paarungen_Blaettern(a);
                Paarungen_Sammeln();
                rebuild = true;
            }
        }
        return rebuild;
    }
    return false;
}

bool zeilen_schritt(RastPort* screen) {
    switch (seite()) {
        case 1: {
            const int32_t r = Check_Double_Rows(screen);
            if (r >= 0) {
                Wait_Release();
                Show_Row_Team_Info(r);
            }
            return false;
        }
        case 2: {
            // 0xFFFF stands for no club. A row id of -1 becomes the same value through the cast to
            // 16 bits, so rows without a club are ignored too.
            uint16_t club = 0xFFFF;
            if (nationalteam()) {
                const int32_t r = Check_Double_Rows(screen);
                if (r >= 0) {
                    const int32_t id = Get_Table_Row_Id(r);
                    // Only ids above the national team's own number count as opponents that can be
                    // asked.
                    if (id > kNationalteam) club = uint16_t(id);
                }
            } else {
                const int32_t r = Check_List_Rows(screen);
                if (r >= 0) club = uint16_t(Get_Table_Row_Id(r));
            }
            if (club == 0xFFFF) return false;
            Wait_Release();
            if (Freundschaft_Anfragen(club)) {
                Gewaehlter_Tag = -1;
                Call_Kalender(1, Manager_Verein(manager()), club);
                Freundschaft_Termin_Buchen(Gewaehlter_Tag);
            }
            Wait_Release();
            return false;
        }
        case 3: {
            const int32_t r = Check_Double_Rows(screen);
            if (r < 0) return false;
            Wait_Release();
            // The page is rebuilt after each click on a row, but the fixtures are collected here
            // only when Paarungen_Klick reports true.
            if (Paarungen_Klick(r)) Paarungen_Sammeln();
            return true;
        }
        case 6:
        case 7: {
            const int32_t r = Check_List_Rows(screen);
            if (r >= 0) {
                Wait_Release();
                Show_Row_Team_Info(r);
            }
            return false;
        }
        default: return false;
    }
}

}  // namespace

// Counts up to the mark 20, eleven at most. A null kinds only counts; otherwise it needs room for
// eleven bytes.
int32_t Wettbewerbe_Zaehlen(uint8_t* kinds) {
    int32_t n = 0;
    while (n < 11 && Saison_Wettbewerb_Arten[n] != 20) {
        if (kinds) kinds[n] = Saison_Wettbewerb_Arten[n];
        ++n;
    }
    return n;
}

void Saison_Optionen_Abwaehlen(Button* list, int32_t count) {
    for (int32_t i = 0; list && i < count; ++i) list[i].selected = 0;
}

int32_t Staerken_Werte_Alle() {
    for (int32_t i : kWerte)
        if (!Staerken_Schalter[i].selected) return 0;
    return 1;
}

void Saison_WM_Liste_Freigeben() {
    WM_Gegner_Freigeben();
}

// The order differs from the buttons: the three sort values Punkte, Tore, Gegentore come first,
// then Gesamt, Heim, Auswärts, and last the foreign flag.
void Tabellen_Schalter_Lesen(uint8_t sw[7]) {
    const Button* k = Tabellen_Schalter;
    sw[0] = k[1].selected, sw[1] = k[4].selected, sw[2] = k[7].selected;
    sw[3] = k[0].selected, sw[4] = k[3].selected, sw[5] = k[6].selected;
    sw[6] = uint8_t(auslaendisch());
}

bool Tabellen_Option_Waehlen(int32_t i) {
    Button* k = Tabellen_Schalter;
    switch (i) {
        case 0:
        case 3:
        case 6:
            // Gesamt, Heim and Auswärts exclude one another. Clicking the active one changes
            // nothing, and false spares the rebuild.
            if (k[i].selected) return false;
            k[0].selected = k[3].selected = k[6].selected = 0;
            k[i].selected = 1;
            return true;
        case 1:
        case 4:
        case 7:
            k[i].selected ^= 1;
            // At least one value must stay on. If only Tore is selected and gets clicked, all
            // three come on instead of none.
            if (!k[1].selected && !k[4].selected && !k[7].selected) k[1].selected = k[4].selected = k[7].selected = 1;
            return true;
        case 2:
            k[2].selected = 0;
            return true;
        case 5:
            k[5].selected = 1, k[2].selected = 0, k[8].selected = 0;
            Tabelle_Spieltage_Zuruecksetzen();
            return true;
        case 8:
            k[8].selected = 1, k[5].selected = 0;
            // The button text changes only when the range choice reports success; the switch to
            // this option stands either way.
            if (Tabelle_Spieltage_Waehlen()) nur_beschriften();
            return true;
        default: return false;
    }
}

// Unlike the table options, a click on the entry already active still returns true and so rebuilds
// the list. Only an unknown index gives false.
bool Paarungen_Option_Waehlen(int32_t i) {
    Button* k = Paarungen_Schalter;
    if (i == 0 || i == 1 || i == 3 || i == 4) {
        if (!k[i].selected) {
            k[0].selected = k[1].selected = k[3].selected = k[4].selected = 0;
            k[i].selected = 1;
        }
    } else if (i == 2) {
        k[2].selected ^= 1;
    } else if (i == 5 || i == 6) {
        k[5].selected = i == 5, k[6].selected = i == 6;
    } else {
        return false;
    }
    return true;
}

bool Staerken_Option_Waehlen(int32_t i) {
    Button* k = Staerken_Schalter;
    if (i < 0 || i > 11) return false;
    if (i == 2) {
        // O-Wert can only be switched on by its own click, which selects all eight values. It goes
        // off when one of them is deselected.
        k[2].selected = 1;
        for (int32_t w : kWerte) k[w].selected = 1;
    } else if (i == 5) {
        k[5].selected ^= 1;
    } else if (i == 8 || i == 11) {
        // These two are always opposites, so a click on either flips both: with 8 off and 11 on,
        // clicking 11 gives 8 on and 11 off.
        k[8].selected ^= 1;
        k[11].selected = k[8].selected ? 0 : 1;
    } else {
        k[i].selected ^= 1;
        k[2].selected = uint8_t(Staerken_Werte_Alle());
    }
    // Neither column of values may be empty; switching off its last one selects all four again.
    if (!k[0].selected && !k[3].selected && !k[6].selected && !k[9].selected)
        k[0].selected = k[3].selected = k[6].selected = k[9].selected = 1;
    if (!k[1].selected && !k[4].selected && !k[7].selected && !k[10].selected)
        k[1].selected = k[4].selected = k[7].selected = k[10].selected = 1;
    // Worked out last because the refill may have completed the eight. With only Moral on in the
    // left column and the middle one full, clicking Moral turns the left column fully on, and
    // O-Wert with it.
    k[2].selected = uint8_t(Staerken_Werte_Alle());
    return true;
}

void Tabellen_Seite_Wettbewerbe(RastPort* screen, Button* page) {
    rahmen(screen, page, 1, [&](int32_t step) {
        if (step == 0) {
            wettbewerbe_fuellen();
            if (screen && !auslosung()) Draw_Pulldown(screen, Saison_Wettbewerb_Liste, liste_sichtbar());
        } else if (step == 1) {
            Wettbewerb_Seiten_Setzen();
            if (screen) Draw_Page_Controls(screen);
        } else {
            Wettbewerb_Zeigen(screen, BackgroundRP);
        }
    });
}

void Tabellen_Seite_Liga(RastPort* screen, Button* page) {
    // The national team gets the competition list and page controls here, but stays on entry 2,
    // where a row click asks for a friendly.
    if (nationalteam()) {
        rahmen(screen, page, 2, [&](int32_t step) {
            if (step == 0) {
                wettbewerbe_fuellen();
                if (screen) Draw_Pulldown(screen, Saison_Wettbewerb_Liste, liste_sichtbar());
            } else if (step == 1) {
                Wettbewerb_Seiten_Setzen();
                if (screen) Draw_Page_Controls(screen);
            } else {
                Wettbewerb_Zeigen(screen, BackgroundRP);
            }
        });
        return;
    }
    rahmen(screen, page, 2, [&](int32_t step) {
        if (step == 0) {
            tabelle_anwenden();
            if (screen) Draw_Pulldown(screen, Tabellen_Schalter, 9);
        } else if (step == 1) {
            if (screen) Draw_Corner_Panel(screen, 392, 388);
        } else {
            Ligatabelle_Zeigen(screen, BackgroundRP);
        }
    });
}

void Tabellen_Seite_Paarungen(RastPort* screen, Button* page) {
    rahmen(screen, page, 3, [&](int32_t step) {
        if (step == 0) {
            if (screen) Draw_Pulldown(screen, Paarungen_Schalter, 7);
        } else if (step == 1) {
            if (screen) Draw_Corner_Panel(screen, 392, 388);
            // Has to precede the drawing: it sets the arrow state, which the page change has just
            // cleared.
            Seitenpfeile_Einschalten();
            if (screen) Draw_Side_Arrows(screen);
        } else {
            paarungen_anwenden();
            Paarungen_Zeigen(screen, BackgroundRP);
            // The matchday ball is set up anew over the rebuilt list.
            Scroll_View_Free(&Paarungen_Regler);
            Paarungen_Regler = Scroll_View{};
            Paarungen_Rollen_Pruefen();
        }
    });
}

void Tabellen_Seite_Hallenturnier(RastPort* screen, Button* page) {
    rahmen(screen, page, 4, [&](int32_t step) {
        // This page has neither options nor a corner panel, so the first two steps draw nothing.
        if (step != 2) return;
        Hallenturnier_Vorbereiten(1);
        Hallenturnier_Zeigen(screen, BackgroundRP);
        // The first poll sets the ball up at the row shown last.
        Hallenturnier_Rollen_Pruefen();
    });
}

void Tabellen_Seite_WM_Gegner(RastPort* screen, Button* page) {
    rahmen(screen, page, 5, [&](int32_t step) {
        if (step != 2) return;
        WM_Gegner_Zeigen(screen, BackgroundRP);
        // The highest scroll value is 62 - 18 = 44. Each change goes through wm_geaendert, which
        // ignores negative values.
        senkrecht(wm_regler, 62 - 18, wm_geaendert);
        // The first check is given the row last shown as its start; the polls in optionen_schritt
        // pass -1 there.
        if (ScreenRP) Scroll_View_Check(&wm_regler, ScreenRP, -1, WM_Gegner_Erster);
    });
}

void Tabellen_Seite_Staerken(RastPort* screen, Button* page) {
    rahmen(screen, page, 6, [&](int32_t step) {
        if (step == 0) {
            staerken_anwenden();
            if (screen) Draw_Pulldown(screen, Staerken_Schalter, 12);
        } else if (step == 1) {
            if (screen) Draw_Corner_Panel(screen, 392, 388);
        } else {
            Staerken_Zeigen(screen, BackgroundRP);
        }
    });
}

void Tabellen_Seite_Tabelle(RastPort* screen, Button* page) {
    rahmen(screen, page, 7, [&](int32_t step) {
        if (step == 0) {
            Tabelle_Spieltage_Zuruecksetzen();
            tabelle_anwenden();
            Tabelle_Spieltage_Zuruecksetzen();
            if (screen) Draw_Pulldown(screen, Tabellen_Schalter, 9);
        } else if (step == 1) {
            if (screen) Draw_Corner_Panel(screen, 392, 388);
        } else {
            Ligatabelle_Zeigen(screen, BackgroundRP);
        }
    });
}

void WM_Gegner_Freigeben() {
    Scroll_View_Free(&wm_regler);
    // The emptied state makes the check of work in optionen_schritt fail until the page builds the
    // ball again.
    wm_regler = Scroll_View{};
}

void Eckfeld_Bilder_Laden() {
    static const int32_t kinds[8][2] = {{1, 0}, {0, 0}, {5, 0}, {4, 0}, {2, 0}, {2, 1}, {3, 0}, {3, 1}};
    for (const auto& k : kinds) {
        const int32_t n = Panel_Pic_Nummer(k[0], k[1]);
        // Numbers outside 0 to 17 would miss the picture array, and a filled slot is kept, so
        // calling this twice loads nothing anew.
        if (n < 0 || n > 17 || Stat_Pics[n]) continue;
        // Without an installation's pictures (no gfx.bin) the panel stays empty, as the page
        // controls do; a picture the archive cannot give ends the program.
        if (!(Stat_Pics[n] = Get_Panel_Pic(k[0], k[1])) && Gfx_Offen()) Fatal_Exit("Eckfeld_Bilder_Laden", 1);
    }
    if (!Stat_Corner_Back && BackgroundRP) {
        if (!(Stat_Corner_Back = Open_Lock_RP(152, 88, Screen_Depth))) Fatal_Exit("Eckfeld_Bilder_Laden", 1);
        // Saves the 152 by 88 area under the panel from the same position, 392, 388, at which the
        // pages draw it.
        Blit(BackgroundRP, 392, 388, 152, 88, Stat_Corner_Back, 0, 0);
    }
}

void Eckfeld_Bilder_Freigeben() {
    // Slots 2 to 9 belong to the corner panel and 10 to 17 to the page controls, so each set can
    // be released without touching the other.
    for (int32_t n = 2; n <= 9; ++n)
        if (Stat_Pics[n]) Stat_Pics[n] = Free_RP(Stat_Pics[n]);
    if (Stat_Corner_Back) Stat_Corner_Back = Free_RP(Stat_Corner_Back);
}

void Seitenmarken_Bilder_Laden() {
    for (int32_t kind = 6; kind <= 9; ++kind)
        for (int32_t lit = 0; lit < 2; ++lit) {
            const int32_t n = Panel_Pic_Nummer(kind, lit);
            // A picture that cannot be loaded leaves its slot empty and the program goes on,
            // unlike in Eckfeld_Bilder_Laden.
            if (n >= 0 && n <= 17 && !Stat_Pics[n]) Stat_Pics[n] = Get_Panel_Pic(kind, lit);
        }
    if (!BackgroundRP) return;
    if (!Stat_Marker_Back && (Stat_Marker_Back = Open_Lock_RP(96, 18, Screen_Depth)))
        Blit(BackgroundRP, 100, 388, 96, 18, Stat_Marker_Back, 0, 0);
    if (!Stat_Selector_Back && (Stat_Selector_Back = Open_Lock_RP(108, 64, Screen_Depth)))
        Blit(BackgroundRP, 456, 388, 108, 64, Stat_Selector_Back, 0, 0);
}

void Seitenmarken_Bilder_Freigeben() {
    for (int32_t n = 10; n <= 17; ++n)
        if (Stat_Pics[n]) Stat_Pics[n] = Free_RP(Stat_Pics[n]);
    if (Stat_Marker_Back) Stat_Marker_Back = Free_RP(Stat_Marker_Back);
    if (Stat_Selector_Back) Stat_Selector_Back = Free_RP(Stat_Selector_Back);
}

uint8_t Selector_Grid_Data[4][6];

void Wettbewerb_Seiten_Setzen() {
    // Copies the model's flat strip into the grid row by row, the same numbering with which
    // panel_schritt turns a clicked cell back into an index.
    for (int32_t r = 0; r < 4; ++r)
        for (int32_t c = 0; c < 6; ++c) Selector_Grid_Data[r][c] = WB_Leiste[6 * r + c];
    Stat_View_State[4] = std::min<int32_t>(WB_Seiten, 4);
    // Sixteen page numbers make one stage: WB_Seite 40 gives 40 / 16 = 2. The clamp keeps the
    // result within the four stages.
    Stat_View_State[3] = std::clamp(WB_Seite / 16, 0, 3);
    Stat_View_State[5] = WB_Runden_Blaettern;
    seitenpfeile = WB_Runden_Blaettern != 0;
}

void Seitenmarken_Zeigen() {
    if (ScreenRP) Draw_Page_Controls(ScreenRP);
}

void Seitenpfeile_Einschalten() {
    seitenpfeile = true;
    Stat_View_State[5] = 1;
}

// Four overlapping strips leave out the window from x 100 to 539 and y 60 to 379, which is 440 by
// 320, the size of the text layer opened in Saison_Menue.
void Tabellen_Rahmen_Kopieren(RastPort* target, RastPort* source) {
    if (!target || !source) return;
    Blit(source, 0, 0, 640, 60, target, 0, 0);
    Blit(source, 0, 0, 100, 480, target, 0, 0);
    Blit(source, 0, 380, 640, 100, target, 0, 380);
    Blit(source, 540, 0, 100, 480, target, 540, 0);
}

int32_t Saison_Menue(RastPort* screen, int32_t, Button* page) {
    Eckfeld_Bilder_Laden();
    Seitenmarken_Bilder_Laden();
    if (!text_ebene) text_ebene = Open_Lock_RP(440, 320, Screen_Depth);
    List_Text_RP = text_ebene;
    if (Menue_Anforderung >= 0) {
        // Only the last digit names the page: request 53 opens page 3. The request is then cleared
        // so that the loop does not take it for a new one.
        seite() = Menue_Anforderung % 10;
        Menue_Anforderung = -1;
    }
    if (seite() < 0 || seite() > 8) seite() = 7;
    // The season's tables are a loaded game's; without one there is nothing to show.
    bool leave = seite() == 8 || !Kader_Slots;
    // Entry 8 means leaving, so the menu ends at once and the league table is remembered for the
    // next visit.
    if (seite() == 8) seite() = 7;
    nur_beschriften();
    if (!leave) seite_bauen(seite(), screen, page);
    while (!leave) {
        Set_Pointer(StdPointer);
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        const int32_t b = page ? Button_Select(screen, page, 9) : -1;
        if (b == 8) break;
        if (b >= 0) {
            // The old page's lists go before the new page is built, and the arrows are off until
            // that page switches them on.
            listen_freigeben();
            seitenpfeile = false;
            Stat_View_State[5] = 0;
            seite_bauen(b, screen, page);
        }
        bool rebuild = optionen_schritt(screen);
        // The call stands before the || on purpose: the other way round, a rebuild already due
        // would skip the polling of this step, and likewise of the row step.
        rebuild = panel_schritt(screen) || rebuild;
        rebuild = zeilen_schritt(screen) || rebuild;
        if (rebuild) neu_bauen(screen);
        if (Menue_Anforderung < 0 && Check_Quickbar() < 0) Check_FTasten(FTasten, Menue_Saison, page);
        if (Menue_Anforderung >= 0) {
            // A request for the page already shown is swallowed, such as 53 on page 3. Any other
            // ends the menu with the request still set, for whoever evaluates it next.
            if (Menue_Anforderung != 50 + seite()) break;
            Menue_Anforderung = -1;
        }
        Uhr_Zeichnen(screen);
        // The clock goes into the background too, because redraws copy from there and would
        // otherwise bring back an old time.
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) break;
    }
    Eckfeld_Bilder_Freigeben();
    Seitenmarken_Bilder_Freigeben();
    listen_freigeben();
    // The shared pointer is cleared before its layer is freed, but only if it still refers to this
    // layer and nobody has replaced it.
    if (List_Text_RP == text_ebene) List_Text_RP = nullptr;
    if (text_ebene) text_ebene = Free_RP(text_ebene);
    return 0;
}
