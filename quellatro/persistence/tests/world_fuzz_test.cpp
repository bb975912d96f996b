// A seeded run of damaged world files: chunks cut short at every length class, bytes flipped
// and counts made huge, each loaded into the running city. Every load ends with 0 or 1, never
// crashes or hangs under the sanitizers, and leaves the world lock free.
#include <gtest/gtest.h>

#include <cstdint>

#include "persistence/world_file.h"
#include "world_file_fixture.h"

namespace {

/// The C run-time rule of the strategy game, so that a failing case names its seed.
struct Mutations {
    uint32_t state;
    uint32_t Next() {
        state = state * 214013u + 2531011u;
        return (state >> 16) & 0x7FFF;
    }
    uint32_t Below(uint32_t n) { return n ? ((Next() << 15) | Next()) % n : 0; }
};

TEST_F(WorldFileTest, DamagedWorldFilesLoadOrFailWithoutHarm) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    const auto original = Chunks("city.wld");
    std::vector<uint8_t> ids;
    for (const auto& [id, bytes] : original) ids.push_back(id);
    Mutations draw{20261217};
    int loaded = 0;
    for (int round = 0; round < 48; ++round) {
        auto chunks = original;
        const uint8_t id = ids[draw.Below(uint32_t(ids.size()))];
        std::vector<uint8_t>& bytes = chunks[id];
        const int kind = round % 3;
        SCOPED_TRACE("round " + std::to_string(round) + " chunk " + std::to_string(id) + " kind " + std::to_string(kind));
        if (kind == 0) {
            bytes.resize(draw.Below(uint32_t(bytes.size()) + 1));
        } else if (kind == 1) {
            for (int n = 0; n < 4 && !bytes.empty(); ++n) bytes[draw.Below(uint32_t(bytes.size()))] ^= uint8_t(1 + draw.Below(255));
        } else if (bytes.size() >= 4) {
            const uint32_t at = draw.Below(uint32_t(bytes.size()) - 3);
            const uint32_t huge[] = {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0x00FFFFFFu};
            const uint32_t v = huge[draw.Below(4)];
            for (int i = 0; i < 4; ++i) bytes[at + uint32_t(i)] = uint8_t(v >> (8 * i));
        }
        ASSERT_TRUE(WriteChunks("damaged.wld", chunks));
        const int result = C().LoadWorld("damaged.wld");
        EXPECT_TRUE(result == 0 || result == 1);
        loaded += result;
        EXPECT_TRUE(WorldLockFree());
    }
    // After all that the file itself still loads into the same city.
    EXPECT_EQ(C().LoadWorld("city.wld"), 1);
    EXPECT_LT(loaded, 48);
}

}  // namespace
