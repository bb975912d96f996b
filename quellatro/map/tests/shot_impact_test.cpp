// Shot impacts and the animation table read from the generated graphics\actions.txt.
#include "map/shot_impact.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>

#include "datakit/quellatro/actions.h"
#include "foundation/buffer.h"
#include "host/files.h"
#include "map_fixture.h"
#include "mapview/tests/sprite_defs.h"

namespace {

// Runs shot impacts tick by tick to their end, checks that their record pool clears what it
// reuses, and reads the animation table from a generated file and from short text. The impact
// tests need sprite definitions loaded first, since these give the frame count. The table tests
// run without the map fixture.
class ShotImpactTest : public MapTest {};

TEST_F(ShotImpactTest, FinishesOnItsLastFrameAndKeepsIt) {
    LoadUniformSpriteDefs(*m_City, 4);
    CShotImpact* s = new CShotImpact;
    EXPECT_EQ(s->m_AnimSet, 32);
    EXPECT_LT(s->m_Variant, 3);
    // With four frames, three ticks leave the impact running; the fourth ends it with the frame
    // held at 3, the last index.
    for (int i = 1; i <= 3; ++i) {
        s->Animate();
        EXPECT_EQ(s->m_Finished, 0) << i;
    }
    EXPECT_EQ(s->Animate(), 4);
    EXPECT_EQ(s->m_Finished, 1);
    EXPECT_EQ(s->m_Frame, 3);
    s->Animate();
    EXPECT_EQ(s->m_Frame, 3);

    CBuffer st;
    ASSERT_EQ(s->Save(st), 1);
    EXPECT_EQ(st.GetSize(), 14u);
    delete s;
}

TEST_F(ShotImpactTest, PoolHandsBackTheFreedRecordZeroed) {
    void* a = CShotImpact::Allocate();
    // Filled with 0xAB so that a record reused without clearing would fail the byte check.
    std::memset(a, 0xAB, sizeof(CShotImpact));
    CShotImpact::Free(a);
    void* b = CShotImpact::Allocate();
    EXPECT_EQ(a, b);
    const unsigned char* bytes = static_cast<const unsigned char*>(b);
    for (size_t i = 0; i < sizeof(CShotImpact); ++i) ASSERT_EQ(bytes[i], 0) << i;
    CShotImpact::Free(b);
}

TEST(AnimTable, LooksUpWithTheRowFallBack) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("qmap_actions_" + std::to_string(std::random_device{}()));
    datakit::quellatro::ActionTable data = datakit::quellatro::defaultActions();
    // A known entry in a row other than 0, to show that a filled place is not replaced by row 0's.
    data.entries[3][2] = 33;
    ASSERT_TRUE(datakit::quellatro::writeActions(dir, data));
    CAnimTable t;
    host::setInstallDir(dir.string());  // data files are DOS paths under the installation
    ASSERT_EQ(t.Load("graphics\\actions.txt"), 1);
    fs::remove_all(dir);

    EXPECT_EQ(t.Lookup(3, 2), 33);
    EXPECT_EQ(t.Lookup(0, 50), data.entries[0][50]);  // the column the law's arrests use
    for (int row = 0; row < 13; ++row) EXPECT_EQ(t.Lookup(row, 41), 21) << row;  // only row 7 has one
    EXPECT_EQ(t.Lookup(5, 4), data.entries[0][4]);  // row 5 is empty there: row 0's entry
    EXPECT_EQ(t.Lookup(0x105, 4), data.entries[0][4]);
}

TEST(AnimTable, AMissingNumberFailsAndStoresZero) {
    CAnimTable t;
    const char text[] = "# too short\n1 2 3\n";
    CBuffer b;
    // The size leaves out the string's closing zero byte.
    b.SetData(text, sizeof text - 1);
    EXPECT_EQ(t.Read(b), 0);
    EXPECT_EQ(t.m_Entries[0][2], 3);
    EXPECT_EQ(t.m_Entries[0][3], 0);
    CAnimTable fresh;
    // An untouched table holds -1, which tells it apart from the 0 stored for a missing number.
    EXPECT_EQ(fresh.m_Entries[12][50], -1);
    EXPECT_EQ(fresh.Load("/nonexistent/graphics/actions.txt"), 0);
}

}  // namespace
