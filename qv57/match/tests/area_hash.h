// The golden of a screen area that was looked at: FNV-1a over its 16-bit pixels.
#pragma once

#include <cstdint>

#include "platform/display/colours.h"
#include "platform/display/rastport.h"

namespace matchtest {

/// The hash of the area, the pixels of the rectangle `skip` (x, y, w, h: an animation running
/// on its own) left out.
inline uint64_t area_hash(RastPort* rp, int x, int y, int w, int h, const int (&skip)[4] = {0, 0, 0, 0}) {
    uint64_t hash = 1469598103934665603ull;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (i >= skip[0] && i < skip[0] + skip[2] && j >= skip[1] && j < skip[1] + skip[3]) continue;
            const uint16_t c = uint16_t(Get_Pixel(rp, i, j));
            for (uint8_t b : {uint8_t(c), uint8_t(c >> 8)}) hash = (hash ^ b) * 1099511628211ull;
        }
    return hash;
}

}  // namespace matchtest
