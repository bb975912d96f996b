// The installation's configuration (installed level: everything under the installation
// folder) and the sound effects; the CD's music tracks are media_cd_music's.
#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"

DATAKIT_GENERATOR(qv57, config_and_sounds) {
    // "2": installation level 1, the data folders under the installation folder.
    bool ok = datakit::writeFile(dir / "qv57.cfg", std::string_view("2\r\n"));
    datakit::PcmSpec spec{22050, 8, 1};
    const struct {
        const char* name;
        double hz;
        uint32_t frames;
    } effects[] = {{"fx08.wav", 880, 2205}, {"fx10.wav", 660, 3300}, {"fx14.wav", 440, 4410}, {"fx15.wav", 520, 2205},
                   {"fx18.wav", 330, 6615}, {"fx19.wav", 990, 1100}, {"fx20.wav", 220, 8820}};
    for (const auto& e : effects)
        ok = ok && datakit::writeFile(dir / "sounds" / e.name, datakit::wavBytes(spec, datakit::toneBytes(spec, e.hz, e.frames)));
    // The settings' sound tests: the crowd (a murmur of low tones, long enough to stream), the
    // ball, the crowd's reaction and a commentator's line. The crowd outlasts one stream buffer
    // (320,000 bytes), so that the stream is refilled from the file before it comes round.
    std::vector<uint8_t> crowd;
    for (int k = 0; k < 32; ++k) {
        const auto tone = datakit::toneBytes(spec, 110.0 + 17 * (k % 5), 11025, 0.2);
        crowd.insert(crowd.end(), tone.begin(), tone.end());
    }
    ok = ok && datakit::writeFile(dir / "sounds" / "poebel.wav", datakit::wavBytes(spec, crowd));
    ok = ok && datakit::writeFile(dir / "sounds" / "ball.wav", datakit::wavBytes(spec, datakit::toneBytes(spec, 180, 1800)));
    ok = ok && datakit::writeFile(dir / "sounds" / "torph2.wav", datakit::wavBytes(spec, datakit::toneBytes(spec, 300, 13230, 0.4)));
    return ok;
}
