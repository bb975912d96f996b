// The club menu: its loop, the pages' common frame, the staff, stadium and balance input steps,
// and the release of what the pages hold.
#include "menus/verein_menue.h"

#include <cstdio>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/finanz_menue.h"
#include "management/marketing.h"
#include "management/nachwuchs_seite.h"
#include "management/stadion_seiten.h"
#include "management/umfeld.h"
#include "match/foerderung.h"
#include "menus/bilanz.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/clock_dial.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Runs the club menu as a loop around one stored entry, with a builder and an input step for each
// page. The builders go through rahmen, which draws the common frame, records the entry and then
// calls the page's own table code. Verein_Menue builds the first page and hands each round's input
// to the step that belongs to the recorded entry. The tab rows below are shared state: their
// selected flags tell the youth, stadium and marketing builders which table to draw. What a page
// holds is released with Verein_Seiten_Freigeben before another page is built.
Button Nachwuchs_Knoepfe[3] = {
    {"Sch\x81ler", 204, 430, 1, 1, 0}, {"Jugend", 282, 430, 1, 0, 0}, {"Junioren", 360, 430, 1, 0, 0}};
Button Stadion_Knoepfe[4] = {{"Innenanlagen", 144, 432, 1, 1, 0},
                             {"Trib\x81nen", 232, 432, 1, 0, 0},
                             {"Daten", 320, 432, 1, 0, 0},
                             {"Peripherie", 408, 432, 1, 0, 0}};
Button Marketing_Knoepfe[4] = {{"Banden", 156, 430, 1, 1, 0},
                               {"Trikot", 238, 430, 1, 0, 0},
                               {"TV-Rechte", 330, 430, 1, 0, 0},
                               {"Investitionen", 412, 430, 1, 0, 0}};
Button Bilanz_Knoepfe[4] = {{"Bisher", 240, 400, 1, 1, 0},
                            {"Real", 328, 400, 1, 0, 0},
                            {"Zukunft", 240, 422, 1, 0, 0},
                            {"Vorgabe", 328, 422, 1, 0, 0}};

Button* Verein_Seite_Knoepfe = nullptr;

