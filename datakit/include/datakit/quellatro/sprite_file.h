// Writer of the strategy game's sprite files (.spr), which also carry its fonts: a 32-bit
// count, one 16-byte entry per sprite (width, height, x offset, y offset, two spare 16-bit
// values, 32-bit pixel offset), then the 8-bit pixels, rows top to bottom, unpadded.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace datakit::quellatro {

struct SprSprite {
    int16_t width = 0;
    int16_t height = 0;
    int16_t xOffset = 0;
    int16_t yOffset = 0;
    int16_t spare1 = 0;
    int16_t spare2 = 0;
    std::vector<uint8_t> pixels;          ///< width x height palette indices, 0 transparent
    std::optional<uint32_t> pixelOffset;  ///< forced offset (for damaged-file fixtures)

    /// A sprite of the given size filled with one index.
    static SprSprite filled(int width, int height, uint8_t index);
    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

/// The file's bytes: entries in order, pixels packed after the table in sprite order.
std::vector<uint8_t> buildSpriteFile(const std::vector<SprSprite>& sprites);
bool writeSpriteFile(const std::filesystem::path& path, const std::vector<SprSprite>& sprites);

}  // namespace datakit::quellatro
