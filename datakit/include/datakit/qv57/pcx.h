// PCX files as the football game reads them: 8 bits in one plane with a 256-colour palette,
// or 8 bits in three planes (red, green, blue lines per row).
#pragma once

#include <cstdint>
#include <vector>

namespace datakit::qv57 {

struct PcxOptions {
    bool rle = true;
    /// Bytes per line and plane; 0 means the width rounded up to even, as painters write it.
    int bytesPerLine = 0;
    uint8_t pad = 0;  ///< value of the bytes past the width
};

/// One plane of palette indices (w x h), palette of 256 RGB triples on the 0-255 scale.
std::vector<uint8_t> pcx8(int w, int h, const std::vector<uint8_t>& pixels, const std::vector<uint8_t>& palette768,
                          const PcxOptions& options = {});
/// Three planes from w x h RGB triples.
std::vector<uint8_t> pcx24(int w, int h, const std::vector<uint8_t>& rgb, const PcxOptions& options = {});

}  // namespace datakit::qv57
