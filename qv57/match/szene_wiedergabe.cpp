// The playback of a goal scene in the 3-D world: what it frees when a scene is left.
#include "match/szene3d.h"
#include "match/szene_animation.h"
#include "match/szene_kommentar.h"
#include "match/szene_spur.h"

void AniUnload() {
    Track_Release();
    AniLoad_Free();
    for (int32_t cue = 0; cue < Comment_Cue_Count; ++cue) Release_Cue(cue);
    if (Scene.mode_saved) Scene.camera_mode = Scene.saved_mode;
}
