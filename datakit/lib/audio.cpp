// Sound file writers.
#include "datakit/audio.h"

#include <cmath>
#include <cstdio>

#include "datakit/bytes.h"

namespace datakit {

namespace {

void chunk(ByteWriter& w, const std::string& id, const std::vector<uint8_t>& data) {
    w.fixedText(id, 4);
    w.u32(static_cast<uint32_t>(data.size()));
    w.bytes(data);
    if (data.size() & 1) w.u8(0);
}

}  // namespace

std::vector<uint8_t> wavBytes(const PcmSpec& spec, const std::vector<uint8_t>& samples,
                              const std::vector<WavChunk>& extra) {
    ByteWriter w;
    w.text("RIFF");
    w.u32(0);
    w.text("WAVE");
    const uint16_t align = static_cast<uint16_t>(spec.channels * (spec.bits / 8));
    ByteWriter fmt;
    fmt.u16(1);
    fmt.u16(spec.channels);
    fmt.u32(spec.rate);
    fmt.u32(spec.rate * align);
    fmt.u16(align);
    fmt.u16(spec.bits);
    chunk(w, "fmt ", fmt.data());
    for (const auto& c : extra)
        if (!c.afterData) chunk(w, c.id, c.data);
    chunk(w, "data", samples);
    for (const auto& c : extra)
        if (c.afterData) chunk(w, c.id, c.data);
    w.patchU32(4, static_cast<uint32_t>(w.size() - 8));
    return w.data();
}

std::vector<int16_t> toneSamples16(uint32_t rate, double hz, uint32_t frames, double amplitude) {
    std::vector<int16_t> out(frames);
    const double kTwoPi = 6.283185307179586;
    for (uint32_t i = 0; i < frames; ++i)
        out[i] = static_cast<int16_t>(std::lround(std::sin(kTwoPi * hz * i / rate) * amplitude * 32767.0));
    return out;
}

std::vector<uint8_t> toneBytes(const PcmSpec& spec, double hz, uint32_t frames, double amplitude) {
    const auto tone = toneSamples16(spec.rate, hz, frames, amplitude);
    ByteWriter w;
    for (int16_t s : tone)
        for (uint16_t c = 0; c < spec.channels; ++c) {
            if (spec.bits == 8)
                w.u8(static_cast<uint8_t>((s >> 8) + 128));
            else
                w.i16(s);
        }
    return w.data();
}

std::vector<uint8_t> rawSampleBytes(const std::vector<int16_t>& samples) {
    ByteWriter w;
    for (int16_t s : samples) w.i16(s);
    return w.data();
}

bool writeCdTracks(const std::filesystem::path& cdDir, const std::vector<double>& secondsPerTrack,
                   const PcmSpec& spec) {
    int track = 2;
    for (double seconds : secondsPerTrack) {
        const auto frames = static_cast<uint32_t>(std::lround(seconds * spec.rate));
        // A different pitch per track so that a wrong track is heard (and seen by tests).
        const auto samples = toneBytes(spec, 220.0 * track, frames, 0.25);
        char name[32];
        std::snprintf(name, sizeof name, "Track%02d.wav", track);
        if (!writeFile(cdDir / "Music" / name, wavBytes(spec, samples))) return false;
        ++track;
    }
    return true;
}

}  // namespace datakit
