// The finance menu: the page bar, the remembered page, the pages' frame and the release of the
// pages' pictures, and the loop that serves the page, the quick calls and the function keys.
#include "management/finanz_menue.h"

#include <cstdio>

#include "league/spieldaten.h"
#include "management/immobilien.h"
#include "management/kredit.h"
#include "management/ueberblick.h"
#include "menus/tabellen_rahmen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/input.h"
#include "platform/system/pointer.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Runs the finance menu as one loop around six pages, each with its own functions for opening,
// stepping and releasing. The page number selects the function in a switch, both for opening and
// for each pass. An opener draws its frame through Finanz_Seite_Rahmen, which also stores the
// number in Finanz_Seite, and the loop steps the page it finds there. A request in
// Menue_Anforderung can choose the page on entry; one that arises inside the loop and belongs
// elsewhere stays set for the caller.
int32_t Finanz_Seite = 5;
Scroll_View Stadion_Regler[3];

namespace {

void seite_schritt(int32_t page, RastPort* screen) {
    switch (page) {
        case 2:
            Festgeld_Seite_Schritt(screen);
            break;
        case 3:
            Aktien_Seite_Schritt(screen);
            break;
        case 4:
            Immobilien_Seite_Schritt(screen);
            break;
        case 5:
            Kredit_Seite_Schritt(screen);
            break;
        case 6:
            Sparbuch_Seite_Schritt(screen);
            break;
        case 7:
            Finanzuebersicht_Seite_Schritt(screen);
            break;
        default:
            break;
    }
}

}  // namespace

void Finanz_Seite_Rahmen(RastPort* screen, Button* buttons, int32_t page, Button* own, int32_t own_count) {
    if (screen && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, screen, 0, 0);
    if (buttons) {
        for (int32_t i = 0; i < 9; ++i) buttons[i].selected = 0;
        // A page number outside the bar leaves all nine buttons unselected.
        if (page >= 0 && page < 9) buttons[page].selected = 1;
        // Buttons 0 and 1 have no page and are not shown.
        if (screen) Draw_Buttons(screen, buttons + 2, 7);
    }
    if (screen && own && own_count) Draw_Pulldown(screen, own, own_count);
    const int32_t m = Aktueller_Manager < 5 ? Aktueller_Manager : 0;
    const char* club = Team_Name_Text(Manager_Verein(m));
    Tabelle_Titel_Setzen(nullptr, club ? club : "");
    if (screen) {
        Set_Font(screen, Helv11, 17, 1);
        Print_Text(screen, club ? club : "", 520, 3, 0xFFFF);
    }
    // The page is built on the given screen and then copied whole, so this has to follow the
    // buttons and the club name.
    if (screen && ScreenRP && screen != ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    Finanz_Seite = page;
}

void Finanz_Titel_Zeile(RastPort* window) {
    if (!window || !window->bitmap) return;
    Set_Font(window, Helv09, 16, 1);
    // The line starts 14 pixels above the picture's lower edge: a window 350 high gets it at y =
    // 336.
    Tabelle_Titel_Zeigen(window, 0, window->bitmap->height - 14);
}

// Numbers outside 2-7 open nothing and leave Finanz_Seite as it was.
void Finanz_Seite_Oeffnen(int32_t page, RastPort* screen, Button* buttons) {
    switch (page) {
        case 2:
            Festgeld_Seite_Oeffnen(screen, buttons);
            break;
        case 3:
            Aktien_Seite_Oeffnen(screen, buttons);
            break;
        case 4:
            Immobilien_Seite_Oeffnen(screen, buttons);
            break;
        case 5:
            Kredit_Seite_Oeffnen(screen, buttons);
            break;
        case 6:
            Sparbuch_Seite_Oeffnen(screen, buttons);
            break;
        case 7:
            Finanzuebersicht_Seite_Oeffnen(screen, buttons);
            break;
        default:
            break;
    }
}

void Finanz_Seiten_Freigeben() {
    Festgeld_Bilder_Freigeben();
    Aktien_Bilder_Freigeben();
    Sparbuch_Bilder_Freigeben();
    Kredit_Bilder_Freigeben();
    Immobilien_Bilder_Freigeben();
    Finanzuebersicht_Bilder_Freigeben();
}

bool Finanz_Seiten_Geladen() {
    return Kredit_Bilder_Geladen() || Immobilien_Bilder_Geladen() || Finanzuebersicht_Bilder_Geladen();
}

void Finanzen_Menue(RastPort* screen, Button* buttons) {
    bool leave = false;
    if (Menue_Anforderung >= 0) {
        // The last digit is the page, so the quick-call code 25 opens page 5, while 0, 1 and 9
        // change nothing. The request is cleared at once, or the loop below would take it for a
        // new call.
        const int32_t n = Menue_Anforderung % 10;
        Menue_Anforderung = -1;
        // A request for "Haupt@Menu" only leaves: remembered as the page, it would close the
        // menu at every later opening.
        if (n == 8)
            leave = true;
        else if (n >= 2 && n <= 7)
            Finanz_Seite = n;
    }
    if (Finanz_Seite < 2 || Finanz_Seite > 7) Finanz_Seite = 5;
    if (!leave) Finanz_Seite_Oeffnen(Finanz_Seite, screen, buttons);
    Set_Pointer(StdPointer);
    while (!leave && Get_Buttons() != 2) {
        const int32_t b = buttons ? Button_Select(screen, buttons, 9) : -1;
        if (b == 8) break;
        if (b >= 2 && b <= 7) {
            Finanz_Seiten_Freigeben();
            // Only a click in the bar resets the chosen share or overview line here; the opening
            // on entry above does not.
            if (b == 3) Aktie_Gewaehlt = -1;
            if (b == 7) Uebersicht_Zeile = -1;
            Finanz_Seite_Oeffnen(b, screen, buttons);
        }
        // Finanz_Seite is read after a possible opening, so a page just opened gets its first pass
        // in the same round.
        seite_schritt(Finanz_Seite, screen);
        if (Menue_Anforderung < 0 && Check_Quickbar() < 0) Check_FTasten(FTasten, Menue_Finanzen, buttons);
        // On page 5 the code 25 is dropped and the loop goes on; 24 breaks out and stays set, and
        // would select page 4 at the next entry.
        if (Menue_Anforderung >= 0) {
            // A quick call of the page on show stays here; any other call leaves for its menu.
            if (Menue_Anforderung != Finanz_Seite + Finanz_Schnellaufruf) break;
            Menue_Anforderung = -1;
        }
        Uhr_Zeichnen(ScreenRP);
        // The background gets the clock too, because the page frame restores the screen from it
        // and would otherwise bring back an old dial.
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) break;
    }
    // The press that ended the loop is waited out, so that the caller does not see it as well.
    Wait_Release();
    Finanz_Seiten_Freigeben();
}

int32_t Finanz_Menue(RastPort* screen, int32_t, Button* page) {
    Finanzen_Menue(screen, page);
    return 0;
}

void Stadion_Regler_Freigeben() {
    for (Scroll_View& r : Stadion_Regler) Scroll_View_Free(&r);
}
