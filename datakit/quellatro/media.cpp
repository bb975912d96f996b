// The strategy game's music tracks and videos: CD tracks 2 to 7 (random play over 2-5, the
// ambient pair 6 and 7), the publisher's video, the introduction and the credits on the CD, and
// the city videos of the three screen widths in the installation folder.
#include <filesystem>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/smacker.h"

DATAKIT_GENERATOR(quellatro, media_cd_music) {
    return datakit::writeCdTracks(dir / "CD", {8, 8, 8, 8, 10, 10}, {22050, 16, 1});
}

DATAKIT_GENERATOR(quellatro, media_videos) {
    struct Video {
        const char* path;
        uint32_t width, height, frames;
        bool sound;
    } videos[] = {
        {"CD/Video/Vorsk.smk", 640, 480, 20, true},   {"CD/Video/Intro.smk", 320, 240, 30, true},
        {"CD/Video/Credits.smk", 640, 480, 20, true}, {"Video/City640.smk", 640, 480, 12, false},
        {"Video/City800.smk", 800, 600, 12, false},   {"Video/City1024.smk", 1024, 768, 12, false},
    };
    uint32_t seed = 1;
    for (const auto& v : videos) {
        const auto bytes =
            datakit::smackerBytes(datakit::demoSmackerVideo(v.width, v.height, v.frames, seed++, v.sound));
        if (bytes.empty() || !datakit::writeFile(dir / v.path, bytes)) return false;
    }
    return true;
}
