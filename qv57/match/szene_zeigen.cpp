// A goal scene of the match in three dimensions: the world set up when needed, the scene built
// from the recording or staged as a set piece, played, and its actors taken away again.
#include <cstring>
#include <string>

#include "league/spieldaten.h"
#include "league/welt.h"
#include "match/hooks.h"
#include "match/minuten.h"
#include "match/szene.h"
#include "match/szene3d.h"
#include "match/szene_animation.h"
#include "match/szene_standard.h"
#include "match/szene_wiedergabe.h"
#include "platform/system/common.h"
#include "platform/system/files.h"
#include "platform/system/program_main.h"

void Szene_3D_Zeigen(uint16_t home, uint16_t away, int32_t, int32_t kind, int32_t flag) {
    if (Scene.no_3d) return;
    // The match's own record of what it asked for.
    Praesentation_Protokoll.push_back("Szene_3D " + std::string(Team_Name_Text(home)) + " - " + Team_Name_Text(away) +
                                      " " + std::to_string(kind));
    if (!Scene.set_up) Init_Scene(Dir_Table[15]);
    if (!Scene.set_up || Scene.no_3d) return;
    Scene_Description d = Preview_Description;
    Set_Scene_Description(&d);
    Show_Stadium_Parts();
    Load_Scene_Textures();
    // A human manager's scene is numbered with his index: the match report reads its snapshot.
    uint8_t manager = 255;
    Scene_Number = -1;
    if ((Ist_Manager_Verein(home, &manager) || Ist_Manager_Verein(away, &manager)) && manager < 4)
        Scene_Number = manager;
    const int32_t side = Szene.Seite == 0 ? 1 : 0;
    const int32_t goal = flag ? 0 : 1;
    const int32_t scorer = Torschuetze, keeper = Torwart;
    bool built = true;
    switch (kind) {
        case 1: Szene_Freistoss(Szene.Distanz, Random_Lcg(8, 12), side, goal, scorer, keeper); break;
        case 2: Szene_Elfmeter(side, goal, scorer, keeper); break;
        case 3: Szene_Ecke(side, Random_Lcg(0, 1), goal, scorer, Vorlagengeber, keeper); break;
        default: built = Szenenpuffer && AniLoad(Szenenpuffer, Szenenpuffer_Pos) == 1; break;
    }
    if (built) ShowScene();
    else AniUnload();
    RemoveActors();
    if (Low_Memory_Mode) End_Scene();
}
