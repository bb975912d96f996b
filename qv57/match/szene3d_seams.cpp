// Stand-ins for what the 3-D world calls of the scene builders and the playback until they are
// built: the preview's corner kick leaves an empty track, and there is no track to free.
#include "match/szene3d.h"

__attribute__((weak)) void Szene_Ecke(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
__attribute__((weak)) void AniUnload() {}
