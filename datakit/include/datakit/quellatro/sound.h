// Writers of the strategy game's sound files: the sound stage Sound\Sound.dat, the loudness
// table data\log.dat and headerless .raw samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit::quellatro {

struct StageSample {
    std::vector<int16_t> pcm;  ///< 22050 Hz mono
    uint32_t loadOrder = 0;
    uint8_t priority = 10;
    uint8_t extraVoices = 0;
    uint8_t loop = 0;
    uint16_t loudness = 4000;
    uint32_t audibleRange = 600;
    uint32_t fullRange = 100;
    uint32_t rarity = 0;
};

struct StageEmitter {
    uint16_t sampleId = 0;
    uint8_t priority = 10;
    int32_t loudnessLow = 3000, loudnessHigh = 4500;
    int32_t freqLow = 20000, freqHigh = 24000;
    int32_t panLow = -2000, panHigh = 2000;
    int32_t loudnessStep = 20, freqStep = 100, panStep = 50;
    int32_t loudnessReversal = 8, freqReversal = 8, panReversal = 8;
    int32_t repeatInterval = 4000, randomInterval = 2000;
};

struct StageSpec {
    int32_t scanWidth = 24, scanHeight = 24, rescanDistance = 6;
    uint32_t memThreshold1 = 16u << 20, cacheSize1 = 1u << 20;
    uint32_t memThreshold2 = 32u << 20, cacheSize2 = 2u << 20;
    uint32_t cacheSize3 = 4u << 20;
    int32_t voiceLimit = 12, sortFactor = 2, sortAddend = 8;
    std::vector<StageSample> samples;
    std::vector<StageEmitter> emitters;
};

/// Sound.dat: header, sample records, emitter records, then the sound data in sample order.
std::vector<uint8_t> soundStageBytes(const StageSpec& spec);

/// log.dat: 5000 signed 16-bit attenuations, entry 4999 full loudness (0), entry 0 -10000.
std::vector<uint8_t> loudnessTableBytes();

/// The default sound stage of the data set: samples 0..74 with emitters.
StageSpec defaultStage();

/// Writes the sound stage, the loudness table and the interface samples under an installation.
bool writeSoundFiles(const std::filesystem::path& installDir, const StageSpec& stage);

/// A short synthetic effect (tone, noise or a mix), deterministic for the seed.
std::vector<int16_t> effectPcm(uint32_t seed, uint32_t frames);

}  // namespace datakit::quellatro
