// Stand-in for what the 3-D world calls of the playback until it is built: there is no track
// to free.
#include "match/szene3d.h"

__attribute__((weak)) void AniUnload() {}