namespace {

// Returned by reference, so writes reach the stored slot itself, which outlives the menu and
// decides the page at the next opening.
int32_t& eintrag() {
    return Menue_Eintrag[Menue_Verein];
}
int32_t gewaehlt(const Button* row, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        if (row[i].selected) return i;
    return 0;
}
int32_t manager() {
    return Aktueller_Manager < 4 ? Aktueller_Manager : 0;
}

// The frame every page shares up to its table; the table is built by `table`.
template <typename Table>
void rahmen(RastPort* screen, Button* page, int32_t entry, Button* tabs, int32_t tab_count, Table table) {
    Set_Pointer(UhrPointer);
    if (screen && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, screen, 0, 0);
    if (page) {
        for (int32_t i = 0; i < 9; ++i) page[i].selected = 0;
        page[entry].selected = 1;
    }
    // The loop picks its input step by this value, so recording it here keeps both in line with
    // the page on view. Entries 0 to 2 also build the youth page and are recorded as 3.
    eintrag() = entry;
    if (screen && page) Draw_Buttons(screen, page, 9);
    if (screen && tabs) Draw_Pulldown(screen, tabs, tab_count);
    if (screen && Helv11) Set_Font(screen, Helv11, 17, 2);
    Verein_Kopfzeile();
    Wait_Vbl(1);
    if (screen && ScreenRP && screen != ScreenRP) Blit(screen, 0, 0, 640, 480, ScreenRP, 0, 0);
    Tabelle_Einflug_Erlaubt = 1;
    table();
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

// The staff page's person whose line the status strip shows (-1 none).
int32_t status_person = -1;

void stadion_tab(RastPort* screen) {
    switch (gewaehlt(Stadion_Knoepfe, 4)) {
        case 0: Get_Tabelle_Stadion_Innenanlagen(screen, BackgroundRP); break;
        case 1: Get_Tabelle_Stadion_Tribuenen(screen, BackgroundRP); break;
        case 2:
            Get_Tabelle_Stadion_Daten(screen, BackgroundRP);
            Stadion_Daten_Rollen_Setzen();
            break;
        default: Get_Tabelle_Stadion_Peripherie(screen, BackgroundRP); break;
    }
}

void marketing_tab(RastPort* screen) {
    Tabelle_Titel_Manager(nullptr);
    Marketing_Ansicht = 0;
    switch (gewaehlt(Marketing_Knoepfe, 4)) {
        case 0: Get_Tabelle_Marketing_Banden(screen, BackgroundRP); break;
        case 1: Get_Tabelle_Marketing_Trikot(screen, BackgroundRP); break;
        case 2: Get_Tabelle_Marketing_TV(screen, BackgroundRP); break;
        default: Get_Tabelle_Marketing_Investitionen(screen, BackgroundRP); break;
    }
}

void umfeld_schritt(RastPort* screen) {
    int32_t flag = 1;
    const int32_t category = Umfeld_Bereich_Waehlen(&flag);
    // The flag goes in as 1 and is set again before the second call, which gets its address too.
    // After a change of category the status line is rewritten, because the same person index now
    // names someone else.
    if (category >= 0 && flag) {
        Umfeld_Kategorie = category;
        Get_Tabelle_Umfeld(screen, BackgroundRP);
        Umfeld_Status(status_person);
    }
    flag = 1;
    const int32_t person = Umfeld_Person_Waehlen(&flag);
    // The flag splits two kinds of choice: set, the person's contract is opened and the table
    // redrawn if that returned nonzero; cleared, the person is just remembered and shown in the
    // status line.
    if (flag && person >= 0) {
        if (Umfeld_Vertrag(person)) Get_Tabelle_Umfeld(screen, BackgroundRP);
    } else if (person >= 0) {
        status_person = person;
        Umfeld_Status(person);
    }
}

void stadion_schritt(RastPort* screen, Button* page) {
    const int32_t t = Pulldown_Select(screen, Stadion_Knoepfe, 4, 0, 0);
    if (t >= 0 && t < 4 && !Stadion_Knoepfe[t].selected) {
        for (int32_t i = 0; i < 4; ++i) Stadion_Knoepfe[i].selected = i == t ? 1 : 0;
        Verein_Seiten_Freigeben();
        if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Stadion_Knoepfe, 4);
        Stadion_Seite(screen, page);
    }
    // Static because the loop calls this step once a round and the state passed by pointer has to
    // last from one call to the next.
    static int32_t placing = 0, last_part = -1;
    if (Stadion_Seite_Schritt(&placing, &last_part)) {
        Verein_Seiten_Freigeben();
        Stadion_Seite(screen, page);
    }
}

void bilanz_schritt(RastPort* screen) {
    const int32_t t = Pulldown_Select(screen, Bilanz_Knoepfe, 4, 0, 0);
    // Tabs 0 to 2 are stored as the view number itself, so Zukunft stores 2. The value is written
    // before marking and calculating, since neither call is given t.
    if (t >= 0 && t < 3) {
        Manager_I32_Setzen(manager(), MB::Ansicht, t);
        Bilanz_Ansicht_Markieren();
        Bilanz_Modus = 2;
        Bilanz_Berechnen(1, 0);
        if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Bilanz_Knoepfe, 4);
        Bilanz_Zeigen(screen, BackgroundRP);
    } else if (t == 3) {
        Bilanz_Vorgabe();
        Bilanz_Ansicht_Markieren();
        if (screen) Draw_Pulldown_Saved(screen, BackgroundRP, Bilanz_Knoepfe, 4);
        Bilanz_Zeigen(screen, BackgroundRP);
    }
    const int32_t row = Bilanz_Zeile_Waehlen(screen);
    if (row >= 0) {
        Bilanz_Wert_Aendern(row);
        Bilanz_Berechnen(1, 0);
        Bilanz_Zeigen(screen, BackgroundRP);
    }
}

}  // namespace

// Does nothing for an index outside 0 to 7, so -1, the value for nobody chosen, can be passed
// straight in. A negative speciality leaves the middle part empty.
void Umfeld_Status(int32_t person) {
    if (person < 0 || person > 7) return;
    const int32_t c = Umfeld_Kategorie;
    char salary[48], line[160];
    Format_Money(salary, Umfeld_Gehalt[c][person], 0x181, "");
    const int32_t f = Umfeld_Fach[c][person];
    std::snprintf(line, sizeof line, "@TL0004%s@TL0150%s@TL0296%s", Umfeld_Name[c][person],
                  f >= 0 ? Umfeld_Spezialitaet[f] : "", salary);
    Umfeld_Statuszeile(line);
}

void Nachwuchs_Seite(RastPort* screen, Button* page) {
    rahmen(screen, page, 3, Nachwuchs_Knoepfe, 3, [&] {
        Foerderung_Freigeben();
        Get_Tabelle_Nachwuchs_Knaben(screen, BackgroundRP, gewaehlt(Nachwuchs_Knoepfe, 3));
    });
}

