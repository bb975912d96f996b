// The football game's music: CD tracks 2 to 12 (music track n is CD track n + 1 from the base
// track 1; track 12 plays to the end of the disc).
#include "datakit/audio.h"
#include "datakit/generator.h"

DATAKIT_GENERATOR(qv57, media_cd_music) {
    return datakit::writeCdTracks(dir / "CD", {6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6}, {22050, 16, 1});
}
