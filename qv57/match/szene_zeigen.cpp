// A goal scene of the match in three dimensions: the world set up when needed, the scene built
// from the recording or staged as a set piece, played, and its actors taken away again.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "host/log.h"
#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/anzeige.h"
#include "match/hooks.h"
#include "match/live.h"
#include "match/match_dienste.h"
#include "match/minuten.h"
#include "match/szene.h"
#include "match/szene3d.h"
#include "match/szene_animation.h"
#include "match/szene_spur.h"
#include "match/szene_standard.h"
#include "match/szene_wiedergabe.h"
#include "match/torszenen.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"

Scene_Player_Entry Scene_Player_Table[22] = {};
uint16_t Involved_Player_Codes[3] = {Niemand, Niemand, Niemand};

namespace {

// The builders find the scene's players by their numbers: the scene's slots and the scorer,
// provider and keeper of the chance.
void spieler_tabelle_fuellen() {
    for (int i = 0; i < 22; ++i) {
        const uint16_t pl = Szenen_Slot[i].spieler;
        const bool da = pl < Anzahl_Spieler;
        Scene_Player_Table[i] = Scene_Player_Entry{da ? int32_t(pl) : -1, da ? Spieler_Name_Text(pl) : nullptr};
    }
    Involved_Player_Codes[0] = Torschuetze;
    Involved_Player_Codes[1] = Vorlagengeber;
    Involved_Player_Codes[2] = Torwart;
}

uint16_t elfer_spieler(uint16_t club, int32_t k) {
    if (club >= Anzahl_Teams) return Niemand;
    uint16_t first = 0;
    uint8_t count = 0;
    Get_Kader_Bereich(club, &first, &count);
    if (k >= count || !(Kader_Slots[first + k] & 0x8000)) return Niemand;
    return Kader_Slots[first + k] & 0x0FFF;
}

}  // namespace

void Szene_Spieler_Vorbereiten(uint16_t home, uint16_t away, int32_t side, uint16_t scorer, uint16_t provider) {
    Szenen_Vereine[0] = home, Szenen_Vereine[1] = away;
    for (int i = 0; i < 22; ++i) Szenen_Slot[i].spieler = elfer_spieler(i < 11 ? home : away, i % 11);
    Szenen_Slot[Ball_Slot].spieler = Niemand;
    Szene.Seite = side ? 1 : 0;
    Torschuetze = scorer, Vorlagengeber = provider;
    Torwart = Szenen_Slot[side ? 0 : 11].spieler;
}

void Szene_Eintragen(uint16_t home, uint16_t away, int32_t home_goals, int32_t away_goals) {
    if (!Szenenpuffer) return;
    Szenen_Kopf_Schreiben(Szenenpuffer, home, away, Torschuetze, Vorlagengeber, home_goals, away_goals, Standard, 0,
                          Szene.Seite, Szene.Distanz, Torwart);
    Szenenpuffer_Pos = std::max(Szenenpuffer_Pos, Szenen_Kopf);
}

void Szene_3D_Zeigen(uint16_t home, uint16_t away, int32_t, int32_t kind, int32_t flag) {
    if (Scene.no_3d) return;
    HOST_LOG("match", Debug, "3-D scene of %s - %s asked for, kind %d", Team_Name_Text(home),
             Team_Name_Text(away), int(kind));
    // A human manager's scene is numbered with his index: the match report reads its snapshot.
    uint8_t manager = 255;
    Scene_Number = -1;
    if ((Ist_Manager_Verein(home, &manager) || Ist_Manager_Verein(away, &manager)) && manager < 4)
        Scene_Number = manager;
    // Every scene takes its own snapshot: the one of an earlier scene would stand in the report
    // of every later match.
    if (Scene_Number >= 0) {
        char snap[32];
        std::snprintf(snap, sizeof snap, "snap%d.all", int(Scene_Number));
        if (const char* path = Make_Path(snap, 7)) Delete_File(path);
    }
    if (!Scene.set_up) Init_Scene(Dir_Table[15]);
    if (!Scene.set_up || Scene.no_3d) return;
    // The ground the chance was played in: a kept scene carries its colour block, a live one
    // has it from the stadium set-up; the preview's stadium only when neither has one.
    Scene_Description d = Preview_Description;
    const bool kept = Szenenpuffer && Szenenpuffer_Pos >= Szenen_Kopf &&
                      Szene_Beschreibung_Aus_Block(Szenenpuffer + Szenen_Farbblock, &d);
    if (!kept && !Szene_Beschreibung_Aus_Block(Stadion_Farbblock, &d)) d = Preview_Description;
    Set_Scene_Description(&d);
    if (std::strcmp(d.Ergebnis, "AOK") != 0) {
        d = Preview_Description;
        Set_Scene_Description(&d);
    }
    Show_Stadium_Parts();
    Load_Scene_Textures();
    spieler_tabelle_fuellen();
    const int32_t side = Szene.Seite == 0 ? 1 : 0;
    const int32_t goal = flag ? 0 : 1;
    const int32_t scorer = Torschuetze, keeper = Torwart;
    HOST_LOG("match", Debug, "3-D scene of kind %d: %s of %s", int(kind), goal ? "goal" : "chance",
             scorer >= 0 && scorer < Anzahl_Spieler ? Spieler_Name_Text(scorer) : "nobody");
    bool built = true;
    switch (kind) {
        case 1: Szene_Freistoss(Szene.Distanz, Random_Lcg(8, 12), side, goal, scorer, keeper); break;
        case 2: Szene_Elfmeter(side, goal, scorer, keeper); break;
        case 3: Szene_Ecke(side, Random_Lcg(0, 1), goal, scorer, Vorlagengeber, keeper); break;
        default: built = Szenenpuffer && AniLoad(Szenenpuffer, Szenenpuffer_Pos) == 1; break;
    }
    // In the live match the scene plays on the score page of the current board, with the
    // panel's buttons round the window; the report and the windows' replays keep their screens.
    if (built && Praesentation_Aktiv && !Praesentation_Laeuft && !Torszenen_Fenster)
        Zwischenstand_Zeigen(Anzeige_Tafel.auswahl);
    if (built) ShowScene();
    else AniUnload();
    RemoveActors();
    if (Low_Memory_Mode) End_Scene();
}
