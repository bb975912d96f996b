// Writers of sound files: WAV (8/16-bit, mono/stereo, with optional extra chunks), raw sample
// files (headerless PCM) and CD track files, and generators of test sounds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace datakit {

struct PcmSpec {
    uint32_t rate = 22050;
    uint16_t bits = 16;
    uint16_t channels = 1;
};

/// An extra chunk written between "fmt " and "data" (or after "data" with `afterData`).
struct WavChunk {
    std::string id;  ///< four characters
    std::vector<uint8_t> data;
    bool afterData = false;
};

/// A canonical WAV file (44-byte header when no extra chunk) around the sample bytes.
/// An odd-sized chunk gets its pad byte.
std::vector<uint8_t> wavBytes(const PcmSpec& spec, const std::vector<uint8_t>& samples,
                              const std::vector<WavChunk>& extra = {});

/// Sample bytes of a sine tone, interleaved by channel (each channel the same), in the PcmSpec's
/// format: 8-bit unsigned or 16-bit signed little-endian.
std::vector<uint8_t> toneBytes(const PcmSpec& spec, double hz, uint32_t frames, double amplitude = 0.5);

/// The 16-bit samples of a tone (one channel), e.g. for raw sample files.
std::vector<int16_t> toneSamples16(uint32_t rate, double hz, uint32_t frames, double amplitude = 0.5);

/// A headerless sample file: 16-bit signed little-endian samples.
std::vector<uint8_t> rawSampleBytes(const std::vector<int16_t>& samples);

/// Writes CD track files `Music/TrackNN.wav` under cdDir: track numbers from 2 upward, each a
/// tone of 220 Hz times the track number, of the given length in seconds, 44100-Hz 16-bit
/// stereo unless `spec` says otherwise. False on a write failure.
bool writeCdTracks(const std::filesystem::path& cdDir, const std::vector<double>& secondsPerTrack,
                   const PcmSpec& spec = {44100, 16, 2});

}  // namespace datakit
