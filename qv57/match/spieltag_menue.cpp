// The match-day menu and the live match's button bar: the loop over the nine buttons and the
// crests, the page openers, and the pages' click rules (function switches, league table and
// fixtures buttons, tactics areas).
#include "match/spieltag_menue.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "host/log.h"
#include "league/paarungen.h"
#include "league/spieldaten.h"
#include "league/tabelle.h"
#include "league/tabellen_texte.h"
#include "management/team_info.h"
#include "management/aufstellung_seite.h"
#include "management/taktik.h"
#include "match/kabine.h"
#include "match/spieltag.h"
#include "menus/einstellungen.h"
#include "menus/einstellungs_schirme.h"
#include "menus/saison_menue.h"
#include "menus/tabellen_rahmen.h"
#include "platform/display/blit.h"
#include "platform/display/effects.h"
#include "platform/display/gfxbin.h"
#include "platform/display/rastport.h"
#include "platform/display/regions.h"
#include "platform/kit/buttons.h"
#include "platform/kit/calculator.h"
#include "platform/kit/crests.h"
#include "platform/kit/dialogs.h"
#include "platform/kit/shapes.h"
#include "platform/kit/tables.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/media/cd_audio.h"
#include "platform/media/ds_layer.h"
#include "platform/media/sound_fx.h"
#include "platform/system/files.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

// Runs the match-day menu and the live match's button bar. Spieltag_Menue opens a page, then
// loops: it looks at crests, mouse buttons and the nine main buttons, and hands each pass to the
// click rules of the open page. A page is built in Background2RP and copied to ScreenRP, and the
// panels take BackgroundRP as their clean ground. The selected flags in the button tables are the
// pages' real state, and the list and table code is fed from them. Seite_Schliessen has to run
// before Spieltag_Seite moves to another page.
Button Spieltag_Knoepfe[9] = {
    {"", 0, 0, 0, 0, 0},
    {"Team@kabine", 41, 39, 1, 0, 0},
    {"3D-Einstel-@lungen", 16, 82, 0, 0, 0},
    {"Einstel-@lungen", 0, 129, 1, 0, 0},
    {"Liga", 0, 303, 1, 0, 0},
    {"Tabelle", 16, 350, 1, 0, 0},
    {"Aufstel@lung", 41, 393, 1, 0, 0},
    {"Taktik", 73, 431, 1, 0, 0},
    {"Weiter", 576, 416, 1, 0, 0},
};
// -1 while no menu is open. Seite_Schliessen reads it to learn which page it is closing.
int32_t Spieltag_Seite = -1;
// Top left corners of the 56 x 56 crests, one per manager; drawing, dimming and the click test
// share them.
const int16_t Wappen_Position[4][2] = {{516, 3}, {551, 58}, {576, 114}, {586, 170}};
Button Einstellung_Knoepfe[5] = {{"Anzeige", 130, 430, 1, 1, 0}, {"Optionen", 208, 430, 1, 0, 0},
                                 {"Sound", 286, 430, 1, 0, 0},   {"Laden", 364, 430, 1, 0, 0},
                                 {"Speichern", 442, 430, 1, 0, 0}};
// Shares its row on screen with Optionen_Knoepfe; Einstellung_Seite decides which of the two is
// drawn and tested.
Button Anzeige_Knoepfe[5] = {{"Halbzeit", 130, 452, 1, 1, 0}, {"Endergebnis", 208, 452, 1, 0, 0},
                             {"Fernsehbericht", 286, 452, 1, 0, 0}, {"Tabelle", 364, 452, 1, 0, 0},
                             {"Auslosung", 442, 452, 1, 0, 0}};
Button Optionen_Knoepfe[4] = {{"Funktionen", 130, 452, 1, 1, 0}, {"Werte", 208, 452, 1, 0, 0},
                              {"Modus", 286, 452, 1, 0, 0}, {"Fernsehbericht", 364, 452, 1, 0, 0}};
// Works as groups by index: 0, 3, 6 choose one view; 1, 4, 7 are criteria that combine; 5 and 8
// choose the range of matchdays; 2 is a switch of its own. Tabelle_Knopf keeps these rules.
Button Tabelle_Knoepfe[9] = {{"Gesamt", 130, 430, 1, 1, 0},      {"Punkte", 208, 430, 1, 1, 0},
                             {"Computertip", 286, 430, 1, 0, 0}, {"Heim", 130, 448, 1, 0, 0},
                             {"Tore", 208, 448, 1, 1, 0},        {"Alle Spiele", 286, 448, 1, 1, 0},
                             {"Ausw\x84rts", 130, 466, 1, 0, 0}, {"Gegentore", 208, 466, 1, 0, 0},
                             {"Nur 01-10", 286, 466, 1, 0, 0}};
