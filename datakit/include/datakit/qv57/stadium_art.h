// The stadium picture file "stadion.img": an offset table and 116 pieces in 5-6-5 and 5-5-5.
#pragma once

#include <cstdint>
#include <vector>

#include "datakit/qv57/draw.h"

namespace datakit::qv57 {

/// The pieces 0-115 of the stadium picture.
std::vector<Picture565> stadiumPieces();
/// The file: 150 offsets, then each piece as width, height, 5-6-5 pixels, 5-5-5 pixels.
std::vector<uint8_t> stadionImg(const std::vector<Picture565>& pieces);

}  // namespace datakit::qv57
