// The bytes a test stream holds, for the fixtures of several test folders.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/buffer.h"

/// The bytes written to a stream so far.
inline std::vector<uint8_t> BytesOf(CBuffer& s) {
    uint8_t* d = nullptr;
    uint32_t n = 0;
    s.GetData(&d, &n);
    return std::vector<uint8_t>(d, d + n);
}