// Buttons 0, 1, 3 and 4 choose the view, 5 and 6 the data shown, and 2 is a separate switch.
// paarungen_anwenden passes the flags on in exactly this order.
Button Spielplan_Knoepfe[7] = {{"Paarungen", 130, 430, 1, 1, 0},    {"Spiele von...", 208, 430, 1, 0, 0},
                               {"Computertip", 286, 430, 1, 0, 0},  {"Spiel suchen", 130, 448, 1, 0, 0},
                               {"Nachholspiele", 208, 448, 1, 0, 0}, {"Daten A", 286, 448, 1, 1, 0},
                               {"Daten B", 286, 466, 1, 0, 0}};
Button Aufstellung_Knoepfe[6] = {{"Daten A", 130, 452, 1, 0, 0},   {"Daten B", 208, 452, 1, 0, 0},
                                 {"Gegner", 286, 452, 1, 0, 0},    {"Aufstellung", 364, 452, 1, 1, 0},
                                 {"Automatik", 442, 452, 1, 0, 0}, {"Raumdeckung", 520, 452, 1, 0, 0}};
// Over the sound panel's own test and track buttons.
Button Sound_Test_Knoepfe[4] = {{"Test", 464, 104, 1, 0, 0}, {"Test", 464, 128, 1, 0, 0},
                                {"Test", 464, 152, 1, 0, 0}, {"Test", 464, 176, 1, 0, 0}};
Button CD_Knoepfe[7] = {{"anh\x94ren", 464, 224, 1, 0, 0}, {"anh\x94ren", 464, 244, 1, 0, 0},
                        {"anh\x94ren", 464, 264, 1, 0, 0}, {"anh\x94ren", 464, 284, 1, 0, 0},
                        {"anh\x94ren", 464, 304, 1, 0, 0}, {"Titel 6", 464, 324, 1, 0, 0},
                        {"Titel 7", 464, 344, 1, 0, 0}};
int32_t Einstellung_Seite = 0, Anzeige_Seite = 0, Optionen_Seite = 0;
// Has two meanings: a matchday counted from 1 in the pairings view, otherwise the first line shown
// in the list.
int32_t Spielplan_Eintrag = 0;

