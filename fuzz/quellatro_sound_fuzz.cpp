// The strategy game's sound stage (Sound\Sound.dat): header, sample and emitter records read
// and checked, the samples preloaded into the cache, then every sample played, evicted and
// loaded again as the cues would.
// seeds: Sound.dat
// runs: 3000
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/sysinfo.h"
#include "quellatro_setup.h"
#include "shell/direct_sound.h"
#include "shell/sound_manager.h"

namespace {

void writeFixedFiles() {
    const std::filesystem::path& dir = fuzz::scratch().dir();
    std::filesystem::create_directories(dir / "Sound");
    std::filesystem::create_directories(dir / "Data");
    std::vector<uint8_t> table(2 * kLoudnessEntries);
    for (int i = 0; i < kLoudnessEntries; ++i) {
        const auto v = static_cast<uint16_t>(static_cast<int16_t>(-2 * (kLoudnessEntries - 1 - i)));
        table[2 * i] = static_cast<uint8_t>(v);
        table[2 * i + 1] = static_cast<uint8_t>(v >> 8);
    }
    fuzz::scratch().write("Data/log.dat", table.data(), table.size());
    const std::vector<uint8_t> click(4000, 0);
    for (const char* name : {"Sound/Click.raw", "Sound/NotValid.raw", "Sound/IncommingMessage.raw"})
        fuzz::scratch().write(name, click.data(), click.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CDirectSound* sound = [] {
        fuzz::quellatroSetup();
        writeFixedFiles();
        // A machine whose memory puts the stage's thresholds to use.
        host::setMemoryOverride(64u << 20, 32u << 20, 512u << 20);
        auto* s = new CDirectSound;
        s->Enable(nullptr, 1);
        g_pDirectSound = s;
        return s;
    }();
    (void)sound;
    fuzz::scratch().write("Sound/Sound.dat", data, size);
    CSoundManager stage;
    if (stage.Load()) {
        const int32_t n = stage.SampleCount() < 64 ? stage.SampleCount() : 64;
        for (int32_t id = 0; id < n; ++id) {
            if (const int16_t key = stage.PlayVoice(id, id & 1)) stage.ReleaseVoice(id, key);
            stage.UnloadSample(id);
            stage.EnsureLoaded(id);
        }
        stage.PlayClick();
    }
    stage.Free();
    return 0;
}
