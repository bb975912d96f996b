// The goal scenes' commentary samples: scene samples in the CD's scene-sample folder
// ("C4vv.WAV", variants 0-14), endings in its commentary folder ("ZAvv.WAV": 00-09 the goals,
// 20-30 the misses), the set-piece phrases the commentary composer names and the players'
// spoken names ("C1000.WAV" on). 22,050 Hz 16-bit mono, so that a file's bytes / 44,100 x 40
// gives its length in scene frames; each of its own pitch and length.
#include <cstdio>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/qv57/league_data.h"

DATAKIT_GENERATOR(qv57, scene_commentary_samples) {
    const datakit::PcmSpec spec{22050, 16, 1};
    const auto cd = dir / "CD" / "QV57";
    bool ok = true;
    auto write = [&](const std::filesystem::path& folder, const char* name, int n) {
        // 0.5 s and 0.05 s more per variant.
        const auto tone = datakit::toneBytes(spec, 300.0 + 15 * n, 11025 + 1102 * uint32_t(n % 20));
        ok = ok && datakit::writeFile(folder / name, datakit::wavBytes(spec, tone));
    };
    for (int v = 0; v <= 14; ++v) {
        char name[16];
        std::snprintf(name, sizeof name, "C4%02d.WAV", v);
        write(cd / "cdsound", name, v);
    }
    for (int v = 0; v <= 30; ++v) {
        if (v >= 10 && v < 20) continue;
        char name[16];
        std::snprintf(name, sizeof name, "ZA%02d.WAV", v);
        write(cd / "komment", name, v);
    }
    // The set pieces' phrases as the commentary composer names them: row (22 miss, 23 goal,
    // 24 the set piece), variant and piece; and the name of a player without a speech number.
    for (int row = 22; row <= 24; ++row)
        for (int v = 1; v <= 15; ++v)
            for (int piece = 1; piece <= 3; ++piece) {
                char name[16];
                std::snprintf(name, sizeof name, "K%02dZ%02dZ%d.WAV", row, v, piece);
                write(cd / "komment", name, v);
            }
    write(cd / "cdsound", "C000.WAV", 0);
    // The players' spoken names, short as a name is.
    const auto name_tone = [&](int n) {
        const auto tone = datakit::toneBytes(spec, 500.0 + 3 * (n % 100), 6615);
        return datakit::wavBytes(spec, tone);
    };
    for (int n = datakit::qv57::kSpokenNameFirst; n < datakit::qv57::kSpokenNameFirst + datakit::qv57::kSpokenNames; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "C%d.WAV", n);
        ok = ok && datakit::writeFile(cd / "cdsound" / name, name_tone(n));
    }
    return ok;
}
