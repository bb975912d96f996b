// The city's condition trees: their stored form, the walk over the attribute kinds with its
// outcome letters and sub-trees, and the walk's guard against stray record numbers and cycles.
#include <gtest/gtest.h>

#include <functional>

#include "ai/condition_trees.h"
#include "ai/tests/gang_city.h"
#include "datakit/quellatro/condition_trees.h"
#include "foundation/buffer.h"

namespace dq = datakit::quellatro;

namespace {

using Record = std::array<uint8_t, 8>;

// Saves into a fresh buffer and copies the bytes out before that buffer goes out of scope, so two
// stores can be compared as plain vectors.
std::vector<uint8_t> Stored(const CConditionTreeStore& store) {
    CBuffer b;
    EXPECT_EQ(store.Save(b), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    b.GetData(&data, &size);
    return std::vector<uint8_t>(data, data + size);
}

// Writing leaves the buffer's position behind the last byte, so it is wound back to 0 before Load
// reads. The result is Load's own: the tests take 1 as loaded and 0 as refused.
int LoadBytes(CConditionTreeStore& store, const std::vector<uint8_t>& bytes) {
    CBuffer b;
    b.Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
    b.Seek(0);
    return store.Load(b);
}

class ConditionTreeTest : public GangCityTest {
protected:
    /// A store of the given trees with gangs 0 and 1 as A and B.
    void Trees(const std::vector<dq::ConditionTreeSpec>& trees) {
        ASSERT_EQ(LoadBytes(m_Store, dq::conditionTreeChunk(trees)), 1);
        m_Store.m_pGangA = Gang(0);
        m_Store.m_pGangB = Gang(1);
    }
    CConditionTreeStore m_Store;
};

TEST_F(ConditionTreeTest, AnEmptyStoreIsOneByteAndTreesComeBackWithTheirBytes) {
    EXPECT_EQ(Stored(m_Store), std::vector<uint8_t>{0});
    ASSERT_EQ(LoadBytes(m_Store, {0}), 1);
    EXPECT_EQ(m_Store.GetTreeCount(), 0);

    const std::vector<uint8_t> bytes = dq::conditionTreeChunk(dq::sampleConditionTrees());
    ASSERT_EQ(LoadBytes(m_Store, bytes), 1);
    ASSERT_EQ(m_Store.GetTreeCount(), 3);
    // Trees are asked for by their place, counted from 1, and not by m_Id: the second tree has the
    // id 8, and with three trees the number 4 finds nothing.
    EXPECT_EQ(m_Store.GetTree(2)->m_Id, 8);
    EXPECT_EQ(m_Store.GetTree(2)->m_Records.size(), 2u);
    EXPECT_EQ(m_Store.GetTree(4), nullptr);
    EXPECT_EQ(Stored(m_Store), bytes);
    CConditionTreeStore again;
    ASSERT_EQ(LoadBytes(again, Stored(m_Store)), 1);
    EXPECT_EQ(Stored(again), bytes);
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(again.GetTree(n)->m_bBusy, 0);
}

TEST_F(ConditionTreeTest, ADamagedStoreIsRefusedAndTheTreesHeldStay) {
    const std::vector<uint8_t> bytes = dq::conditionTreeChunk(dq::sampleConditionTrees());
    ASSERT_EQ(LoadBytes(m_Store, bytes), 1);
    // The three cuts are no bytes at all, a break just after the start, and a missing last byte,
    // which can show only once the earlier trees have been read. The comparison after each load
    // proves that no part of them reached the store.
    for (size_t cut : {size_t(0), size_t(2), bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_EQ(LoadBytes(m_Store, std::vector<uint8_t>(bytes.begin(), bytes.begin() + cut)), 0);
        EXPECT_EQ(Stored(m_Store), bytes);
    }
    // A record count the bytes cannot hold.
    EXPECT_EQ(LoadBytes(m_Store, {1, 5, 200, 1, 2, 3}), 0);
    EXPECT_EQ(m_Store.GetTreeCount(), 3);
}

// A lone record without letters, flags or next records hands back the range result itself: 0 below
// the minimum, 1 inside the range, 2 above it, 3 when the kind gives no figure. The minimum
// belongs to the range: a seed of 100 with an aggression of 1 gives 101 / 2, rounded up to 51, and
// 51 with minimum 51 and maximum 52 yields 1.
TEST_F(ConditionTreeTest, EachAttributeKindMeasuresItsFigure) {
    struct Case {
        const char* name;
        uint8_t kind;
        std::function<void(CGangLeader& a, CGangLeader& b)> set;
        uint8_t max, min;
        int outcome;
    } cases[] = {
        {"hostility of B towards A", 1, [](CGangLeader&, CGangLeader& b) { b.SetHostility(0, 150); }, 160, 140, 1},
        {"aggression of B", 2, [](CGangLeader&, CGangLeader& b) { b.m_Character.m_Aggression = 30; }, 160, 40, 0},
        {"attitude seed of B for A", 3, [](CGangLeader&, CGangLeader& b) { b.m_AttitudeSeeds[0] = 200; }, 160, 40, 2},
        // Manpower 1 and 1 gives 85; cash 0 and 0 the territories (0); territory 0: (85 + 0 + 0) / 2 up.
        {"strength of B against A", 4, [](CGangLeader& a, CGangLeader& b) { a.m_Cash = b.m_Cash = 0; }, 44, 43, 1},
        {"strength with all of the cash", 4, [](CGangLeader& a, CGangLeader& b) { a.m_Cash = 0, b.m_Cash = 500; }, 128, 127, 2},
        {"three-way standing, B ahead", 5, [](CGangLeader&, CGangLeader& b) { b.m_Character.m_Aggression = 200; }, 1, 0, 0},
        {"sites of the type, none", 6, [](CGangLeader&, CGangLeader&) {}, 10, 1, 0},
        {"presence in no marked block", 7, [](CGangLeader&, CGangLeader&) {}, 10, 1, 0},
        {"diplomacy at peace, minimum 0", 8, [](CGangLeader& a, CGangLeader&) { a.m_abStance[1] = kPeace; }, 1, 0, 1},
        {"diplomacy at peace, minimum 1", 8, [](CGangLeader& a, CGangLeader&) { a.m_abStance[1] = kCeaseFire; }, 1, 1, 0},
        {"diplomacy at war", 8, [](CGangLeader& a, CGangLeader&) { a.m_abStance[1] = kWar; }, 1, 0, 2},
        {"seed and aggression", 9, [](CGangLeader&, CGangLeader& b) { b.m_AttitudeSeeds[0] = 100, b.m_Character.m_Aggression = 1; }, 52, 51, 1},
        {"strength and hostility", 10, [](CGangLeader& a, CGangLeader& b) { a.m_Cash = b.m_Cash = 0, b.SetHostility(0, 106); }, 76, 75, 1},
        {"relation records, counted to 3", 11, [](CGangLeader&, CGangLeader& b) { b.m_RelationRecords = {0, 1, 0x100, 0, 0}; }, 3, 2, 2},
        {"another kind", 12, [](CGangLeader&, CGangLeader&) {}, 10, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one city, so what an earlier one set is put back first. 106 is the
        // lowest hostility that SetHostility keeps.
        for (int g = 0; g < 3; ++g) {
            CGangLeader& l = *Gang(g);
            l.m_Character.m_Aggression = 0;
            l.m_Cash = 100;
            for (int o = 0; o < 4; ++o) {
                l.SetHostility(o, 106);
                l.m_AttitudeSeeds[o] = 0;
                l.m_abStance[o] = kPeace;
            }
            l.m_RelationRecords.clear();
        }
        Trees({{1, {{1, c.kind, 0, 0, 0, 0, c.max, c.min}}}});
        // Trees sets A and B but leaves C alone, so the third gang is named here.
        m_Store.m_pGangC = Gang(2);
        c.set(*Gang(0), *Gang(1));
        EXPECT_EQ(m_Store.Walk(1), c.outcome);
    }
}

TEST_F(ConditionTreeTest, LettersStarsAndSubTreesEndTheWalk) {
    Trees(dq::sampleConditionTrees());
    Gang(1)->SetHostility(0, 110);
    EXPECT_EQ(m_Store.Walk(2), 0) << "low hostility: Y";
    Gang(1)->SetHostility(0, 130);
    Gang(1)->m_Character.m_Aggression = 150;
    EXPECT_EQ(m_Store.Walk(2), 1) << "on to the aggression: C";
    // The strength tree: B with all the money and the land is strong, X starred.
    Gang(0)->m_Cash = 0;
    Gang(1)->m_Cash = 1000;
    Gang(1)->m_Territory.SetBit(3, 3);
    // X alone counts 2 and the star adds 4, hence 6.
    EXPECT_EQ(m_Store.Walk(1), 6);
    EXPECT_EQ(m_Store.Walk(3), 0) << "a starred sub-tree result ends with 0";
    Gang(1)->m_Cash = 0;
    Gang(1)->m_Territory.ClearAll();
    EXPECT_EQ(m_Store.Walk(1), 0);
    EXPECT_EQ(m_Store.Walk(3), 3) << "a weak B: U";
    // 3 stands both for the letter U and for a tree number outside 1 to 3, so the result alone
    // does not tell a caller which it was.
    for (int n : {0, 4}) EXPECT_EQ(m_Store.Walk(n), 3);
}

TEST_F(ConditionTreeTest, ASelfSubTreeAStrayRecordOrACycleGivesNoResult) {
    // In trees 2 and 3 the three branch bytes of a record are equal, so the walk meets the stray
    // number or the loop whatever hostility it measures.
    Trees({
        {1, {{1, 1, 0x80, 0, 0, 0, 0, 0}}},                          // its own sub-tree
        {2, {{1, 1, 0, 9, 9, 9, 0, 0}}},                             // record 9 of 1
        {3, {{1, 1, 0, 2, 2, 2, 0, 0}, {2, 2, 0, 1, 1, 1, 0, 0}}},  // 1 -> 2 -> 1 ...
    });
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(m_Store.Walk(n), 3) << n;
        // The mark has to be down again after a walk that gave no result, just as it is after a
        // load.
        EXPECT_EQ(m_Store.GetTree(n)->m_bBusy, 0);
    }
}

// The minimum is 0 as well, so a measured 0 meets both bounds; the maximum wins, and 2 comes back
// instead of 1.
TEST_F(ConditionTreeTest, ARangeMaximumOfZeroSendsEveryValueAbove) {
    for (uint8_t kind : {1, 2, 3, 4, 7, 9, 10, 11}) {
        SCOPED_TRACE(int(kind));
        // Above: byte 3 holds the letter "X" (bit 2).
        Trees({{1, {{1, kind, 0x04, 2, 0, 0, 0, 0}}}});
        EXPECT_EQ(m_Store.Walk(1), 2);
    }
}

}  // namespace
