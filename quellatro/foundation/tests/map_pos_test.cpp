#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "foundation/angles.h"
#include "foundation/buffer.h"
#include "foundation/map_pos.h"

TEST(CMapPosTest, UnsetPositionAndComparison) {
    EXPECT_EQ(CMapPos(), CMapPos(-1, -1, 48, 48));
    EXPECT_EQ(CMapPosWide().m_SubY, 48);
    const CMapPos a(3, 4, 10, 20);
    EXPECT_TRUE(a == CMapPos(3, 4, 10, 20));
    EXPECT_TRUE(a != CMapPos(3, 4, 10, 21));  // only sub-y differs
    CMapPos b;
    b.Assign(a);
    EXPECT_EQ(b, a);
}

TEST(CMapPosTest, Normalize) {
    struct Case {
        int16_t tile;
        int sub;
        int16_t wantTile;
        int wantSub;
    };
    const Case cases[] = {{10, 100, 11, 4}, {10, -1, 9, 95}, {0, -96, -1, 0},
                          {10, 95, 10, 95}, {10, 0, 10, 0},  {5, 127, 6, 31}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tile << " " << c.sub);
        CMapPos p(c.tile, c.tile, int8_t(c.sub), int8_t(c.sub));
        p.Normalize();
        EXPECT_EQ(p, CMapPos(c.wantTile, c.wantTile, int8_t(c.wantSub), int8_t(c.wantSub)));
    }
    CMapPosWide w(10, 3, 300, -200);
    CMapPos narrow;
    narrow.SetFromWide(w);
    EXPECT_EQ(narrow.m_SubX, 44);  // only the low byte without normalising first
    w.Normalize();
    EXPECT_EQ((std::vector<int>{w.m_X, w.m_Y, w.m_SubX, w.m_SubY}), (std::vector<int>{13, 0, 12, 88}));
    narrow.SetFromWide(w);
    EXPECT_EQ(narrow, CMapPos(13, 0, 12, 88));
    CMapPosWide back;
    back.SetFromPos(CMapPos(1, 2, -5, 90));
    EXPECT_EQ(back.m_SubX, -5);
}

TEST(CMapPosTest, DeltasComparesAndDistance) {
    const CMapPos a(3, 0, 90, 0), b(4, 0, 6, 0);
    EXPECT_EQ(a.DeltaX(b), 12);
    EXPECT_EQ(a.CompareX(b), 1);
    EXPECT_EQ(b.DeltaX(a), -12);
    EXPECT_EQ(b.CompareX(a), -1);
    EXPECT_EQ(a.CompareY(b), 0);
    EXPECT_EQ(CMapPos(0, 5, 0, 0).DeltaY(CMapPos(0, 3, 0, 50)), -142);
    EXPECT_NEAR(CMapPos(0, 0, 0, 0).Distance(CMapPos(1, 1, 0, 0)), 96 * std::sqrt(2.0), 1e-9);

    const CMapPosWide w(3, 0, 190, 0);  // the same place as (4, 0, 94, 0)
    EXPECT_EQ(w.CompareX(CMapPos(4, 0, 94, 0)), 0);
    EXPECT_EQ(w.CompareX(CMapPos(4, 0, 95, 0)), 1);
    EXPECT_EQ(w.CompareY(CMapPos(0, -1, 0, 0)), -1);
}

TEST(CMapPosTest, StreamFormIsSixLittleEndianBytes) {
    CBuffer stream;
    ASSERT_EQ(CMapPos(0x0102, -2, -1, 95).Write(&stream), 1);
    uint8_t* data = nullptr;
    uint32_t size = 0;
    stream.GetData(&data, &size);
    EXPECT_EQ(std::vector<uint8_t>(data, data + size),
              (std::vector<uint8_t>{0x02, 0x01, 0xFE, 0xFF, 0xFF, 95}));
    stream.Seek(0);
    CMapPos back;
    EXPECT_EQ(back.Read(&stream), 1);
    EXPECT_EQ(back, CMapPos(0x0102, -2, -1, 95));

    // A short stream fails and reading goes on: y cannot be read, sub-x takes the byte left.
    CBuffer cut;
    cut.SetData(data, 3);
    CMapPos partial(7, 7, 7, 7);
    EXPECT_EQ(partial.Read(&cut), 0);
    EXPECT_EQ(partial, CMapPos(0x0102, 7, -2, 7));
}

TEST(AnglesTest, Tables) {
    BuildTrigTables();
    EXPECT_EQ(SineTable[0], 0);
    EXPECT_EQ(SineTable[64], 65536);
    EXPECT_EQ(SineTable[128], 0);
    EXPECT_EQ(SineTable[192], -65536);
    EXPECT_EQ(SineTable[32], 46341);
    EXPECT_EQ(SineTable[256], 0);  // past the turn: the table runs on for a quarter
    EXPECT_EQ(SineTable[319], SineTable[63]);
    EXPECT_EQ(TangentTable[0], 0);
    EXPECT_EQ(TangentTable[16], 27145);  // tan(22.5 degrees), truncated
    EXPECT_EQ(TangentTable[32], 65536) << "exact diagonals step both axes alike";
}

TEST(AnglesTest, AngleToAndSteps) {
    const CMapPos from(50, 50, 48, 48);
    auto toward = [&](int dx, int dy) {
        CMapPos to(50, 50, 48, 48);
        CMapPosWide w;
        w.SetFromPos(to);
        w.m_SubX = int16_t(w.m_SubX + dx);
        w.m_SubY = int16_t(w.m_SubY + dy);
        w.Normalize();
        to.SetFromWide(w);
        return from.AngleTo(to);
    };
    EXPECT_EQ(toward(0, 0), 0);
    EXPECT_EQ(toward(0, -50), 0);
    EXPECT_EQ(toward(50, 0), 64);
    EXPECT_EQ(toward(0, 50), 128);
    EXPECT_EQ(toward(-50, 0), 192);
    EXPECT_EQ(toward(96, -96), 32);
    EXPECT_EQ(toward(96, 96), 96);
    EXPECT_EQ(toward(-96, 96), 160);
    EXPECT_EQ(toward(-96, -96), 224);
    const uint8_t nne = toward(10, -100);
    EXPECT_GE(nne, 1);
    EXPECT_LE(nne, 31);
    // Bisection 16, 8, 4, 6, 5: the search ends after the move by 1.
    EXPECT_EQ(nne, 5);
    EXPECT_EQ(toward(100, -10), 59);
    EXPECT_EQ(toward(10, 100), 123);
    EXPECT_EQ(toward(-10, 100), 133);
    EXPECT_EQ(toward(-10, -100), 251);
    // Far apart positions must not overflow the bisection's products.
    EXPECT_EQ(CMapPos(0, 0, 0, 0).AngleTo(CMapPos(199, 150, 95, 95)) > 64, true);

    EXPECT_EQ(AngleStepX(64, 96), 96);
    EXPECT_EQ(AngleStepY(64, 96), 0);
    EXPECT_EQ(AngleStepY(0, 96), -96);
    EXPECT_EQ(AngleStepX(192, 96), -96);
    EXPECT_EQ(AngleStepY(128, 96), 96);
    EXPECT_EQ(AngleStepX(0, 96), 0);
    // The sign goes on after the shift: the west-south-west step rounds toward zero.
    EXPECT_EQ(AngleStepX(160, 1), 0);
    EXPECT_EQ(AngleStepX(32, 100), 70);
    EXPECT_EQ(AngleStepX(160, 100), -70);
}
