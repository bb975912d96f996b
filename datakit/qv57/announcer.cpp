// The draw announcer's recordings: the openings, the competitions' names, the rounds and the
// draw phrases, each a short tone of its own pitch in the commentary folder.
#include <cstdio>
#include <vector>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"

DATAKIT_GENERATOR(qv57, announcer_samples) {
    const datakit::PcmSpec spec{22050, 8, 1};
    const auto folder = dir / "CD" / "QV57" / "komment";
    bool ok = true;
    // 01-33 the draw templates' phrases, 32-38 the openings, 39-48 the names, 49-62 the rounds.
    for (int n = 1; n <= 62; ++n)
        for (int part = 1; part <= 2; ++part) {
            char name[16];
            std::snprintf(name, sizeof name, "g%02dz%d.wav", n, part);  // as the speech scripts name them
            const auto tone = datakit::toneBytes(spec, 200.0 + 9 * n + 40 * part, 4410);
            ok = ok && datakit::writeFile(folder / name, datakit::wavBytes(spec, tone));
        }
    return ok;
}
