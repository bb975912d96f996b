// The face database: the head tables at its front, then the head groups and heads that the
// creation of persons reads.
#include <gtest/gtest.h>

#include "datakit/quellatro/people_tables.h"
#include "foundation/buffer.h"
#include "screens/face_set.h"
#include "tables_fixture.h"

namespace dq = datakit::quellatro;

namespace {

constexpr const char* kHeads = "graphics\\Interface\\640\\Heads.dat";

class FaceSetTest : public TablesTest {
protected:
    int Load(const std::vector<uint8_t>& bytes) {
        Write(kHeads, bytes);
        return m_Set.Load(kHeads, "graphics\\Interface\\640\\", 64, 64);
    }
    CFaceSet m_Set{nullptr};
};

TEST_F(FaceSetTest, TheDefaultDatabaseLoadsWhole) {
    const dq::HeadsData d = dq::defaultHeads();
    ASSERT_EQ(Load(dq::headsBytes(d)), 1);
    EXPECT_EQ(m_Set.Width(), 64);
    EXPECT_EQ(m_Set.Folder(), "graphics\\Interface\\640\\");
    const CHeadTables& t = m_Set.m_HeadTables;
    EXPECT_EQ(t.m_nImageCount, int32_t(d.imageNames.size()));
    EXPECT_EQ(t.m_ImageNames[3], d.imageNames[3]);
    ASSERT_EQ(t.m_nLayoutCount, int32_t(d.layouts.size()));
    const CFaceLayout& l = t.m_Layouts[2];
    ASSERT_EQ(l.m_nPartCount, 2);
    EXPECT_EQ(l.m_ChoiceCounts[1], 3);
    EXPECT_EQ(l.m_Frames[1], d.layouts[2].parts[1].frames);
    EXPECT_EQ(l.m_Images[0], d.layouts[2].parts[0].images);
    EXPECT_EQ(l.m_nTopPartCount, 1);
    EXPECT_EQ(l.m_TopImages[0], d.layouts[2].topParts[0].images);
    ASSERT_EQ(t.m_nHeadSetCount, 2);
    EXPECT_EQ(t.m_HeadSets[1].m_nCount, 11);
    EXPECT_EQ(t.m_HeadSets[1].m_Lists[4].m_Values, d.headSets[1][4]);

    // Every ethnic group has heads for both sexes, each with the option counts persons draw.
    ASSERT_EQ(m_Set.m_nHeadGroupCount, 16);
    for (int g = 0; g < 16; ++g)
        for (int sex = 0; sex < 2; ++sex) {
            const CHeadGroup* group = m_Set.GetHeadGroup(g);
            ASSERT_NE(group, nullptr);
            ASSERT_FALSE(group->m_Heads[sex].empty());
            for (int32_t h : group->m_Heads[sex]) {
                const CHeadEntry* head = m_Set.GetHead(h);
                ASSERT_NE(head, nullptr);
                EXPECT_LT(h, 64);
                EXPECT_EQ(head->m_szName, d.heads[size_t(h)].name);
                EXPECT_EQ(head->m_nSpriteGroup, d.heads[size_t(h)].spriteGroup);
                EXPECT_GE(head->m_nLayerCount, 6);
                const int most[4][2] = {{kLayerHair, 4}, {kLayerEyes, 8}, {kLayerNose, 2}, {kLayerMouth, 8}};
                for (const auto& m : most) {
                    EXPECT_GE(head->OptionCount(m[0]), 1);
                    EXPECT_LE(head->OptionCount(m[0]), m[1]);
                }
            }
        }
    EXPECT_EQ(m_Set.GetHeadGroup(16), nullptr);
    EXPECT_EQ(m_Set.GetHead(51), nullptr);
    EXPECT_EQ(m_Set.GetHead(0)->OptionCount(6), 0);

    m_Set.Free();
    EXPECT_EQ(m_Set.m_nHeadCount, 0);
    EXPECT_EQ(m_Set.m_HeadTables.m_nImageCount, 0);
}

TEST_F(FaceSetTest, EveryCutOfTheFileFailsWithoutReadingPastIt) {
    const std::vector<uint8_t> whole = dq::headsBytes(dq::defaultHeads());
    for (size_t n = 0; n < whole.size(); n += 61) {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(n));
        EXPECT_EQ(Load(cut), 0) << n;
    }
    EXPECT_EQ(m_Set.Load("graphics\\missing.dat", "", 64, 64), 0);
}

TEST_F(FaceSetTest, CountsAndNamesAreChecked) {
    struct Case {
        const char* what;
        void (*damage)(dq::HeadsData&);
    } cases[] = {
        {"an image name with a folder", [](dq::HeadsData& d) { d.imageNames[2] = "..\\..\\Data\\crime.txt"; }},
        {"an image name with a slash", [](dq::HeadsData& d) { d.imageNames[2] = "x/y.spr"; }},
        {"an image name with a drive", [](dq::HeadsData& d) { d.imageNames[2] = "C:y.spr"; }},
        {"a head's part file going up", [](dq::HeadsData& d) { d.heads[7].name = "..Head.spr"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dq::HeadsData d = dq::defaultHeads();
        c.damage(d);
        EXPECT_EQ(Load(dq::headsBytes(d)), 0);
    }

    // A count claiming more than the bytes left (the layout count, the first head set's list
    // count, the head count) stops the read.
    const std::vector<uint8_t> whole = dq::headsBytes(dq::defaultHeads());
    CBuffer b;
    b.SetData(whole.data(), uint32_t(whole.size()));
    CHeadTables t;
    ASSERT_EQ(t.Read(b), 1);
    const uint32_t afterTables = b.GetPosition();
    std::vector<uint8_t> bad = whole;
    bad[afterTables] = 0xFF;  // the head group count
    bad[afterTables + 3] = 0x7F;
    EXPECT_EQ(Load(bad), 0);
    EXPECT_EQ(m_Set.m_nHeadGroupCount, 0);
    EXPECT_EQ(m_Set.m_HeadTables.m_nLayoutCount, 22) << "what was read stays";
    bad = whole;
    bad[bad.size() - 2 - 6 * 8 - 4] = 100;  // the last head's layer count
    EXPECT_EQ(Load(bad), 0);
    EXPECT_EQ(m_Set.m_nHeadCount, 50);
}

}  // namespace
