// The speech lines of the people in the city: one WAV per line name and voice, a short phrase
// of three tones. Synthesised here rather than by an outside speech tool, so
// that the data set is the same bytes on every machine whatever it has installed.
#include <string>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "orders/person_actions.h"
#include "orders/refusals.h"
#include "shell/sound_manager.h"

namespace datakit::quellatro {
namespace {

std::vector<uint8_t> TonePhrase(size_t seed, bool female) {
    PcmSpec spec{22050, 16, 1};
    std::vector<uint8_t> out;
    double base = female ? 330.0 : 180.0;
    for (int syllable = 0; syllable < 3; ++syllable) {
        auto part = toneBytes(spec, base + 40.0 * ((seed + syllable * 7) % 5), 2600, 0.3);
        out.insert(out.end(), part.begin(), part.end());
        out.insert(out.end(), 2 * 600, 0);
    }
    return wavBytes(spec, out);
}

}  // namespace

DATAKIT_GENERATOR(quellatro, speech_lines) {
    bool ok = true;
    for (int id = 0; id <= 75; ++id) {
        const char* name = CSoundManager::SpeechName(id);
        if (!name) continue;
        for (bool female : {false, true}) {
            auto file = dir / "Samples" / (female ? "Female" : "Male") / (std::string(name) + ".wav");
            ok &= writeFile(file, TonePhrase(static_cast<size_t>(id), female));
        }
    }
    return ok;
}

// The order recipients' refusals, spoken in the same voices.
DATAKIT_GENERATOR(quellatro, refusal_samples) {
    bool ok = true;
    for (const int32_t code : kSpokenRefusals) {
        const char* name = RefusalSampleName(code);
        for (bool female : {false, true}) {
            auto file = dir / "Samples" / (female ? "Female" : "Male") / (std::string(name) + ".wav");
            ok &= writeFile(file, TonePhrase(static_cast<size_t>(100 - code), female));
        }
    }
    return ok;
}

// The victims' cries on the management screens: a killing, a beating, a beating that killed.
DATAKIT_GENERATOR(quellatro, victim_samples) {
    bool ok = true;
    for (int i = 0; i < 6; ++i) {
        std::string name = kVictimSamples[i];
        const size_t slash = name.find('\\');
        auto file = dir / name.substr(0, slash) / name.substr(slash + 1);
        ok &= writeFile(file, TonePhrase(static_cast<size_t>(200 + i), i % 2 == 0));
    }
    return ok;
}

}  // namespace datakit::quellatro

namespace datakit::quellatro {

// The options page's test sound: half a second of a plain tone.
DATAKIT_GENERATOR(quellatro, test_sound) {
    PcmSpec spec{22050, 16, 1};
    return writeFile(dir / "Sound" / "Test.wav", wavBytes(spec, toneBytes(spec, 440.0, 11025, 0.4)));
}

}  // namespace datakit::quellatro