namespace {

// The live match's bar and the page each button leads to.
Button kLeiste[4] = {{"Taktik", 150, 430, 1, 0, 0},
                     {"Tabelle", 240, 430, 1, 0, 0},
                     {"Aufstellung", 328, 430, 1, 0, 0},
                     {"Optionen", 418, 430, 1, 0, 0}};
// Goes with kLeiste by index, so the two must change together. Spiel_Knopfleiste adds 30 to get
// the menu mode: the first button gives 37, the tactics page.
constexpr int32_t kLeisten_Seite[4] = {7, 5, 6, 3};

// Tabelle_Knoepfe[8] points straight at this buffer once the caption has been written, so it has
// to live as long as the button.
char nur_caption[16] = "Nur 01-10";
bool talk_mode = false;
// The settings were opened or reloaded and not stepped since.
bool einstellungen_frisch = false;
RastPort* wappen_bild = nullptr;
int32_t wappen_manager = -1;

// Held to leagues 0-4 for the table page, while liga_nummer allows every league for the fixtures.
// An invalid manager number gives league 0.
int32_t eigene_liga() {
    return Aktueller_Manager < 4 ? std::clamp<int32_t>(Manager_Daten[Aktueller_Manager][MD::Liga], 0, 4) : 0;
}

int32_t liga_nummer() {
    return Aktueller_Manager < 4 ? std::clamp<int32_t>(Manager_Daten[Aktueller_Manager][MD::Liga], 0, Anzahl_Ligen - 1) : 0;
}

// The fixtures page's buttons as the fixture list's switches, the list gathered anew.
void paarungen_anwenden() {
    uint8_t sw[7];
    for (int32_t i = 0; i < 7; ++i) sw[i] = Spielplan_Knoepfe[i].selected;
    Paarungen_Optionen(sw, liga_nummer());
    Paarungen_Sammeln();
}

bool spielt_heute(int32_t m) { return m >= 0 && m < 4 && m < Anzahl_Manager && Manager_Spielt_Heute[m]; }

void seiten_hintergrund(int32_t number) {
    if (!BackgroundRP) return;
    Load_Gfx_Into(BackgroundRP, number);
}

// The common frame of a page: background, the nine buttons with the page's highlighted, the
// sub-buttons and the header, copied to the screen.
void seite_rahmen(RastPort* picture, int32_t page, int32_t background, Button* list, int32_t n) {
    // Everything is drawn into the picture first and reaches the screen in one copy, so the page
    // does not build up before the player's eyes. What a page adds after this call has to be drawn
    // on the screen as well.
    Show_Busy_Pointer();
    seiten_hintergrund(background);
    if (picture && BackgroundRP) Blit(BackgroundRP, 0, 0, 640, 480, picture, 0, 0);
    Spieltag_Menue_Knoepfe_Zeichnen(picture, page);
    if (list && n) Draw_Pulldown(picture, list, n);
    Kopfzeile_Zeichnen(picture);
    if (picture && ScreenRP && picture != ScreenRP) Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
    Set_Pointer(StdPointer);
}

// Selects b and clears the rest of the group; buttons outside the group keep their flags.
void exklusiv(Button* list, const std::initializer_list<int32_t>& group, int32_t b) {
    for (int32_t i : group) list[i].selected = uint8_t(i == b);
}

void seite_oeffnen(int32_t page) {
    switch (page) {
    case 3: Seite_Einstellungen_Oeffnen(Background2RP, Einstellung_Knoepfe); break;
    case 4: Seite_Liga_Oeffnen(Background2RP, Spielplan_Knoepfe); break;
    case 5:
        // Opening the table from the menu starts with the full range of matchdays. Coming back
        // from a club's window calls Seite_Tabelle_Oeffnen directly and so keeps the chosen range.
        Tabelle_Spieltage_Zuruecksetzen();
        Seite_Tabelle_Oeffnen(Background2RP, Tabelle_Knoepfe);
        break;
    case 6: Seite_Aufstellung_Oeffnen(Background2RP, Aufstellung_Knoepfe); break;
    case 7: Seite_Taktik_Oeffnen(Background2RP, nullptr); break;
    default: break;
    }
}

// The panel of the settings' sub-page, built into the second background and shown.
void einstellungen_tafel() {
    Show_Busy_Pointer();
    switch (Einstellung_Seite) {
    case 0: Get_Tabelle_Einstellungen_Anzeige(Background2RP, BackgroundRP, Anzeige_Seite); break;
    case 1:
        switch (Optionen_Seite) {
        case 0: Get_Tabelle_Einstellungen_Optionen_Funktionen(Background2RP, BackgroundRP); break;
        case 1: Get_Tabelle_Einstellungen(Background2RP, BackgroundRP); break;
        case 2: Get_Tabelle_Einstellungen_Modus(Background2RP, BackgroundRP); break;
        default: Get_Tabelle_Einstellungen_Fernsehbericht(Background2RP, BackgroundRP); break;
        }
        break;
    default:
        // The panel is drawn first, because the test and track buttons lie on top of it and would
        // otherwise be covered.
        Get_Tabelle_Einstellungen_Sound(Background2RP, BackgroundRP);
        // The menu's own test and track buttons over the panel's.
        for (RastPort* rp : {Background2RP, ScreenRP}) {
            if (!rp) continue;
            Draw_Pulldown(rp, Sound_Test_Knoepfe, 4);
            Draw_Pulldown(rp, CD_Knoepfe, 7);
        }
        break;
    }
    Set_Pointer(StdPointer);
}

// Handles at most one click per pass: test buttons, then tracks, then switches. The volume sliders
// get their turn when none of these was hit.
void sound_schritt() {
    // The crowd test is a stream and needs serving on every pass while it plays; the other tests
    // are loaded samples.
    if (Sound_Test_Knoepfe[0].selected) Serve_Digi_Stream_Sound();
    const int32_t t = Pulldown_Select(Background2RP, Sound_Test_Knoepfe, 4, 0, 0);
    if (t >= 0) {
        Sound_Test_Umschalten(t);
        for (RastPort* rp : {Background2RP, ScreenRP})
            if (rp) Draw_Pulldown(rp, Sound_Test_Knoepfe, 4);
        return;
    }
    const int32_t c = Pulldown_Select(Background2RP, CD_Knoepfe, 7, 0, 0);
    if (c >= 0) {
        CD_Anhoeren(c);
        return;
    }
    const int32_t row = Option_Klick(Background2RP, Optionen_Sound);
    if (row >= 0) {
        Optionen_Sound[row] ^= 1;
        einstellungen_tafel();
        return;
    }
    if (ScreenRP)
        for (Scroll_View& r : Lautstaerke_Regler)
            if (r.work) Scroll_View_Check(&r, ScreenRP, -1, -1);
}

// A click on a row of the shown display or options sub-page; true when a switch changed.
bool zeile_schritt() {
    if (Einstellung_Seite == 0) {
        const int32_t row = Anzeige_Klick(Background2RP, Anzeige_Seite);
        if (row < 0) return false;
        uint8_t& v = Einstellungen[Einstellung(row, Anzeige_Spalte(Anzeige_Seite))];
        // Not a plain bit flip: any value other than 0 becomes 0, so a setting of 3 is switched
        // off rather than turned into 2.
        v = v == 0 ? 1 : 0;
        return true;
    }
    // The values page has sliders that update themselves. It therefore returns false even after a
    // move, which spares the panel a rebuild, and lowers einstellungen_frisch itself.
    if (Optionen_Seite == 1) {
        bool moved = false;
        if (ScreenRP)
            for (Scroll_View& r : Werte_Regler)
                if (r.work && Scroll_View_Check(&r, ScreenRP, -1, -1)) moved = true;
        if (moved) einstellungen_frisch = false;
        return false;
    }
    uint8_t* list = Optionen_Seite == 0 ? Spielfunktionen : Optionen_Seite == 2 ? Optionen_Modus : Optionen_Fernsehbericht;
    const int32_t row = Option_Klick(Background2RP, list);
    if (row < 0) return false;
    // The functions go through Funktion_Umschalten because three of their rows exclude one
    // another; the other lists are simple switches.
    if (Optionen_Seite == 0) Funktion_Umschalten(row);
    else list[row] ^= 1;
    return true;
}

// Looks at the main tabs first, then the sound page, then the sub-tabs and last the rows. Each hit
// ends the pass, so one click cannot act on two levels.
void einstellungen_schritt() {
    const int32_t b = Pulldown_Select(Background2RP, Einstellung_Knoepfe, 5, 0, 0);
    if (b >= 0) einstellungen_frisch = false;
    if (b >= 0 && b <= 2) {
        if (b != Einstellung_Seite) {
            exklusiv(Einstellung_Knoepfe, {0, 1, 2}, b);
            Einstellung_Seite = b;
            Seite_Einstellungen_Oeffnen(Background2RP, Einstellung_Knoepfe);
            // Opening the page raises the flag, so it has to be lowered again afterwards; the same
            // holds for a change of sub-page below.
            einstellungen_frisch = false;
        }
        return;
    }
    if (b == 3 || b == 4) {
        // Loading and saving are actions, not pages, so their buttons are released. Reopening the
        // page reads the settings again and leaves einstellungen_frisch raised.
        Einstellung_Knoepfe[b].selected = 0;
        if (b == 3) Einstellungen_Laden();
        else Einstellungen_Speichern();
        Seite_Einstellungen_Oeffnen(Background2RP, Einstellung_Knoepfe);
        return;
    }
    if (Einstellung_Seite == 2) {
        sound_schritt();
        return;
    }
    Button* tabs = Einstellung_Seite == 0 ? Anzeige_Knoepfe : Optionen_Knoepfe;
    const int32_t n = Einstellung_Seite == 0 ? 5 : 4;
    // A reference, so the assignment below changes the sub-page of whichever tab row is on show,
    // and each row remembers its own.
    int32_t& sub = Einstellung_Seite == 0 ? Anzeige_Seite : Optionen_Seite;
    const int32_t s = Pulldown_Select(Background2RP, tabs, n, 0, 0);
    if (s >= 0) {
        if (s != sub) {
            for (int32_t i = 0; i < n; ++i) tabs[i].selected = uint8_t(i == s);
            sub = s;
            Seite_Einstellungen_Oeffnen(Background2RP, Einstellung_Knoepfe);
            einstellungen_frisch = false;
        }
        return;
    }
    if (zeile_schritt()) {
        einstellungen_frisch = false;
        einstellungen_tafel();
    }
}

void tabelle_schritt() {
    const int32_t corner = Check_Corner_Panel(Background2RP);
    if (corner == 1 || corner == 2) {
        Tabelle_Spieltage_Zuruecksetzen();
        Tabelle_Seite_Zeigen();
        return;
    }
    const int32_t b = Pulldown_Select(Background2RP, Tabelle_Knoepfe, 9, 0, 0);
    if (b >= 0) {
        if (Tabelle_Knopf(b)) {
            Draw_Pulldown(ScreenRP, Tabelle_Knoepfe, 9);
            Tabelle_Seite_Zeigen();
        }
        return;
    }
    const int32_t row = Check_List_Rows(Background2RP);
    if (row >= 0) {
        const int32_t club = Get_Table_Row_Id(row);
        // Waits for the button to come up, so the same press is not taken as a click in the club's
        // window.
        Wait_Release();
        if (club >= 0 && club < Anzahl_Vereine) {
            Team_Info(1, uint16_t(club));
            // The club's window has drawn over the page, so the whole frame is built again and not
            // just the table.
            Seite_Tabelle_Oeffnen(Background2RP, Tabelle_Knoepfe);
        }
    }
}

// Each input only notes that something changed; the page is then reopened once at the end, which
// gathers the list anew from the button flags.
void liga_schritt() {
    RastPort* screen = Background2RP;
    bool neu = false;
    const int32_t corner = Check_Corner_Panel(screen);
    if (corner == 1 || corner == 2) neu = true;
    const int32_t arrow = Check_Side_Arrows(screen);
    if (arrow == 1 || arrow == 2) {
        Spielplan_Blaettern(arrow == 1 ? -1 : 1);
        neu = true;
    }
    const int32_t b = Pulldown_Select(screen, Spielplan_Knoepfe, 7, 0, 0);
    if (b >= 0) {
        if (b == 0 || b == 1 || b == 3 || b == 4) {
            // A new view starts from the beginning, since the old entry counted matchdays or lines
            // of another list.
            exklusiv(Spielplan_Knoepfe, {0, 1, 3, 4}, b);
            Spielplan_Eintrag = 0;
        } else if (b == 2) {
            Spielplan_Knoepfe[2].selected ^= 1;
        } else {
            exklusiv(Spielplan_Knoepfe, {5, 6}, b);
        }
        neu = true;
    }
    // Rows are tested only if no button, corner or arrow was hit, so a click that has changed the
    // view does not also open a line.
    if (!neu) {
        const int32_t row = Check_Double_Rows(screen);
        if (row >= 0) {
            Wait_Release();
            Spielplan_Klick(row);
            neu = true;
        }
    }
    if (neu) Seite_Liga_Oeffnen(Background2RP, Spielplan_Knoepfe);
}

void taktik_schritt() {
    // A negative area means no click. Otherwise the change is stored at once and the panel redrawn
    // on the screen, so leaving the page needs no extra saving.
    int32_t slider = 0;
    const int32_t area = Taktik_Eingabe(&slider);
    if (area < 0) return;
    Wait_Release();
    // The match-day bonus is at least 500 DM.
    Taktik_Klick(area, slider, 500);
    Taktik_Speichern();
    Get_Tabelle_Taktik(ScreenRP, BackgroundRP);
}

void seite_schritt(int32_t page) {
    switch (page) {
    case 3: einstellungen_schritt(); break;
    case 4: liga_schritt(); break;
    case 5: tabelle_schritt(); break;
    case 6:
        // A true result asks for a rebuild, so the page is opened again with its current button
        // flags.
        if (Aufstellung_Schritt(Aufstellung_Knoepfe, Background2RP)) Seite_Aufstellung_Oeffnen(Background2RP, Aufstellung_Knoepfe);
        break;
    case 7: taktik_schritt(); break;
    default: break;
    }
}

}  // namespace

