#include "datakit/quellatro/chunk_layout.h"

#include "datakit/bytes.h"

namespace datakit::quellatro {

std::vector<uint8_t> chunkLayout(const std::vector<ChunkSpec>& chunks,
                                 std::optional<int32_t> declaredCount) {
    ByteWriter w;
    w.i32(declaredCount.value_or(static_cast<int32_t>(chunks.size())));
    for (const ChunkSpec& chunk : chunks) {
        w.u8(chunk.id);
        w.u32(chunk.tag);
        w.u32(chunk.declaredSize.value_or(static_cast<uint32_t>(chunk.data.size())));
        w.bytes(chunk.data);
    }
    return w.data();
}

}  // namespace datakit::quellatro
