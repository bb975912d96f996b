#include "datakit/quellatro/sound.h"

#include <cmath>

#include "datakit/audio.h"
#include "datakit/bytes.h"
#include "datakit/generator.h"

namespace datakit::quellatro {

std::vector<uint8_t> soundStageBytes(const StageSpec& spec) {
    ByteWriter w;
    const auto n = static_cast<int32_t>(spec.samples.size());
    const auto m = static_cast<int32_t>(spec.emitters.size());
    w.i32(spec.scanWidth);
    w.i32(spec.scanHeight);
    w.i32(spec.rescanDistance);
    w.u32(spec.memThreshold1);
    w.u32(spec.cacheSize1);
    w.u32(spec.memThreshold2);
    w.u32(spec.cacheSize2);
    w.u32(spec.cacheSize3);
    w.i32(n);
    w.i32(spec.voiceLimit);
    w.i32(spec.sortFactor);
    w.i32(spec.sortAddend);
    w.i32(m);
    uint32_t offset = 52 + 36 * static_cast<uint32_t>(n) + 60 * static_cast<uint32_t>(m);
    for (const auto& s : spec.samples) {
        uint32_t size = static_cast<uint32_t>(s.pcm.size() * 2);
        w.u32(offset);
        w.u32(size);
        w.u32(s.loadOrder);
        w.u8(s.priority);
        w.u8(s.extraVoices);
        w.u8(s.loop);
        w.u8(0);
        w.u16(s.loudness);
        w.u16(0);
        w.u32(s.audibleRange);
        w.u32(s.fullRange);
        w.u8(0);
        w.zeros(3);
        w.u32(s.rarity);
        offset += size;
    }
    for (const auto& e : spec.emitters) {
        w.u16(e.sampleId);
        w.u8(e.priority);
        w.u8(0);
        for (int32_t v : {e.loudnessLow, e.loudnessHigh, e.freqLow, e.freqHigh, e.panLow, e.panHigh, e.loudnessStep,
                          e.freqStep, e.panStep, e.loudnessReversal, e.freqReversal, e.panReversal,
                          e.repeatInterval, e.randomInterval})
            w.i32(v);
    }
    for (const auto& s : spec.samples) w.bytes(rawSampleBytes(s.pcm));
    return w.data();
}

std::vector<uint8_t> loudnessTableBytes() {
    ByteWriter w;
    for (int i = 0; i < 5000; ++i) {
        // 40 dB over the index range, then down to silence at the bottom.
        double db = i == 0 ? -10000.0 : 2000.0 * std::log10(static_cast<double>(i) / 4999.0) * 2.0;
        int v = static_cast<int>(std::lround(db));
        if (v < -10000) v = -10000;
        if (v > 0) v = 0;
        w.i16(static_cast<int16_t>(v));
    }
    return w.data();
}

std::vector<int16_t> effectPcm(uint32_t seed, uint32_t frames) {
    DetRandom rnd(seed * 2654435761u + 1);
    double hz = 110.0 + (seed % 24) * 37.0;
    double noise = (seed % 3) / 2.0;
    std::vector<int16_t> out(frames);
    for (uint32_t i = 0; i < frames; ++i) {
        double t = static_cast<double>(i) / 22050.0;
        double env = std::min(1.0, i / 200.0) * std::min(1.0, (frames - i) / 400.0);
        double tone = std::sin(2 * 3.14159265358979 * hz * t);
        double nz = (static_cast<int>(rnd.next() % 2001) - 1000) / 1000.0;
        out[i] = static_cast<int16_t>(std::lround(9000.0 * env * ((1 - noise) * tone + noise * nz)));
    }
    return out;
}

StageSpec defaultStage() {
    StageSpec spec;
    const uint32_t n = 75;
    for (uint32_t id = 0; id < n; ++id) {
        StageSample s;
        s.pcm = effectPcm(id, 2205 + (id % 7) * 1470);
        s.loadOrder = (id * 29) % n;  // 29 is prime to 75: every order once
        s.priority = static_cast<uint8_t>(1 + id % 20);
        s.extraVoices = static_cast<uint8_t>(id % 3);
        s.loop = (id % 5 == 0) ? 1 : 0;
        s.loudness = static_cast<uint16_t>(3500 + (id * 13) % 1400);
        s.audibleRange = 500 + (id % 4) * 100;
        s.fullRange = 80 + (id % 3) * 20;
        s.rarity = (id % 11 == 0) ? 4 : 0;
        spec.samples.push_back(std::move(s));
    }
    for (uint16_t e = 0; e < 6; ++e) {
        StageEmitter em;
        em.sampleId = static_cast<uint16_t>(60 + e);
        spec.emitters.push_back(em);
    }
    return spec;
}

namespace {
const char* const kConstructionSounds[] = {"Bulldozer", "Saw", "Hammering", "Excavator", "Jackhammer"};
const char* const kInterfaceSounds[] = {"Click", "NotValid", "IncommingMessage"};
}  // namespace

bool writeSoundFiles(const std::filesystem::path& dir, const StageSpec& stage) {
    bool ok = writeFile(dir / "Sound" / "Sound.dat", soundStageBytes(stage));
    ok &= writeFile(dir / "Data" / "log.dat", loudnessTableBytes());
    uint32_t seed = 100;
    for (const char* name : kInterfaceSounds)
        ok &= writeFile(dir / "Sound" / (std::string(name) + ".raw"), rawSampleBytes(effectPcm(seed++, 2000)));
    return ok;
}

DATAKIT_GENERATOR(quellatro, sound_stage) {
    bool ok = writeSoundFiles(dir, defaultStage());
    uint32_t seed = 103;
    for (const char* name : kConstructionSounds)
        ok &= writeFile(dir / "Sound" / (std::string(name) + ".raw"), rawSampleBytes(effectPcm(seed++, 15000)));
    // Tracks 2-5 music, 6 and 7 the ambient pair.
    ok &= writeCdTracks(dir / "CD", {6, 5, 7, 5, 8, 8});
    return ok;
}

}  // namespace datakit::quellatro
