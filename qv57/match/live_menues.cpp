// What the live match opens of the menus: the line-up of a human manager in the middle of a
// match, his substitution on a click on his team's board, the league table of the conference
// view, and the interrupted-match menu with its four buttons.
#include <cstdio>
#include <string>

#include "host/log.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/team_info.h"
#include "match/anzeige.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "match/spieltag.h"
#include "match/spieltag_anzeige.h"
#include "match/text_dienste.h"
#include "menus/schnellaufruf.h"
#include "platform/display/blit.h"
#include "platform/display/colours.h"
#include "platform/display/rastport.h"
#include "platform/kit/button_states.h"
#include "platform/kit/buttons.h"
#include "platform/kit/text_buttons.h"
#include "platform/game_calls.h"
#include "platform/system/input.h"
#include "platform/system/program_error.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"
#include "platform/text/layout.h"

uint8_t Praesentation_Pause = 0;

namespace {

// The interrupted-match menu: a panel over the live view with its title and four buttons.
constexpr int32_t kPanelX = 150, kPanelY = 190, kPanelW = 340, kPanelH = 84;
Button pause_knoepfe[4] = {
    {"Weiter", 160, 240, 1, 0, 0},
    {"Aufstellung", 242, 240, 1, 0, 0},
    {"Tabelle", 324, 240, 1, 0, 0},
    {"Info", 406, 240, 1, 0, 0},
};

// The human manager whose line-up and table the menu opens: the current one when his team
// plays today, else the first who plays.
int32_t spielender_manager() {
    if (Aktueller_Manager < 4 && Manager_Spielt_Heute[Aktueller_Manager]) return Aktueller_Manager;
    for (int32_t m = 0; m < 4 && m < Anzahl_Manager; ++m)
        if (Manager_Spielt_Heute[m]) return m;
    return -1;
}

void panel_zeichnen(RastPort* picture, const char* title) {
    if (!picture || !ScreenRP) return;
    Blit(ScreenRP, 0, 0, 640, 480, picture, 0, 0);
    Bar(picture, kPanelX, kPanelY, kPanelW, kPanelH, int32_t(Colour_Table[27]));
    Bar(picture, kPanelX + 2, kPanelY + 2, kPanelW - 4, kPanelH - 4, int32_t(Colour_Table[25]));
    if (Helv13) Set_Font(picture, Helv13, 16, 1);
    char line[160];
    std::snprintf(line, sizeof line, "@TZ0320%s", title ? title : "");
    Print_Layout(picture, line, 0, kPanelY + 14, 0x0821, nullptr);
    if (Helv09) Set_Font(picture, Helv09, 16, 1);
    for (Button& b : pause_knoepfe) b.selected = 0;
    Draw_Pulldown(picture, pause_knoepfe, 4);
    Blit(picture, 0, 0, 640, 480, ScreenRP, 0, 0);
}

// The players of a manager's club on the pitch (0x8000) or on the bench (0x4000), for the log.
std::string aufstellung_liste(int32_t manager, uint16_t bit) {
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(Manager_Verein(manager), &first, &count);
    std::string list;
    for (int32_t p = 0; p < count; ++p)
        if (Kader_Slots[first + p] & bit) list += " " + std::to_string(Kader_Slots[first + p] & 0x0FFF);
    return list;
}

// The live view back on the screen after a page drew over it.
void live_ansicht() {
    Anzeige_Anfordern();
    Anzeige_Zeichnen();
}

}  // namespace

void Aufstellung_Im_Spiel(int32_t manager) {
    // A match day played without a screen shows no page: the manager's team plays on as it is.
    // Nor while the input polls do not wait (Fast_Forward_Count): the page would never close.
    if (!ScreenRP || Fast_Forward_Count || manager < 0 || manager >= 4 || manager >= Anzahl_Manager) return;
    // The page is the manager's while it is open; the match goes on with the current manager it had.
    const uint8_t before = Aktueller_Manager;
    Aktueller_Manager = uint8_t(manager);
    HOST_LOG("match", Debug, "line-up of manager %d opened in the match: on the pitch%s, on the bench%s",
             int(manager), aufstellung_liste(manager, 0x8000).c_str(),
             aufstellung_liste(manager, 0x4000).c_str());
    // The team window opened from the page shows the match's background and swaps no rows.
    const uint8_t bild = Team_Info_Spielbild, tausch = Team_Info_Tausch_Gesperrt;
    Team_Info_Spielbild = 1;
    Team_Info_Tausch_Gesperrt = 1;
    Call_Setup_Aufstellung(1, 1);
    Team_Info_Spielbild = bild;
    Team_Info_Tausch_Gesperrt = tausch;
    HOST_LOG("match", Debug, "line-up of manager %d closed in the match: on the pitch%s", int(manager),
             aufstellung_liste(manager, 0x8000).c_str());
    Aktueller_Manager = before;
    Spielfeld_Neu = 1;
    Anzeige_Anfordern();
}

