// The speech lines of the people in the city: one WAV per line name and voice, spoken by
// espeak-ng where it is installed and written as short tone phrases otherwise.
#include <cctype>
#include <cstdlib>
#include <string>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "shell/sound_manager.h"

namespace datakit::quellatro {
namespace {

std::string Words(const std::string& name) {
    std::string out;
    for (char c : name) {
        if (std::isdigit(static_cast<unsigned char>(c))) continue;
        if (std::isupper(static_cast<unsigned char>(c)) && !out.empty() && out.back() != ' ' && out.back() != '-')
            out += ' ';
        out += c == '-' ? ' ' : c;
    }
    return out;
}

bool HaveEspeak() { return std::system("command -v espeak-ng > /dev/null 2>&1") == 0; }

bool Speak(const std::filesystem::path& file, const std::string& text, bool female) {
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    // The text comes from the program's own table of line names: letters, digits, '-' and '!'.
    std::string cmd = std::string("espeak-ng -w '") + file.string() + "' -v " + (female ? "en+f3" : "en+m3") +
                      " -s 150 '" + text + "' > /dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
}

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
    const bool espeak = HaveEspeak();
    bool ok = true;
    for (int id = 0; id <= 75; ++id) {
        const char* name = CSoundManager::SpeechName(id);
        if (!name) continue;
        for (bool female : {false, true}) {
            auto file = dir / "Samples" / (female ? "Female" : "Male") / (std::string(name) + ".wav");
            if (espeak && Speak(file, Words(name), female)) continue;
            ok &= writeFile(file, TonePhrase(static_cast<size_t>(id), female));
        }
    }
    return ok;
}

}  // namespace datakit::quellatro
