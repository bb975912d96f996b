// One image of the map's sprite lists (vehicles, street furniture, damage effects) in its file
// form: six 16-bit values, a 32-bit value, then width x height pixel bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/bytes.h"

namespace datakit::quellatro {

struct SpriteImageData {
    int16_t width = 0, height = 0, xOffset = 0, yOffset = 0, anchorWidth = 0, anchorHeight = 0;
    uint32_t value = 0;
    std::vector<uint8_t> pixels;  ///< width x height, row after row, 0 transparent
};

void writeSpriteImage(ByteWriter& w, const SpriteImageData& im);

}  // namespace datakit::quellatro