void Auswechsel_Dialog(uint16_t team, int32_t, int32_t) {
    uint8_t m = Kein_Manager;
    if (!Ist_Manager_Verein(team, &m) || m >= 4) return;
    Aufstellung_Im_Spiel(m);
}

void Liga_Tabelle_Zeigen(int32_t league, uint16_t, int32_t) {
    if (!ScreenRP || Fast_Forward_Count || league < 0 || league >= Anzahl_Ligen) return;
    // The season menu's table shows the league its corner panel has chosen.
    int32_t saved[3] = {Stat_View_State[0], Stat_View_State[1], Stat_View_State[2]};
    Stat_View_State[0] = league >= 5 ? 1 : 0;
    if (league >= 5) Stat_View_State[2] = league - 5;
    else Stat_View_State[1] = league;
    HOST_LOG("match", Debug, "table of league %d shown", int(league));
    // The table stands on the plain background, not on what is left of the scoreboard.
    const bool was_on = Praesentation_Aktiv;
    if (was_on) {
        Praesentation_Schliessen();
        Spieltag_Anzeige_Beenden();
    }
    Call_Ligaspiele(1, 0, 2);
    if (was_on) {
        Spieltag_Anzeige_Neu();
        Anzeigetafel_Zeichnen();
        Trace_Printf("VERZWEIGER-REFRESH");
        Praesentation_Start(1);
    }
    for (int i = 0; i < 3; ++i) Stat_View_State[i] = saved[i];
}

int32_t Pause_Menue(const char* title) {
    if (!ScreenRP) return 0;
    RastPort* vorher = Open_Lock_RP(640, 480, Screen_Depth ? Screen_Depth : 16);
    RastPort* grund = Open_Lock_RP(640, 480, Screen_Depth ? Screen_Depth : 16);
    if (!vorher || !grund) {
        if (vorher) Free_RP(vorher);
        if (grund) Free_RP(grund);
        return 0;
    }
    Blit(ScreenRP, 0, 0, 640, 480, vorher, 0, 0);
    panel_zeichnen(grund, title);
    HOST_LOG("match", Debug, "pause menu opened");
    Wait_Release();
    int32_t changed = 0;
    while (Fast_Forward_Count == 0) {
        Poll_Input();
        if (Get_Buttons() == 2) {
            Wait_Release();
            break;
        }
        const int32_t b = Pulldown_Select(grund, pause_knoepfe, 4, 0, 0);
        if (b < 0) continue;
        Wait_Release();
        if (b == 0) break;
        if (b == 1) {
            const int32_t m = spielender_manager();
            if (m >= 0) Aufstellung_Im_Spiel(m);
        } else if (b == 2) {
            const int32_t m = spielender_manager();
            const uint16_t club = m >= 0 ? Manager_Verein(m) : Kein_Verein;
            if (club < Anzahl_Vereine) Liga_Tabelle_Zeigen(Get_Liga(club), club, 2);
        } else {
            Info_Datei_Zeigen();
        }
        changed = 1;
        live_ansicht();
        Blit(ScreenRP, 0, 0, 640, 480, vorher, 0, 0);
        panel_zeichnen(grund, title);
    }
    // "Weiter" and the right button end the interruption: the match goes on.
    HOST_LOG("match", Debug, "pause menu closed (%d)", int(changed));
    Praesentation_Pause = 0;
    Blit(vorher, 0, 0, 640, 480, ScreenRP, 0, 0);
    Free_RP(grund);
    Free_RP(vorher);
    return changed;
}
