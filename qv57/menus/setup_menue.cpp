// The set-up menu: its tab switching, the dispatch of each pass to the tab shown (pool,
// training, tactics, line-up), the storing of the automatic-training switches, and the
// corner-panel pictures of the season pages.
#include "menus/setup_menue.h"

#include <cstdio>
#include <utility>
#include <vector>

#include "host/log.h"
#include "league/aufrufe.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/toto.h"
#include "league/training.h"
#include "league/welt.h"
#include "management/aufstellung_seite.h"
#include "management/taktik.h"
#include "management/team_info.h"
#include "management/training.h"
#include "menus/warnlampen.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/display.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/display/saved_screens.h"
#include "platform/game_calls.h"
#include "platform/kit/buttons.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/ftasten.h"
#include "platform/kit/scroll_ball.h"
#include "platform/kit/text_buttons.h"
#include "platform/system/clock_dial.h"
#include "platform/system/common.h"
#include "platform/system/input.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Runs the set-up menu as a polling loop over four tabs. Setup_Menue lets Setup_Reiter_Bestimmen
// choose the tab, builds it through reiter_bauen and the shared frame reiter, and then on each
// pass reads the page buttons, runs the step function of the tab in Setup_Reiter and checks for
// squad changes, menu requests and the end of the turn time. Tabs are composed in Background2RP
// over the clean BackgroundRP and then copied to ScreenRP. Each way out of the loop passes
// Setup_Seite_Verlassen, which frees the tabs' pictures. The corner-panel loader at the end is
// independent of the loop.
int32_t Setup_Reiter = 5;
// Written by Setup_Reiter_Bestimmen at each start of the menu, so it keeps the last run's value
// until the next start.
int32_t Setup_Schnell = 0;

// Entries 2 and 5 are switches that are copied to Gegner_Zeigen and Raumdeckung_Zeigen; the others
// act as commands or, like entry 3, only show the current page.
Button Setup_Aufstellung_Zeile[6] = {{"Daten A", 178, 420, 1, 0, 0},     {"Daten B", 276, 420, 1, 0, 0},
                                     {"Gegner", 374, 420, 1, 0, 0},      {"Aufstellung", 178, 440, 1, 1, 0},
                                     {"Automatik", 276, 440, 1, 0, 0},   {"Raumdeckung", 374, 440, 1, 0, 0}};
// Entries 0 and 1 exclude each other and choose the view. Entries 2 to 5 mirror bits 0 to 3 of the
// manager's option byte 4.
Button Setup_Training_Zeile[6] = {{"Team", 220, 410, 1, 1, 0},       {"Spieler", 348, 410, 1, 0, 0},
                                  {"Auto Typ", 138, 430, 1, 0, 0},   {"Auto Art", 220, 430, 1, 0, 0},
                                  {"Auto Inten", 348, 430, 1, 0, 0}, {"Auto Sonder", 430, 430, 1, 0, 0}};

