// The football game's own video files: chunks of 43,797 bytes with two 320 x 200 pictures of
// colour indexes 1-248, their colours (0-63) and 3,528 bytes of 8-bit 22,050 Hz sound.
#pragma once

#include <cstdint>
#include <vector>

namespace datakit::qv57 {

struct VideoChunk {
    std::vector<uint8_t> picture1;  ///< 320 x 200 indexes
    std::vector<uint8_t> picture2;
    std::vector<uint8_t> colours;   ///< 248 RGB triples, 0-63
    std::vector<uint8_t> sound;     ///< 3,528 unsigned 8-bit samples
};

/// One encoded chunk; pictures too detailed for a chunk lose detail block by block.
std::vector<uint8_t> videoChunk(const VideoChunk& chunk);
std::vector<uint8_t> videoFile(const std::vector<VideoChunk>& chunks);
/// The block map packing of the format (the encoder's half of its LZ code).
std::vector<uint8_t> packVideoMap(const std::vector<uint8_t>& map);
/// The introduction clip of the default installation: a ball rolling over a pitch with a tone.
std::vector<VideoChunk> introClip(int chunks);

}  // namespace datakit::qv57
