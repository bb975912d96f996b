// A small Smacker (version 2) encoder of our own, enough for the data sets and the tests:
// 4x4 blocks coded as unchanged, solid or full blocks with plain Huffman trees, a palette on
// any frame that asks for one, and one uncompressed PCM sound track.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace datakit {

struct SmackerFrame {
    std::vector<uint8_t> pixels;         ///< width x height palette indexes, row by row
    bool hasPalette = false;             ///< the first frame always carries one
    std::array<uint8_t, 768> palette{};  ///< red, green, blue of 256 colours, 0..255
    std::vector<uint8_t> audio;          ///< this frame's sound bytes (the track's format)
};

struct SmackerVideo {
    uint32_t width = 0;   ///< a multiple of 4
    uint32_t height = 0;  ///< a multiple of 4
    uint32_t frameMs = 100;
    bool hasAudio = false;
    uint32_t audioRate = 22050;
    uint16_t audioBits = 16;
    uint16_t audioChannels = 1;
    std::vector<SmackerFrame> frames;
};

/// The file's bytes; empty when the video cannot be written (bad size, no frames).
std::vector<uint8_t> smackerBytes(const SmackerVideo& video);

/// A generated video for the data sets: bands of colour, a square moving across, a frame that
/// repeats the one before, a palette that changes half way, and (with `sound`) a tone of
/// 16-bit mono sound at 22050 Hz. The same arguments give the same video.
SmackerVideo demoSmackerVideo(uint32_t width, uint32_t height, uint32_t frames, uint32_t seed, bool sound);

/// A palette level as the file stores it (six bits) and as a player reads it back.
uint8_t smackerPaletteLevel(uint8_t level);

}  // namespace datakit