void Umfeld_Seite(RastPort* screen, Button* page) {
    rahmen(screen, page, 4, nullptr, 0, [&] { Get_Tabelle_Umfeld(screen, BackgroundRP); });
}

void Stadion_Seite(RastPort* screen, Button* page) {
    rahmen(screen, page, 5, Stadion_Knoepfe, 4, [&] {
        Stadion_Ansicht_Holen(1, Manager_Verein(manager()));
        Stadion_Titel_Setzen();
        stadion_tab(screen);
    });
}

void Marketing_Seite(RastPort* screen, Button* page) {
    rahmen(screen, page, 6, Marketing_Knoepfe, 4, [&] { marketing_tab(screen); });
}

void Bilanz_Seite(RastPort* screen, Button* page) {
    // Must come before rahmen, which draws the tab row before it runs the table code.
    Bilanz_Ansicht_Markieren();
    rahmen(screen, page, 7, Bilanz_Knoepfe, 4, [&] {
        Tabelle_Titel_Manager(nullptr);
        Bilanz_Holen();
        Bilanz_Modus = 0;
        Bilanz_Berechnen(0, 0);
        Bilanz_Zeigen(screen, BackgroundRP);
    });
}

void Verein_Seite_Bauen(int32_t entry, RastPort* screen, Button* page) {
    switch (entry) {
        case 4: Umfeld_Seite(screen, page); break;
        case 5: Stadion_Seite(screen, page); break;
        case 6: Marketing_Seite(screen, page); break;
        case 7: Bilanz_Seite(screen, page); break;
        default: Nachwuchs_Seite(screen, page); break;
    }
}

// Releases all pages without asking which one is open, so callers need not track it. The status
// person is reset too, so that a staff page opened later starts without the one from the previous
// visit.
void Verein_Seiten_Freigeben() {
    Bilanz_Verlassen();
    Stadion_Bild_Freigeben();
    Stadion_Daten_Freigeben();
    Stadion_Regler_Freigeben();
    Marketing_Loeschen();
    Umfeld_Freigeben();
    Nachwuchs_Freigeben();
    status_person = -1;
}

// The last word is split after \xe1 because a hex escape takes in all hex digits that follow, and
// the next letter, e, is one.
void Werbung_Tipp() {
    Manager_Hinweis(manager(), Marketing_Periode == 0 ? "TIP!\rVersuchen Sie es mit einem Nachfolgevertrag!"
                                                      : "TIP!\rSie m\x81ssen erst gen\x81gend normale Vertr\x84ge "
                                                        "abschlie\xe1" "en!");
}

int32_t Verein_Menue(RastPort* screen, int32_t, Button* page) {
    Verein_Seite_Knoepfe = page;
    if (Menue_Anforderung >= 0) {
        // The last digit is the entry: 15 opens page 5, the stadium. The request is then cleared
        // so that it is not acted on twice.
        eintrag() = Menue_Anforderung % 10;
        Menue_Anforderung = -1;
    }
    if (eintrag() < 0 || eintrag() > 8) eintrag() = 7;
    // Entry 8 is the way out. The stored entry becomes 7, so the next plain opening shows the
    // balance; nothing has to be released because no page was built yet.
    if (eintrag() == 8) {
        eintrag() = 7;
        return 0;
    }
    Verein_Seite_Bauen(eintrag(), screen, page);
    for (;;) {
        Set_Pointer(StdPointer);
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        const int32_t b = page ? Button_Select(screen, page, 9) : -1;
        if (b == 8) break;
        if (b >= 0) {
            Verein_Seiten_Freigeben();
            Verein_Seite_Bauen(b, screen, page);
        }
        switch (eintrag()) {
            case 4: umfeld_schritt(screen); break;
            case 5: stadion_schritt(screen, page); break;
            case 6: Marketing_Eingabe(screen); break;
            case 7: bilanz_schritt(screen); break;
            default: Nachwuchs_Eingabe(screen); break;
        }
        if (Menue_Anforderung < 0 && Check_Quickbar() < 0) Check_FTasten(FTasten, Menue_Verein, page);
        if (Menue_Anforderung >= 0) {
            // Requests for this menu are 10 plus the entry. On the stadium page 15 asks for what
            // is already shown and is dropped, while 16 ends the loop and stays set for the code
            // that called the menu.
            if (Menue_Anforderung != 10 + eintrag()) break;
            Menue_Anforderung = -1;
        }
        // The clock goes into the background as well, because later redraws copy from there and
        // would bring back an old dial.
        Uhr_Zeichnen(screen);
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) break;
    }
    Verein_Seiten_Freigeben();
    return 0;
}
