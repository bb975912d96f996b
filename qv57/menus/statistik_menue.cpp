// The statistics menu: its pages, their builders and the input loop with each page's controls.
#include <algorithm>
#include <cstring>

#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "match/torszenen.h"
#include "menus/highscore.h"
#include "menus/optionen.h"
#include "menus/statistik.h"
#include "menus/statistik_listen.h"
#include "menus/statistik_unterseiten.h"
#include "menus/warnlampen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/kit/world_map.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Runs the statistics menu: Statistik_Menue opens two off-screen pictures, builds the starting
// page and then polls the current page's controls until the player leaves, another menu is
// requested or the turn time runs out. A click on a page button first releases the old page, then
// seite_bauen selects the button, computes the data and draws. The page number lives in
// Menue_Eintrag, while the subpage and the scorer mode are read back from the selected flags of
// the buttons, so those flags are state and not just looks.
RastPort* Statistik_TextRP = nullptr;
RastPort* Statistik_HintergrundRP = nullptr;
// Statistik_Marke_Setzen leaves at most one mark set, since the screens share a single background
// picture.
uint8_t Statistik_Cache_Marken[Marken_Anzahl] = {};
uint8_t Torszene_Wiedergabe = 0;
// Scene number behind each visible row, -1 where there is nothing to play.
int32_t Torschuetzen_Szene[4] = {-1, -1, -1, -1};
// Entries 0-3 are the rows' "mehr" buttons and 4-7 their "anschauen" buttons, so row r owns r and
// r + 4.
Button Torschuetzen_Zeilen_Knoepfe[8] = {};

// One bit per subpage for each manager: subpage 3 is stored as 8, and the starting 1 matches the
// preselected subpage 0.
uint16_t Moeglichkeiten_Modus[4] = {1, 1, 1, 1};

// Two independent groups, 0-2 and 3-4, with one option selected in each.
Button Torschuetzen_Optionen[5] = {
    {"Torsch\x81tzen", 204, 427, 1, 1, 0}, {"Vorlagen", 282, 427, 1, 0, 0}, {"Scorer", 282, 449, 1, 0, 0},
    {"Gesamte Liga", 360, 427, 1, 1, 0},   {"Manager", 360, 449, 1, 0, 0},
};
Button Statistik_Unterseiten[9] = {
    {"M\x94glichkeiten", 204, 408, 1, 1, 0}, {"Transfers", 282, 408, 1, 0, 0}, {"Kurven", 360, 408, 1, 0, 0},
    {"Ewige Tabelle", 204, 430, 1, 0, 0},    {"WM", 282, 430, 1, 0, 0},        {"Finanzen", 360, 430, 1, 0, 0},
    {"Rekorde", 204, 452, 1, 0, 0},          {"Sieger", 282, 452, 1, 0, 0},    {"Minuten", 360, 452, 1, 0, 0},
};

