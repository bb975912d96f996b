// Writer of 256-colour BMP pictures as the strategy game reads them: the 14-byte file
// header, the 40-byte info header, 256 colour-table entries (blue, green, red, 0) and the
// rows bottom first. Widths should be multiples of 4: the game reads rows unpadded.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace datakit::quellatro {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};
using Palette256 = std::array<Rgb, 256>;

struct BmpPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  ///< rows top to bottom, width bytes each
    Palette256 palette{};
    uint16_t bitCount = 8;        ///< written into the info header (fixtures use 24)
    uint16_t signature = 0x4D42;  ///< "BM"

    uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
};

std::vector<uint8_t> buildBmpFile(const BmpPicture& picture);
bool writeBmpFile(const std::filesystem::path& path, const BmpPicture& picture);

}  // namespace datakit::quellatro