namespace {

constexpr uint16_t kNationalteam = 357;
const char* const kGegnerNational =
    "Die gegnerische Aufstellung ist f\x81r das Nationalteam leider nicht verf\x81gbar.";

// An Aktueller_Manager of 4 or more falls back to manager 0, which keeps such a value from
// indexing past the four managers' options.
int32_t manager() { return Aktueller_Manager < 4 ? Aktueller_Manager : 0; }
// Tests the club of manager 0, not that of the current manager.
bool national() { return Manager_Verein(0) == kNationalteam; }

// The frame every tab builder shares; build draws the tab's own screen.
template <class Build, class Before>
void reiter(RastPort* picture, Button* page, int32_t tab, Before before, Build build) {
    Show_Busy_Pointer();
    if (picture && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, picture, 0, 0);
    if (page) {
        for (int32_t i = 0; i < 9; ++i) page[i].selected = 0;
        page[tab].selected = 1;
    }
    // The loop in Setup_Menue dispatches on this value, so building a tab is also what switches to
    // it.
    Setup_Reiter = tab;
    HOST_LOG("setup", Debug, "tab %d shown", int(tab));
    if (picture && page) Draw_Buttons(picture, page, 9);
    if (picture && Helv11) Set_Font(picture, Helv11, 17, 2);
    Verein_Kopfzeile();
    // What before draws into the picture reaches the screen with the copy below. build runs after
    // that copy and has to bring its own drawing to the screen.
    before();
    Wait_Vbl(1);
    if (picture && ScreenRP) Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
    Tabelle_Einflug_Erlaubt = 1;
    build();
    Tabelle_Einflug_Erlaubt = 0;
    Set_Pointer(StdPointer);
}

bool spieler_ansicht() { return Setup_Training_Zeile[1].selected != 0; }

void training_ansicht_bauen() {
    if (!spieler_ansicht()) {
        Get_Tabelle_Training_Team(Background2RP, BackgroundRP);
        return;
    }
    Get_Tabelle_Training_Spieler(Background2RP, BackgroundRP);
    // The old view is released before the record is overwritten, since the reset would lose what
    // it holds.
    Scroll_View_Free(&Training_Scrollview);
    Scroll_View& r = Training_Scrollview;
    r = Scroll_View{};
    r.view_x = 545, r.view_y = 155, r.view_width = 20, r.view_height = 176;
    r.ball_x_offset = 2, r.ball_y_offset = 4;
    r.frame_width = 16, r.frame_height = 16, r.frame_count = 16;
    r.track_width = 16, r.track_height = 168;
    // Five players fit on the page, so 16 rows give a last scroll position of 11. With five rows
    // or fewer it is 0 and no scroll bar is set up.
    r.y_max = int16_t(Training_Zeilen > 5 ? Training_Zeilen - 5 : 0);
    r.y_value = 0;
    r.callback = Training_Scroll;
    if (ScreenRP && Training_Zeilen > 5) Scroll_View_Init(&r, ScreenRP, 545, 155);
}

void pulldown_neu(Button* items) {
    if (ScreenRP) Draw_Pulldown_Saved(ScreenRP, Background2RP, items, 6);
}

// After a hand-made change: the lamps, and the pull-down when it showed the switch on.
void nach_aenderung(uint8_t bit) {
    Warnlampen_Berechnen(Aktueller_Manager);
    // The setter's bit names the automatic switch it touched: bit 4 is i = 2, entry 4, "Auto
    // Inten". Only if that entry was shown as on are the switches read again and redrawn; a bit of
    // 0 matches none.
    for (int32_t i = 0; i < 4; ++i)
        if (bit == (1 << i) && Setup_Training_Zeile[2 + i].selected) Training_Auto_Holen(Setup_Training_Zeile, 1);
}

void training_schritt() {
    Button* z = Setup_Training_Zeile;
    const int32_t b = Pulldown_Select(Background2RP, z, 6, 0, 0);
    bool ansicht_neu = false;
    // A click on the view already shown changes nothing and does not rebuild the table.
    if ((b == 0 || b == 1) && !z[b].selected) {
        z[0].selected = b == 0, z[1].selected = b == 1;
        ansicht_neu = true;
    } else if (b >= 2) {
        z[b].selected ^= 1;
        // Training_Automatik is given only the manager, so the switches have to be in the option
        // byte before it runs. The table is loaded afterwards to show its outcome.
        Training_Auto_Speichern(z);
        Training_Automatik(manager());
        Training_Tabelle_Laden();
        if (spieler_ansicht()) {
            Get_Tabelle_Training_Spieler(Background2RP, BackgroundRP);
        } else {
            Training_Typen_Zeichnen();
            Training_Arten_Zeichnen();
        }
    }
    if (b >= 0) pulldown_neu(z);
    if (ansicht_neu) {
        Warnlampen_Berechnen(Aktueller_Manager);
        // The team view has no scroll bar, so the strip the player view used for it is wiped with
        // the clean background.
        if (!spieler_ansicht() && BackgroundRP && ScreenRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
        training_ansicht_bauen();
        return;
    }
    int32_t row = 0, value = 0;
    if (spieler_ansicht()) {
        if (ScreenRP && Training_Zeilen > 5) Scroll_View_Check(&Training_Scrollview, ScreenRP, -1, -1);
        const int32_t name = Training_Name_Eingabe(ScreenRP);
        if (name >= 0) {
            Wait_Release();
            uint16_t first = 0;
            uint8_t count = 0;
            Get_Kader_Bereich(Manager_Verein(manager()), &first, &count);
            // The card covers the screen and is removed by restoring this copy. The file name
            // differs from the quick calls' call.tmp, whose saved screen must survive until the
            // call ends.
            Save_Screen("scall.tmp");
            Show_Row_Player_Card(first, Training_Erste_Zeile + name);
            Restore_Screen("scall.tmp");
            return;
        }
        int32_t zero = 0;
        if (Training_Sonder_Eingabe(&row, &value, &zero) >= 0) {
            // Input rows count from the top of the visible part: with Training_Erste_Zeile at 3,
            // screen row 2 is table row 5. The drawing call needs both numbers.
            const uint8_t bit = Training_Sonder_Setzen(Training_Erste_Zeile + row, value);
            Training_Spielerzeile_Zeichnen(Training_Erste_Zeile + row, row);
            nach_aenderung(bit);
            Wait_Release();
            return;
        }
        if (Training_Intensitaet_Eingabe(&row, &value) >= 0) {
            const uint8_t bit = Training_Intensitaet_Setzen(Training_Erste_Zeile + row, value);
            Training_Spielerzeile_Zeichnen(Training_Erste_Zeile + row, row);
            nach_aenderung(bit);
        }
        return;
    }
    if (Training_Typ_Eingabe(&row, &value) >= 0) {
        const uint8_t bit = Training_Typ_Setzen(row, value);
        Training_Typen_Zeichnen();
        nach_aenderung(bit);
    } else if (Training_Art_Eingabe(&row, &value) >= 0) {
        const uint8_t bit = Training_Art_Setzen(row, value);
        Training_Arten_Zeichnen();
        nach_aenderung(bit);
    }
}

void taktik_schritt() {
    int32_t slider = 0;
    const int32_t area = Taktik_Eingabe(&slider);
    // Without a hit nothing is stored or redrawn, so an idle pass costs only the poll.
    if (area < 0) return;
    Wait_Release();
    Taktik_Klick(area, slider, 0);
    Taktik_Speichern();
    Get_Tabelle_Taktik(Background2RP, BackgroundRP);
}

// Who of the manager's squad is on the pitch and on the bench, as the lamps read it.
std::vector<uint16_t> kader_stand() {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(Manager_Verein(manager()), &first, &count);
    if (!Kader_Slots) return {};
    // A copy, not a view: Setup_Menue compares it with a later one to notice that the squad's
    // slots have changed.
    return std::vector<uint16_t>(Kader_Slots + first, Kader_Slots + first + count);
}

// The line-up tab's pull-down; true when the tab was left for the team information.
bool aufstellung_schritt(Button* page) {
    Button* z = Setup_Aufstellung_Zeile;
    const int32_t b = Pulldown_Select(Background2RP, z, 6, 0, 0);
    // The team information takes over the screen, so the tab's pictures are freed first and the
    // whole tab is rebuilt on return. "Daten A" passes 1 and "Daten B" passes 0.
    if (b == 0 || b == 1) {
        Setup_Seite_Verlassen();
        Leer_Marke(1, "DatenAB");
        Team_Info(b == 0 ? 1 : 0, Manager_Verein(manager()));
        Leer_Marke(0, "DatenAB");
        Setup_Aufstellung_Zeigen(Background2RP, page);
        return true;
    }
    bool neu = false;
    if (b == 2) {
        // The national team has no opposing line-up to show, so the switch is forced off and a
        // message appears instead.
        if (national()) {
            z[2].selected = 0;
            Meldung(kGegnerNational);
        } else {
            z[2].selected ^= 1;
            neu = true;
        }
    } else if (b == 4) {
        Automatik_Einstellen();
        neu = true;
    } else if (b == 5) {
        z[5].selected ^= 1;
        neu = true;
    }
    // Both flags are set before Aufstellung_Init, so that a rebuild already uses the new switches.
    Gegner_Zeigen = z[2].selected, Raumdeckung_Zeigen = z[5].selected;
    if (neu) Aufstellung_Init(ScreenRP, Background2RP);
    if (b >= 0) pulldown_neu(z);
    Aufstellung_Schritt(nullptr, Background2RP);
    return false;
}

void reiter_bauen(int32_t tab, Button* page) {
    switch (tab) {
    // The pool opens with no match selected, whichever row was chosen on the last visit.
    case 4: Toto_Zeile = -1, Setup_Toto_Zeigen(Background2RP, page); break;
    case 5: Setup_Training_Zeigen(Background2RP, page); break;
    case 6: Setup_Taktik_Zeigen(Background2RP, page); break;
    case 7: Setup_Aufstellung_Zeigen(Background2RP, page); break;
    default: break;
    }
}

}  // namespace

// The tips pointer is worked out inside the second lambda, so it uses the Toto_Satz that holds
// after Toto_Start.
void Setup_Toto_Zeigen(RastPort* picture, Button* page) {
    reiter(picture, page, 4, [] { Toto_Start(); },
           [picture] { Toto_Seite_Zeichnen(picture, BackgroundRP, Toto_Schein(Toto_Satz) + TS::Tipps, Toto_Zeile); });
}

void Setup_Training_Zeigen(RastPort* picture, Button* page) {
    reiter(picture, page, 5,
           [picture] {
               // No redraw is asked for here, because the pull-down is drawn into the picture
               // right after and reaches the screen with it.
               Training_Auto_Holen(Setup_Training_Zeile, 0);
               if (picture) Draw_Pulldown(picture, Setup_Training_Zeile, 6);
           },
           [] { training_ansicht_bauen(); });
}

void Setup_Taktik_Zeigen(RastPort* picture, Button* page) {
    reiter(picture, page, 6, [] {}, [picture] { Get_Tabelle_Taktik(picture, BackgroundRP); });
}

void Setup_Aufstellung_Zeigen(RastPort* picture, Button* page) {
    reiter(picture, page, 7,
           [picture] {
               if (picture) Draw_Pulldown(picture, Setup_Aufstellung_Zeile, 6);
           },
           [picture] {
               Gegner_Zeigen = Setup_Aufstellung_Zeile[2].selected;
               Raumdeckung_Zeigen = Setup_Aufstellung_Zeile[5].selected;
               Aufstellung_Init(ScreenRP, picture);
           });
}

// Releases the pictures of all tabs without asking which one was shown; the pool's part skips
// pictures that were never loaded.
void Setup_Seite_Verlassen() {
    if (BackgroundRP && ScreenRP) Blit(BackgroundRP, 545, 155, 20, 176, ScreenRP, 545, 155);
    Toto_Bilder_Freigeben();
    DeInit();
    Taktik_Bilder_Freigeben();
    Training_Bilder_Freigeben();
}

void Training_Auto_Speichern(Button* pulldown) {
    uint8_t& o = Manager_Optionen[manager()][4];
    // Keeps bits 6 and 7 and clears the rest before the switches are set. With 0xC3 stored and
    // only "Auto Typ" and "Auto Inten" on, the result is 0xC0 | 1 | 4 = 0xC5.
    o &= 0xC0;
    for (int32_t i = 0; i < 4; ++i)
        if (pulldown[2 + i].selected) o = uint8_t(o | 1 << i);
}

// Applies the automatic training and reloads the table before it reads the switches. An option
// byte of 0x05 turns on entries 2 and 4 and turns off 3 and 5.
void Training_Auto_Holen(Button* pulldown, int32_t redraw) {
    Training_Automatik(manager());
    Training_Tabelle_Laden();
    const uint8_t o = Manager_Optionen[manager()][4];
    for (int32_t i = 0; i < 4; ++i) pulldown[2 + i].selected = uint8_t(o >> i & 1);
    if (redraw) pulldown_neu(pulldown);
}


int32_t Setup_Reiter_Bestimmen(Button* page, int32_t quick) {
    Setup_Schnell = quick;
    // The last digit of a request is the tab: 76 opens tab 6. The request counts as served and is
    // cleared.
    if (Menue_Anforderung >= 0) Setup_Reiter = Menue_Anforderung % 10;
    Menue_Anforderung = -1;
    Toto_Ergebnisliste = quick && Toto_Auswertung ? Toto_Ausgang() : nullptr;
    // A quick call skips the pool test altogether and keeps the TOTO button enabled.
    if (!quick && !Toto_Verfuegbar()) {
        if (page) page[4].enabled = 0;
        if (Setup_Reiter == 4) Setup_Reiter = 5;
    } else if (page) {
        page[4].enabled = 1;
    }
    return Setup_Reiter;
}

int32_t Setup_Menue(RastPort*, int32_t, Button* page, int32_t quick) {
    const int32_t tab = Setup_Reiter_Bestimmen(page, quick);
    // A tab outside 4 to 7 skips building and loop, but still runs the clean-up at the end.
    bool verlassen = tab < 4 || tab >= 8;
    // A player moved onto or off the pitch or the bench (the line-up page, its automatic
    // line-up, the team information) recomputes the lamps at once, not at the next turn.
    std::vector<uint16_t> stand = kader_stand();
    if (!verlassen) reiter_bauen(tab, page);
    Set_Pointer(StdPointer);
    if (national()) Setup_Aufstellung_Zeile[2].selected = 0;
    while (!verlassen) {
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        const int32_t id = Button_Select(Background2RP, page, 9);
        if (id == 8) break;
        if (id == 4 && !quick) {
            // The pool is tested again at the click, since the button's state dates from the
            // menu's start. Without a pool a message appears and the training tab is built.
            if (!Toto_Offen || !Toto_Verfuegbar()) {
                Meldung(Text(1295) ? Text(1295) : "");
                Setup_Seite_Verlassen();
                reiter_bauen(5, page);
            } else {
                Setup_Seite_Verlassen();
                reiter_bauen(4, page);
            }
        } else if (id == 4) {
            // The pool's quick call rebuilds its page without asking for the pool.
            Setup_Seite_Verlassen();
            reiter_bauen(4, page);
        } else if (id >= 5 && id <= 7) {
            reiter_bauen(id, page);
        }
        switch (Setup_Reiter) {
        case 4: Toto_Schritt(); break;
        case 5: training_schritt(); break;
        case 6: taktik_schritt(); break;
        case 7: aufstellung_schritt(page); break;
        default: break;
        }
        if (std::vector<uint16_t> jetzt = kader_stand(); jetzt != stand) {
            stand = std::move(jetzt);
            Warnlampen_Berechnen(Aktueller_Manager);
        }
        // Function keys and quickbar are polled only while no request is pending, so neither
        // overwrites an earlier one.
        if (Menue_Anforderung < 0) Check_FTasten(FTasten, Menue_Setup, page);
        if (Menue_Anforderung < 0) Check_Quickbar();
        if (Menue_Anforderung >= 0) {
            // With tab 6 shown, 76 asks for what is already there and is dropped. 75 ends the loop
            // and stays pending, and the next start of this menu would turn it into tab 5.
            if (Menue_Anforderung == 70 + Setup_Reiter) Menue_Anforderung = -1;
            else verlassen = true;
        }
        // The clock is drawn into both pictures, so that later copies from either do not bring
        // back an old time.
        Uhr_Zeichnen(Background2RP);
        Uhr_Zeichnen(BackgroundRP);
        if (Zugzeit_Abgelaufen) verlassen = true;
    }
    Setup_Seite_Verlassen();
    return 0;
}

// Kinds 0, 1, 4 and 5 have one picture and ignore the state. The others have a pair, the lower
// number for a nonzero state: kind 6 gives 10 when set and 11 when not.
int32_t Panel_Pic_Nummer(int32_t kind, int32_t state) {
    switch (kind) {
    case 0: return 2;
    case 1: return 3;
    case 4: return 8;
    case 5: return 9;
    case 2: return state ? 4 : 5;
    case 3: return state ? 6 : 7;
    case 6: return state ? 10 : 11;
    case 7: return state ? 12 : 13;
    case 8: return state ? 14 : 15;
    case 9: return state ? 16 : 17;
    default: return -1;
    }
}

// The loaded picture is not kept here, so releasing it is up to the caller. A failed load also
// returns null.
RastPort* Get_Panel_Pic(int32_t kind, int32_t state) {
    const int32_t n = Panel_Pic_Nummer(kind, state);
    if (n < 0) return nullptr;
    RastPort* p = Load_Gfx(n);
    if (p) Make_Transparent(p);
    return p;
}