namespace {

Scroll_View torschuetzen_regler;

bool nationalteam() { return Manager_Verein(Aktueller_Manager < 4 ? Aktueller_Manager : 0) == Kein_Verein; }

int32_t unterseite() {
    for (int32_t h = 0; h < 9; ++h)
        if (Statistik_Unterseiten[h].selected) return h;
    return 0;
}

void vereinsname(RastPort* screen) {
    if (!screen || !Helv11) return;
    Set_Font(screen, Helv11, 17, 2);
    const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    Print_Text(screen, Team_Name_Text(Manager_Verein(m)), 520, 3, 0xFFFF);
}

void torschuetzen_rechnen() {
    const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
    Torschuetzen_Szenen(Manager_Daten[m][MD::Liga], Torschuetzen_Modus());
    Torschuetzen_Erster = 0;
    // Four rows fit, so 10 scorers give a largest first row of 6.
    Statistik_Regler_Einrichten(torschuetzen_regler, std::max(Torschuetzen_Anzahl - 4, 0), Torschuetzen_Rollen);
}

void unterseite_bauen(int32_t h, RastPort* screen) {
    Tabelle_Einflug_Erlaubt = 1;
    Statistik_Unterseite_Zeigen(h, screen, BackgroundRP);
    Tabelle_Einflug_Erlaubt = 0;
}

void regler_pruefen(Scroll_View& view) {
    // A list that fits its page has y_max 0, and its slider is left alone.
    if (ScreenRP && view.y_max > 0) Scroll_View_Check(&view, ScreenRP, -1, -1);
}

void seite_bauen(int32_t page, RastPort* screen, Button* buttons) {
    Set_Pointer(UhrPointer);
    if (BackgroundRP && screen) Blit(BackgroundRP, 0, 0, 640, 480, screen, 0, 0);
    Auswahl_Loeschen(buttons, 9);
    Statistik_Seite() = page;
    buttons[page].selected = 1;
    if (screen) Draw_Buttons(screen, buttons, 9);
    if (page == 4 && screen) Draw_Pulldown(screen, Torschuetzen_Optionen, 5);
    if (page == 7 && screen) Draw_Pulldown(screen, Statistik_Unterseiten, 9);
    vereinsname(screen);
    if (page != 7) Wait_Vbl(1);
    if (page == 4) torschuetzen_rechnen();
    if (page == 6) Erfolge_Saison_Setzen();
    if (screen && ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    if (page == 3) Highscore_Liste_Vorbereiten();
    if (page == 5) {
        Fairplay_Liste_Vorbereiten();
        // Needs the count computed by the call above, and resets the whole view, including the
        // y_max that was just set there.
        Statistik_Regler_Einrichten(Fairplay_Regler, std::max(Fairplay_Anzahl - Fairplay_Seite, 0), Fairplay_Rollen);
        // -1 lets the next Fairplay_Rollen accept position 0 as new.
        Fairplay_Letzte_Position = -1;
    }
    Tabelle_Einflug_Erlaubt = 1;
    switch (page) {
    case 3: Get_Tabelle_Highscore(screen, BackgroundRP, 0); break;
    case 4: Get_Tabelle_Torschuetzen(screen, BackgroundRP, 0); break;
    case 5:
        Get_Tabelle_Fairplay(screen, BackgroundRP, 0);
        regler_pruefen(Fairplay_Regler);
        break;
    case 6: Get_Tabelle_Erfolge(screen, BackgroundRP, 0); break;
    case 7: Statistik_Unterseite_Zeigen(unterseite(), screen, BackgroundRP); break;
    default: break;
    }
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

// Handles one event per call and returns after it, so that rebuilt buttons are not tested again in
// the same pass. screen is a reference because a played scene switches the menu loop over to
// Background2RP.
void torschuetzen_steuern(RastPort*& screen) {
    Torszene_Wiedergabe = 1;
    const int32_t before = Torschuetzen_Modus();
    const int32_t k = Pulldown_Select(screen, Torschuetzen_Optionen, 5, 0, 0);
    if (k >= 0) {
        // Only the clicked group changes: k = 4 clears 3, sets 4 and leaves 0-2 alone.
        const int lo = k < 3 ? 0 : 3, hi = k < 3 ? 3 : 5;
        if (!Torschuetzen_Optionen[k].selected) {
            for (int i = lo; i < hi; ++i) Torschuetzen_Optionen[i].selected = uint8_t(i == k);
            if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Torschuetzen_Optionen, 5);
        }
        if (Torschuetzen_Modus() != before) {
            if (BackgroundRP && ScreenRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
            torschuetzen_rechnen();
            Get_Tabelle_Torschuetzen(screen, BackgroundRP, 0);
        }
        return;
    }
    const int32_t b = Pulldown_Select(screen, Torschuetzen_Zeilen_Knoepfe, 8, 0, 0);
    if (b >= 0 && b < 4) {
        Torszene_Weiter(Torschuetzen_Erster + b);
        Auswahl_Loeschen(Torschuetzen_Zeilen_Knoepfe, 8);
        Get_Tabelle_Torschuetzen(screen, BackgroundRP, 0);
        return;
    }
    if (b >= 4 && Torschuetzen_Szene[b - 4] >= 0) {
        // The turn clock stands still while the scene plays.
        const int32_t running = Uhr_Anhalten();
        Torszene_Abspielen(Torschuetzen_Szene[b - 4]);
        // Puts back what Uhr_Anhalten returned instead of starting the clock outright.
        Uhr.active = running;
        screen = Background2RP;
        Auswahl_Loeschen(Torschuetzen_Zeilen_Knoepfe, 8);
        Get_Tabelle_Torschuetzen(screen, BackgroundRP, 0);
        return;
    }
    // If Torschuetzen_Rollen has already drawn this position during scrolling, the values agree
    // and no second drawing follows.
    if (torschuetzen_regler.y_max > 0 && ScreenRP &&
        Scroll_View_Check(&torschuetzen_regler, ScreenRP, -1, -1) && torschuetzen_regler.y_value != Torschuetzen_Erster) {
        Torschuetzen_Erster = torschuetzen_regler.y_value;
        Get_Tabelle_Torschuetzen(screen, BackgroundRP, 0);
    }
}

void fairplay_steuern(RastPort* screen) {
    const int32_t row = Fairplay_Zeile_Waehlen(screen);
    if (row >= 0) {
        // This strip contains the slider, which is handled on ScreenRP; copying it brings the
        // off-screen picture into line before the team info is shown.
        if (ScreenRP && screen) Blit(ScreenRP, 540, 60, 40, 340, screen, 540, 60);
        Show_Row_Team_Info(row);
    }
    regler_pruefen(Fairplay_Regler);
}

void unterseite_steuern(RastPort* screen, Button* buttons) {
    Warnlampen_Berechnen(Aktueller_Manager);
    const int32_t h = Pulldown_Select(screen, Statistik_Unterseiten, 9, 0, 0);
    if (h >= 0) {
        Ewige_Rollen_Setzen(Ewige_Rollen);
        // The cleanup runs even when the current subpage is clicked again, because it is then
        // built anew below.
        Statistik_Aufraeumen();
        if (!Statistik_Unterseiten[h].selected) {
            for (int i = 0; i < 9; ++i) Statistik_Unterseiten[i].selected = uint8_t(i == h);
            if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Statistik_Unterseiten, 9);
            const int m = Aktueller_Manager < 4 ? Aktueller_Manager : 0;
            Moeglichkeiten_Modus[m] = uint16_t(1u << h);
        }
        unterseite_bauen(h, screen);
    }
    (void)buttons;
    Statistik_Unterseite_Pruefen(unterseite());
}

}  // namespace

int32_t& Statistik_Seite() { return Menue_Eintrag[Menue_Statistik]; }

int32_t Torschuetzen_Modus() {
    // Torschützen gives 2, Vorlagen 4, Scorer 6, and Manager adds 1: Scorer with Manager is 7.
    int32_t mode = Torschuetzen_Optionen[1].selected ? 4 : Torschuetzen_Optionen[2].selected ? 6 : 2;
    if (Torschuetzen_Optionen[4].selected) mode |= 1;
    return mode;
}

void Statistik_Marke_Setzen(int32_t mark) {
    for (int32_t i = 0; i < Marken_Anzahl; ++i) Statistik_Cache_Marken[i] = uint8_t(i == mark);
}

namespace {
bool vorgabe_gemerkt = false;
void (*gemerkte_vorgabe)() = nullptr;
}  // namespace

void Statistik_Rollen_Vorgabe(void (*callback)()) {
    // Only the first call saves the callback; a second one would otherwise save the menu's own and
    // lose the earlier default.
    if (!vorgabe_gemerkt) gemerkte_vorgabe = Scroll_View_Default_Callback, vorgabe_gemerkt = true;
    Scroll_View_Default_Callback = callback;
}

void Statistik_Aufraeumen() {
    Highscore_Liste_Freigeben();
    Scroll_View_Free(&Fairplay_Regler);
    Scroll_View_Free(&torschuetzen_regler);
    Statistik_Unterseiten_Aufraeumen();
    Free_World_Map();
    // Restores only what was saved, so a repeated cleanup leaves the callback alone.
    if (vorgabe_gemerkt) Scroll_View_Default_Callback = gemerkte_vorgabe;
    vorgabe_gemerkt = false;
    gemerkte_vorgabe = nullptr;
}

int32_t Statistik_Menue(RastPort* screen, int32_t, Button* buttons) {
    Statistik_TextRP = Open_Lock_RP(440, 360, Screen_Depth);
    Statistik_HintergrundRP = Open_Lock_RP(440, 360, Screen_Depth);
    // The last digit is the page: request 46 opens page 6.
    if (Menue_Anforderung >= 0) Statistik_Seite() = Menue_Anforderung % 10;
    Menue_Anforderung = -1;
    // Page 6 is not offered to a manager without a club, who gets fair play instead.
    if (nationalteam() && Statistik_Seite() == 6) Statistik_Seite() = 5;
    bool verlassen = Statistik_Seite() == 8;
    if (!verlassen && Statistik_Seite() >= 3) seite_bauen(Statistik_Seite(), screen, buttons);
    Set_Pointer(StdPointer);
    while (!verlassen) {
        if (Get_Buttons() == 2) {
            // Waiting for the release keeps the same press from being read again after the menu
            // closes.
            Wait_Release();
            break;
        }
        int32_t b = Button_Select(screen, buttons, 9);
        if (b >= 3) {
            Statistik_Aufraeumen();
            if (b == 6 && nationalteam()) b = 5;
            if (b == 8) break;
            if (b == 7) WM_Statistik_Vorbereiten();
            seite_bauen(b, screen, buttons);
        }
        switch (Statistik_Seite()) {
        case 3: Highscore_Liste_Pruefen(); break;
        case 4: torschuetzen_steuern(screen); break;
        case 5: fairplay_steuern(screen); break;
        case 6:
            Warnlampen_Berechnen(Aktueller_Manager);
            Erfolge_Pruefen();
            break;
        case 7: unterseite_steuern(screen, buttons); break;
        default: break;
        }
        // Polled only while no request is pending, so that an earlier one is not overwritten.
        if (Menue_Anforderung < 0) Check_FTasten(FTasten, Menue_Statistik, buttons);
        if (Menue_Anforderung < 0) Check_Quickbar();
        if (Menue_Anforderung >= 0) {
            // A request for the page already open is dropped; a different one stays set and ends
            // the loop.
            if (Menue_Anforderung == 40 + Statistik_Seite()) Menue_Anforderung = -1;
            else verlassen = true;
        }
        Uhr_Zeichnen(screen);
        // The background gets the clock too, since it is copied back over the screen when a page
        // is built.
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) verlassen = true;
    }
    Free_World_Map();
    Statistik_TextRP = Free_RP(Statistik_TextRP);
    Statistik_HintergrundRP = Free_RP(Statistik_HintergrundRP);
    // The stored bars went with the picture freed above; a leftover mark would make the next visit
    // look for them in a new picture.
    Statistik_Marke_Setzen(-1);
    Statistik_Aufraeumen();
    Torszene_Wiedergabe = 0;
    return 0;
}
