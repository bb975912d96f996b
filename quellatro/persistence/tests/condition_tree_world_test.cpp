// A scenario's condition trees: a world file whose chunk 21 holds three trees, one of them walking
// another as its sub-tree, loads them into the city's store byte for byte; a damaged chunk stops
// the load.
#include <gtest/gtest.h>

#include "datakit/quellatro/condition_trees.h"
#include "foundation/buffer.h"
#include "world_file_fixture.h"

namespace dq = datakit::quellatro;

namespace {

std::vector<uint8_t> StoreBytes(const CConditionTreeStore& store) {
    CBuffer b;
    EXPECT_EQ(store.Save(b), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

TEST_F(WorldFileTest, AWorldsConditionTreesLoadIntoTheCitysStore) {
    MakeGame(5);
    ASSERT_FALSE(SaveWorldBytes("city.wld").empty());
    std::map<uint8_t, std::vector<uint8_t>> chunks = Chunks("city.wld");
    ASSERT_EQ(chunks[21], std::vector<uint8_t>{0}) << "a generated city has no trees";
    const std::vector<uint8_t> trees = dq::conditionTreeChunk(dq::sampleConditionTrees());
    chunks[21] = trees;
    ASSERT_TRUE(WriteChunks("trees.wld", chunks));
    ASSERT_EQ(C().LoadWorld("trees.wld"), 1);
    const CConditionTreeStore& store = C().m_CondTrees;
    ASSERT_EQ(store.GetTreeCount(), 3);
    EXPECT_EQ(store.GetTree(1)->m_Id, 7);
    EXPECT_NE(store.GetTree(3)->m_Records[0][2] & 0x80, 0) << "the third walks a sub-tree";
    EXPECT_EQ(StoreBytes(store), trees);
    // Written again, the world keeps them.
    EXPECT_EQ(Chunks(SaveWorldBytes("again.wld").empty() ? "" : "again.wld")[21], trees);

    chunks[21] = std::vector<uint8_t>(trees.begin(), trees.end() - 3);
    ASSERT_TRUE(WriteChunks("cut.wld", chunks));
    EXPECT_EQ(C().LoadWorld("cut.wld"), 0);
    EXPECT_TRUE(WorldLockFree());
}

}  // namespace