void Knoepfe_Loeschen(Button* list, int32_t n) {
    for (int32_t i = 0; i < n; ++i) list[i].selected = 0;
}

void Spieltag_Menue_Knoepfe_Zeichnen(RastPort* picture, int32_t page) {
    if (!picture) return;
    // Clears all nine flags first, so a button left selected by a click does not stay highlighted
    // beside the page's own.
    Knoepfe_Loeschen(Spieltag_Knoepfe, 9);
    if (page >= 0 && page < 9) Spieltag_Knoepfe[page].selected = 1;
    // Entry 0 is an empty filler that lets button numbers match page numbers, so drawing starts at
    // entry 1.
    Draw_Buttons(picture, Spieltag_Knoepfe + 1, 8);
}

void Kopfzeile_Zeichnen(RastPort* picture) {
    if (!picture || Aktueller_Manager >= 4) return;
    Set_Font(picture, Helv11, 17, 1);
    const char* name = Team_Name_Text(Manager_Verein(Aktueller_Manager));
    Print_Centered_At(picture, name ? name : "", 320, 13, 0xFFFF);
    Set_Font(picture, Helv09, 16, 1);
    Print_Text(picture, Version_Text, 540, 455, 0x1E0F);
}

void Manager_Wappen_Zeichnen() {
    for (int32_t m = 0; m < Anzahl_Manager && m < 4; ++m) {
        const int32_t x = Wappen_Position[m][0], y = Wappen_Position[m][1];
        if (Background2RP) Draw_Wappen(Manager_Verein(m), Background2RP, x, y);
        if (ScreenRP) Draw_Wappen(Manager_Verein(m), ScreenRP, x, y);
    }
}

