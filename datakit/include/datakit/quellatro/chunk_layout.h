// The unpacked byte layout of a chunk file (count, then id, tag, size and data per chunk),
// with room for the damage that readers must refuse. Packing is the program's own writer.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace datakit::quellatro {

struct ChunkSpec {
    uint8_t id = 0;
    uint32_t tag = 0;
    std::vector<uint8_t> data;
    std::optional<uint32_t> declaredSize = std::nullopt;  ///< a size field that lies about the data
};

/// The chunks in the order given; `declaredCount` overrides the count field.
std::vector<uint8_t> chunkLayout(const std::vector<ChunkSpec>& chunks,
                                 std::optional<int32_t> declaredCount = std::nullopt);

}  // namespace datakit::quellatro
