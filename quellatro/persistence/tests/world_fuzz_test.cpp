// A seeded run of damaged world files: chunks cut short at every length class, bytes flipped
// and counts made huge, each loaded into the running city. Every load ends with 0 or 1, never
// crashes or hangs under the sanitizers, and leaves the world lock free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

TEST_F(WorldFileTest, ARailwayOrRiverOutsideTheMapIsRefused) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    // Chunk 0: 40 river course records of 8 bytes, the river's top and bottom rows, then the
    // railway block column; the train is put on that column's middle tile.
    struct Case {
        const char* name;
        size_t at;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"railway column far past the map", 322, {0x9A, 0x99, 0x99, 0x19}},
        {"railway column 41", 322, {41, 0, 0, 0}},
        {"railway column before the map", 322, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"river starting below the map", 8, {0xFE, 0, 0, 0}},
        {"river stepping above the map", 12, {0x80}},
        {"river top row below the map", 320, {250}},
    };
    const auto original = Chunks("city.wld");
    ASSERT_GE(original.at(0).size(), 326u);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto chunks = original;
        std::copy(k.bytes.begin(), k.bytes.end(), chunks[0].begin() + static_cast<long>(k.at));
        ASSERT_TRUE(WriteChunks("bad.wld", chunks));
        EXPECT_EQ(C().LoadWorld("bad.wld"), 0);
        EXPECT_TRUE(WorldLockFree());
    }
    EXPECT_EQ(C().LoadWorld("city.wld"), 1);
}

}  // namespace