void Manager_Wappen_Markieren(int32_t current) {
    // Draws all crests fresh before dimming, so a crest dimmed earlier is bright again once its
    // manager becomes the current one.
    Manager_Wappen_Zeichnen();
    for (int32_t m = 0; m < Anzahl_Manager && m < 4; ++m) {
        if (m == current) continue;
        const int32_t x = Wappen_Position[m][0], y = Wappen_Position[m][1];
        if (Background2RP) Darken_Area(Background2RP, x, y, 56, 56, 40);
        if (ScreenRP) Darken_Area(ScreenRP, x, y, 56, 56, 40);
    }
}

// Reacts to the left button alone and gives the manager whose crest was hit, or -1. Whether he
// plays today is left to the caller to check.
int32_t Manager_Wappen_Waehlen() {
    if (Get_Buttons() != 1) return -1;
    for (int32_t m = 0; m < Anzahl_Manager && m < 4; ++m)
        if (Mouse_In_Rect(Wappen_Position[m][0], Wappen_Position[m][1], 56, 56)) {
            Wait_Release();
            return m;
        }
    return -1;
}

void Manager_Wappen_Stoppen() {
    // The animation must end before its strip is freed, because it plays frames out of that
    // picture. The still crest is then drawn where the moving one stood. A second call finds
    // nothing left to free.
    Anim_Clear(0);
    if (wappen_bild) wappen_bild = Free_RP(wappen_bild);
    if (wappen_manager >= 0 && wappen_manager < 4 && ScreenRP)
        Draw_Wappen(Manager_Verein(wappen_manager), ScreenRP, Wappen_Position[wappen_manager][0],
                    Wappen_Position[wappen_manager][1]);
    wappen_manager = -1;
}

