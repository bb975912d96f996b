// The frame of the offers screen: the screen around the window, the menu bar without labels,
// the club name, the two sliders with their actions, the work picture and the table title kept
// aside while the screen is open.
#include <cstdio>
#include <cstring>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "management/angebot.h"
#include "management/team_info.h"
#include "management/transfer_seite.h"
#include "menus/saison_menue.h"
#include "menus/zugschirm.h"
#include "platform/display/blit.h"
#include "platform/display/rastport.h"
#include "platform/kit/buttons.h"
#include "platform/system/program_main.h"
#include "platform/text/font.h"

// Opening the frame keeps a copy of the whole screen, lays the table frame and an unlabelled menu
// bar over it, and makes sure a work picture exists; closing undoes these steps and puts the copy
// back. Between the two, the years action draws its panel off screen and copies it over in one
// piece. Both slider positions live in this array, which is reset at either end.
int32_t Angebot_Regler[2] = {-1, -1};

namespace {

constexpr int32_t kText = 2081, kPanel = 0xC618;
// True when opening had to create Spieler_Arbeitsbild itself; closing then frees it. A picture
// that already existed belongs to someone else and is left alone.
bool eigenes_bild = false;
RastPort* vorher = nullptr;  // the screen before the frame, given back on closing

}  // namespace

void Angebot_Rahmen_Oeffnen() {
    // A copy that is already held is not replaced, so vorher stays the screen from before the
    // first opening.
    if (ScreenRP && !vorher && (vorher = Open_Lock_RP(640, 480, Screen_Depth)))
        Blit(ScreenRP, 0, 0, 640, 480, vorher, 0, 0);
    Tabellen_Rahmen_Kopieren(ScreenRP, Background2RP ? Background2RP : BackgroundRP);
    if (ScreenRP) {
        Button bar[9];
        // The labels are blanked in a local copy, so the shared menu page keeps its own.
        std::memcpy(bar, Menue_Seite[Menue_Spieler], sizeof bar);
        for (Button& b : bar) b.label = "", b.selected = 0;
        Draw_Buttons(ScreenRP, bar, 9);
        Set_Font(ScreenRP, Helv09, 16, 1);
        Print_Text(ScreenRP, Team_Name_Text(Manager_Verein(Aktueller_Manager)), 520, 3, kText);
    }
    // With -1 the first slider report differs from the kept position and gets drawn.
    Angebot_Regler[0] = Angebot_Regler[1] = -1;
    eigenes_bild = !Spieler_Arbeitsbild;
    if (eigenes_bild) Spieler_Arbeitsbild = Open_Lock_RP(440, 340, Screen_Depth);
    Tabellen_Titel_Sichern();
}

void Angebot_Rahmen_Schliessen() {
    Angebot_Regler[0] = Angebot_Regler[1] = -1;
    if (eigenes_bild && Spieler_Arbeitsbild) Spieler_Arbeitsbild = Free_RP(Spieler_Arbeitsbild);
    eigenes_bild = false;
    if (vorher) {
        if (ScreenRP) Blit(vorher, 0, 0, 640, 480, ScreenRP, 0, 0);
        vorher = Free_RP(vorher);
    }
    Tabellen_Titel_Zurueck();
}

void Vertragsjahre_Regler(int32_t p) {
    if (p < 0 || p > 4 || p == Angebot_Regler[0]) return;
    Angebot_Regler[0] = p;
    // The position is kept before the screen test, so it also changes when nothing can be drawn.
    Vertragsjahre_Position = p;
    const int32_t years = p + 1;
    if (!ScreenRP) return;
    RastPort* area = Open_Lock_RP(213, 54, Screen_Depth);
    if (!area) return;
    Bar(area, 0, 0, 213, 54, kPanel);
    Angebot_Vertragszeilen(area, years, 1, 323, 164);
    char text[40];
    std::snprintf(text, sizeof text, "%d %s%s", int(years), Text(957), years == 1 ? "" : "e");
    Set_Font(area, Helv09, 16, 1);
    // Centres the text on screen x 425, which is 102 inside the panel that begins at 323.
    Print_Text(area, text, 425 - 323 - int32_t(Text_Width(Helv09, text)) / 2, 206 - 164, kText);
    Blit(area, 0, 0, 213, 54, ScreenRP, 323, 164);
    Free_RP(area);
}

void Angebot_Regler_Merken(int32_t p) {
    if (p >= 0) Angebot_Regler[1] = p;
}