// Also makes m the current manager, and does so even if the strip cannot be loaded; then there is
// simply no animation.
void Manager_Wappen_Animieren(int32_t, int32_t m) {
    Manager_Wappen_Stoppen();
    if (m < 0 || m >= 4) return;
    Aktueller_Manager = uint8_t(m);
    int32_t strip = 0;
    wappen_bild = LoadWapp(Manager_Verein(m), Screen_Depth, &strip);
    if (!wappen_bild) return;
    wappen_manager = m;
    const int32_t x = Wappen_Position[m][0], y = Wappen_Position[m][1];
    // The strip's frames are played opaque: lay them over the clean background first, or the
    // crest turns in a black box.
    if (BackgroundRP) Compose_Frames(BackgroundRP, wappen_bild, x, y, strip ? 60 : 56, strip ? 48 : 56, strip ? 16 : 64);
    // The value set by LoadWapp chooses between two strip layouts: 16 frames of 60 x 48, or 64
    // frames of 56 x 56. The sizes must agree with those given to Compose_Frames.
    if (strip) Anim_Set(wappen_bild, x, y, 60, 48, 16, 1, 60, 0);
    else Anim_Set(wappen_bild, x, y, 56, 56, 64, -1, 56, 0);
    Anim_Start(0);
}

void Kabine_Freigeben() {
    Manager_Wappen_Stoppen();
    Kabine_Bilder_Freigeben();
}

void Seite_Einstellungen_Oeffnen(RastPort* picture, Button* list) {
    seite_rahmen(picture, 3, 904, list, 5);
    // seite_rahmen has already copied the picture to the screen, so the sub-tabs go onto both. The
    // sound page has none.
    for (RastPort* rp : {picture, ScreenRP}) {
        if (!rp) continue;
        if (Einstellung_Seite == 0) Draw_Pulldown(rp, Anzeige_Knoepfe, 5);
        if (Einstellung_Seite == 1) Draw_Pulldown(rp, Optionen_Knoepfe, 4);
    }
    // The settings are read before the panel is built, as the panel shows their values.
    Einstellungen_Lesen();
    einstellungen_tafel();
    einstellungen_frisch = true;
}
void Seite_Liga_Oeffnen(RastPort* picture, Button* list) {
    seite_rahmen(picture, 4, 909, list, 7);
    Eckfeld_Bilder_Laden();
    Seitenmarken_Bilder_Laden();
    Seitenpfeile_Einschalten();
    Show_Busy_Pointer();
    // The list is gathered from the buttons before it is shown. The arrows go on the screen last,
    // so that the list does not cover them.
    paarungen_anwenden();
    if (BackgroundRP && ScreenRP) Paarungen_Zeigen(Background2RP, BackgroundRP);
    Set_Pointer(StdPointer);
    if (ScreenRP) Draw_Side_Arrows(ScreenRP);
}

void Seite_Tabelle_Oeffnen(RastPort* picture, Button* list) {
    seite_rahmen(picture, 5, 909, list, 9);
    Eckfeld_Bilder_Laden();
    Seitenmarken_Bilder_Laden();
    Tabelle_Seite_Zeigen();
}

void Tabelle_Seite_Zeigen() {
    Trace_Name("Get_Tabelle_Liga");
    const Button* k = Tabelle_Knoepfe;
    // The order is that of the table's switches, not of the buttons: points, goals, goals against,
    // then overall, home and away. The last one stays off.
    const uint8_t switches[7] = {k[1].selected, k[4].selected, k[7].selected, k[0].selected,
                                 k[3].selected, k[6].selected, 0};
    Show_Busy_Pointer();
    Tabelle_Optionen_Anwenden(switches, eigene_liga(), 0);
    // The forecast is worked out after the options have been applied and before the table is
    // drawn.
    if (k[2].selected) Tabelle_Prognose_Berechnen();
    if (BackgroundRP && ScreenRP) Ligatabelle_Zeigen(Background2RP, BackgroundRP);
    Set_Pointer(StdPointer);
}

const char* Tabelle_Spieltage_Beschriften() {
    // Tabelle_Von counts from 0, so 0 and 10 give "Nur 01-10". The remainder by 100 holds each
    // number to two digits, which fits the 16-byte buffer.
    std::snprintf(nur_caption, sizeof nur_caption, "Nur %02d-%02d", (Tabelle_Von + 1) % 100, Tabelle_Bis % 100);
    Tabelle_Knoepfe[8].label = nur_caption;
    return nur_caption;
}
void Seite_Aufstellung_Oeffnen(RastPort* picture, Button* list) {
    seite_rahmen(picture, 6, 910, list, 6);
    Aufstellung_Init(ScreenRP, picture);
}
void Seite_Taktik_Oeffnen(RastPort* picture, Button* list) {
    seite_rahmen(picture, 7, 910, list, 0);
    Get_Tabelle_Taktik(ScreenRP, BackgroundRP);
}
void Seite_Schliessen() {
    Eckfeld_Bilder_Freigeben();
    Seitenmarken_Bilder_Freigeben();
    // The line-up page alone needs this call, and Spieltag_Seite has to name that page still. The
    // releases around it run for every page.
    if (Spieltag_Seite == 6) DeInit();
    Taktik_Bilder_Freigeben();
    Paarungen_Liste_Freigeben();
    Einstellungen_Freigeben();
}

// A click on a running test stops it, on an idle one starts it. If the sound cannot be found, the
// button stays selected without a voice and the next click just releases it.
void Sound_Test_Umschalten(int32_t i) {
    if (i < 0 || i > 3) return;
    static const char* const kName[4] = {"poebel.wav", "ball.wav", "torph2.wav", "k63z01z1.wav"};
    Button& b = Sound_Test_Knoepfe[i];
    if (b.selected) {
        if (i == 0) {
            Stop_Digi_Stream_Sound();
        } else {
            // The voice is stopped before its sample is freed, since it would otherwise play from
            // memory that is gone.
            if (Test_Stimmen[i] >= 0) Stop_Digi_Sound(Test_Stimmen[i]);
            if (Test_Samples[i] >= 0) Free_Digi_Sample(Test_Samples[i]);
            Test_Samples[i] = -1;
        }
        Test_Stimmen[i] = -1;
        b.selected = 0;
        return;
    }
    b.selected = 1;
    const char* path = Make_Path(kName[i], i == 3 ? 17 : 18);
    const int32_t volume = Sound_Lautstaerken[i];
    if (i == 0) {
        Test_Stimmen[0] = path ? Digi_Stream(path, 0, 0, volume, nullptr, 0) : -1;
        return;
    }
    Test_Samples[i] = path ? Load_Digi_Sample(path) : -1;
    Test_Stimmen[i] = Test_Samples[i] >= 0 ? Play_Digi_Sample(Test_Samples[i], 1, 0, 0, volume) : -1;
}

void CD_Anhoeren(int32_t button) {
    if (button < 0 || button > 6) return;
    Set_Pointer(UhrPointer);
    CD_Play_Track(button + 1);
    // Without this wait the click that started the track would end it in the loop below. The loop
    // holds the menu until a mouse button or the fast-forward count ends it.
    Wait_Release();
    while (!Get_Buttons() && !Fast_Forward_Count) Poll_Input();
    Wait_Release();
    CD_Stop();
    Set_Pointer(StdPointer);
}

void Funktion_Umschalten(int32_t row) {
    if (row < 0 || row >= 30) return;
    // Rows 6 to 8 exclude one another, and here 0 marks the chosen one: a click on row 7 leaves 1,
    // 0, 1. A second click on the same row changes nothing.
    if (row >= 6 && row <= 8) {
        for (int32_t r = 6; r <= 8; ++r) Spielfunktionen[r] = uint8_t(r == row ? 0 : 1);
        return;
    }
    Spielfunktionen[row] ^= 1;
}

// Changes the flags only and returns true when the caller should redraw; a number outside 0-8
// gives false.
bool Tabelle_Knopf(int32_t b) {
    Button* k = Tabelle_Knoepfe;
    // Any other button ends the forecast.
    if (b >= 0 && b < 9 && b != 2) k[2].selected = 0;
    switch (b) {
    case 0: case 3: case 6: exklusiv(k, {0, 3, 6}, b); break;
    case 1: case 4: case 7:
        // Never all three criteria off.
        k[b].selected ^= 1;
        if (!k[1].selected && !k[4].selected && !k[7].selected) k[1].selected = k[4].selected = k[7].selected = 1;
        break;
    case 2:
        k[2].selected ^= 1;  // on: the forecast at once; off: the normal table
        break;
    case 5:
        exklusiv(k, {5, 8}, 5);
        Tabelle_Spieltage_Zuruecksetzen();
        break;
    case 8:
        exklusiv(k, {5, 8}, 8);
        // The caption changes only if the selection reports success; otherwise the button keeps
        // its old range.
        if (Tabelle_Spieltage_Waehlen()) Tabelle_Spieltage_Beschriften();
        break;
    default: return false;
    }
    return true;
}

// View 0 goes round the matchdays 1 to last: with 34 of them, one step on from 34 gives 1 and one
// step back from 1 gives 34. Other views move by ten lines; going below 0 jumps to 50, and
// reaching entries jumps to 0.
void Spielplan_Pfeil(int32_t direction, int32_t view, int32_t last, int32_t entries) {
    if (view == 0) {
        Spielplan_Eintrag += direction;
        if (Spielplan_Eintrag < 1) Spielplan_Eintrag = last;
        if (Spielplan_Eintrag > last) Spielplan_Eintrag = 1;
        return;
    }
    Spielplan_Eintrag += 10 * direction;
    if (Spielplan_Eintrag < 0) Spielplan_Eintrag = 50;
    if (Spielplan_Eintrag >= entries) Spielplan_Eintrag = 0;
}

void Spielplan_Blaettern(int32_t direction) {
    if (Spielplan_Knoepfe[0].selected) {
        // The list counts matchdays from 0 and the stepping from 1, hence the +1 here and the -1
        // below. A league without matchdays counts as having one, so the range is never empty.
        Spielplan_Eintrag = Paarungen.spieltag + 1;
        Spielplan_Pfeil(direction, 0, std::max<int32_t>(Liga_Spieltage[liga_nummer()], 1), 0);
        Paarungen.spieltag = uint8_t(Spielplan_Eintrag - 1);
        Paarungen_Sammeln();
        return;
    }
    Spielplan_Eintrag = Paarungen.erste_zeile;
    // INT32_MAX switches off the upper limit in Spielplan_Pfeil, as the length of the list is
    // known only after gathering.
    Spielplan_Pfeil(direction, 1, 0, INT32_MAX);
    Paarungen.erste_zeile = Spielplan_Eintrag;
    Paarungen_Sammeln();
    // Gathering moves a start past the list's end back; stepping on, past the end is the start.
    if (direction > 0 && Paarungen.erste_zeile != Spielplan_Eintrag) {
        Paarungen.erste_zeile = 0;
        Paarungen_Sammeln();
    }
    Spielplan_Eintrag = Paarungen.erste_zeile;
}

void Spielplan_Klick(int32_t line) {
    // In the normal view the club's team window opens; the caller draws the page again.
    if (Paarungen_Klick(line)) Paarungen_Sammeln();
}

// Modes 0 and 1 are the talk in the dressing room on page 1; a higher mode is a page number plus
// 30, so 35 opens the table. The talk returns 0, the other modes return the manager who was
// current on entry.
int32_t Spieltag_Menue(int32_t mode, const char* text) {
    (void)text;
    Knoepfe_Loeschen(Spieltag_Knoepfe, 9);
    const uint8_t entry = Aktueller_Manager;
    // Without a screen (a scripted game) nobody can choose anything: the match goes on.
    if (!ScreenRP || !Background2RP) return mode < 2 ? 0 : entry;
    talk_mode = mode < 2;
    int32_t page = talk_mode ? 1 : mode - 30;
    // The first label is split in two because a hex escape takes in all following hex digits, and
    // the c would otherwise become part of the character code.
    Spieltag_Knoepfe[8].label = mode == 0 ? "N\x84" "chster@Spieler" : mode == 1 ? "Zweite@Halbzeit" : "Weiter";
    Spieltag_Seite = page;
    if (Background2RP) {
        Spieltag_Menue_Knoepfe_Zeichnen(Background2RP, page);
        if (ScreenRP) Blit(Background2RP, 0, 0, 640, 480, ScreenRP, 0, 0);
    }
    einstellungen_frisch = false;
    seite_oeffnen(page);
    HOST_LOG("match", Debug, "match-day menu opened in mode %d", int(mode));
    if (!talk_mode) Manager_Wappen_Markieren(Aktueller_Manager);
    for (;;) {
        if (Fast_Forward_Count) break;
        Poll_Input();
        int32_t chosen = -1;
        if (!talk_mode) {
            const int32_t w = Manager_Wappen_Waehlen();
            if (w >= 0 && w != Aktueller_Manager) {
                if (spielt_heute(w)) {
                    Aktueller_Manager = uint8_t(w);
                    // Choosing the page already open sends it through the normal change below, so
                    // it is closed and rebuilt with the new manager's data.
                    chosen = page;
                } else {
                    Meldung("Ihr Team spielt heute leider nicht.");
                }
            }
        }
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        if (chosen < 0) {
            const int32_t b = Button_Select(Background2RP, Spieltag_Knoepfe, 9);
            if (b == 8) break;
            // Button 2 does nothing here, and button 8 has already left the loop.
            if (b >= 1 && b <= 7 && b != 2) chosen = b;
        }
        if (chosen >= 0) {
            // Closes while Spieltag_Seite still names the old page; the other way round, the
            // line-up page would never be shut down properly.
            Seite_Schliessen();
            page = chosen;
            Spieltag_Seite = page;
            if (page == 1) {
                if (talk_mode) {
                    Kabine_Zeigen(text);
                    Motivation_Kurve(Kabine_Schritte, 1);
                    Kabine_Optionen_Zeichnen();
                }
            } else {
                seite_oeffnen(page);
            }
            Manager_Wappen_Markieren(Aktueller_Manager);
        }
        seite_schritt(page);
    }
    // Has to come before Seite_Schliessen, which releases the settings.
    if (einstellungen_frisch) Einstellungen_Uebernehmen();
    // A selected test button is still sounding, so switching it stops the sound and frees its
    // sample before the menu goes.
    for (int32_t i = 0; i < 4; ++i)
        if (Sound_Test_Knoepfe[i].selected) Sound_Test_Umschalten(i);
    Seite_Schliessen();
    Kabine_Freigeben();
    Spieltag_Seite = -1;
    if (talk_mode) return 0;
    // Crest clicks may have moved to another manager, so the one from entry is put back for the
    // caller.
    Aktueller_Manager = entry;
    return entry;
}

bool Spiel_Knopfleiste(const char* text) {
    const int32_t b = Button_Select(Background2RP, kLeiste, 4);
    if (b < 0 || b > 3) return false;
    kLeiste[b].selected = 0;
    if (BackgroundRP) {
        // Both backgrounds are filled anew, so the menu does not start on the remains of the live
        // match. True tells the caller that the menu has run and drawn over the screen.
        Load_Gfx_Into(BackgroundRP, 887);
        if (Background2RP) Blit(BackgroundRP, 0, 0, 640, 480, Background2RP, 0, 0);
    }
    Spieltag_Menue(30 + kLeisten_Seite[b], text);
    return true;
}
