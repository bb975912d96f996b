// Ambient movers and their companions: drift, bob, leaving the map and coming back, records.
#include <gtest/gtest.h>

#include "map/ambient_object.h"
#include "map/stream_io.h"
#include "map_fixture.h"
#include "mapview/tests/sprite_defs.h"

namespace {

// Checks how ambient movers and their companions are placed, animated, taken off the map and
// saved. The fixture makes the map first and then loads sprite definitions into its city, and the
// helpers set up a mover with two companions and look for an object in a tile's list. Tests that
// predict a random result seed the generator, work out the draws, and seed it again just before
// the call under test. Movement is measured in sub-units, 96 to a tile, and records go through a
// buffer and back.
class AmbientTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        MakeMap();
        LoadUniformSpriteDefs(*m_City, 6);
    }
    // Walks the tile's object list and compares pointers, so it proves that the object is linked
    // there and not just that its position says so. A place off the map has no tile and gives
    // false.
    bool IsOn(const CMapObject* o, int x, int y) const {
        CMapTile* t = m_City->GetTile(x, y);
        CMapObject* p = nullptr;
        if (t)
            for (int more = t->FirstObject(&p); more; more = t->NextObject(&p))
                if (p == o) return true;
        return false;
    }
    /// A mover with both companions, all on one tile moving (dx, dy), the companions at the
    /// given sub-x.
    CAmbientMover* Mover(int x, int y, int subX, int companionSubX, int dx, int dy) {
        CAmbientMover* m = Make<CAmbientMover>();
        m->m_DirX = dx;
        m->m_DirY = dy;
        // The mover stands at sub-y 48 and the companions at 40 and 56, eight sub-units to either
        // side of it.
        m->SetPosition(At(x, y, subX, 48));
        m->m_pFirstCompanion = new CAmbientObject;
        m->m_pSecondCompanion = new CAmbientObject;
        m->m_pFirstCompanion->SetPosition(At(x, y, companionSubX, 40));
        m->m_pSecondCompanion->SetPosition(At(x, y, companionSubX, 56));
        return m;
    }
};

TEST_F(AmbientTest, NewObjectsStartWithARandomFrameOfSetTwenty) {
    for (int i = 0; i < 20; ++i) {
        CAmbientObject o;
        EXPECT_EQ(o.m_Kind, 6);
        EXPECT_EQ(o.m_AnimSet, 20);
        EXPECT_LT(o.m_Frame, 6);
        EXPECT_EQ(o.m_Bob, 0);
        EXPECT_EQ(o.m_BobStep, 1);
        EXPECT_EQ(o.m_pRider, nullptr);
    }
}

TEST_F(AmbientTest, InitialiseGivesCompanionsByTheFirstDraw) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        GameRandomSeed(seed);
        CAmbientMover* m = Make<CAmbientMover>();
        // Seeded after the mover is made, so that draws taken while making it cannot shift the
        // result. The peek must leave the generator where it is, because Initialise has to draw
        // the same number.
        GameRandomSeed(seed + 100);
        int r = GameRandomPeek() % 3;
        m->Initialise();
        // A remainder of 0 gives the first companion alone, 1 the second alone and 2 both, so no
        // mover is left without a companion.
        EXPECT_EQ(m->m_pFirstCompanion != nullptr, r != 1) << seed;
        EXPECT_EQ(m->m_pSecondCompanion != nullptr, r != 0) << seed;
        EXPECT_TRUE(IsOn(m, m->m_Pos.m_X, m->m_Pos.m_Y));
    }
}

TEST_F(AmbientTest, PlaceAtRandomPutsTheCompanionsBesideTheMover) {
    // Sub-positions of (first, second) companion by direction, as letters of the three draws.
    struct Row {
        int dx, dy;
        // The first letter of each pair is the companion's sub-x, the second its sub-y; 'A' picks
        // letters[0].
        char first[2], second[2];
    } rows[] = {{1, 1, {'A', 'B'}, {'B', 'C'}},
                {1, -1, {'B', 'A'}, {'A', 'B'}},
                {-1, 1, {'C', 'B'}, {'B', 'A'}},
                {-1, -1, {'B', 'C'}, {'C', 'B'}}};
    bool seen[4] = {};
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // The draws in their order: tile x, tile y, direction x, direction y, A, B, C.
        GameRandomSeed(seed);
        int d[7];
        for (int& v : d) v = GameRandom();
        int x = d[0] % 200, y = d[1] % 160, dx = (d[2] & 1) ? 1 : -1, dy = (d[3] & 1) ? 1 : -1;
        // A lies in 27..40, B in 44..51 and C in 56..69, so A falls before the mover's 48 and C
        // after it.
        int letters[3] = {40 - d[4] % 14, 44 + d[5] % 8, 56 + d[6] % 14};

        CAmbientMover* m = Make<CAmbientMover>();
        m->m_pFirstCompanion = new CAmbientObject;
        m->m_pSecondCompanion = new CAmbientObject;
        // The same seed once more: making the companions draws their starting frames, and those
        // draws must not come before the seven predicted ones.
        GameRandomSeed(seed);
        m->PlaceAtRandom();
        ASSERT_EQ(m->m_Pos, At(x, y, 48, 48));
        ASSERT_EQ(m->m_DirX, dx);
        ASSERT_EQ(m->m_DirY, dy);
        // Packs the two steps into one index: (-1, -1) gives 0, (-1, 1) gives 2, (1, -1) gives 6
        // and (1, 1) gives 8.
        int dir = 3 * dx + dy + 4;
        EXPECT_EQ(m->m_Anim, m_City->m_DirByStep[dir]);
        EXPECT_EQ(m->m_Anim2, m_City->m_BackDirByStep[dir]);
        for (int i = 0; i < 4; ++i) {
            const Row& r = rows[i];
            if (r.dx != dx || r.dy != dy) continue;
            seen[i] = true;
            EXPECT_EQ(m->m_pFirstCompanion->m_Pos, At(x, y, letters[r.first[0] - 'A'], letters[r.first[1] - 'A']));
            EXPECT_EQ(m->m_pSecondCompanion->m_Pos, At(x, y, letters[r.second[0] - 'A'], letters[r.second[1] - 'A']));
        }
        for (CAmbientObject* c : {m->m_pFirstCompanion, m->m_pSecondCompanion}) {
            EXPECT_EQ(c->m_Anim, m->m_Anim);
            EXPECT_EQ(c->m_Anim2, m->m_Anim2);
            EXPECT_TRUE(IsOn(c, x, y));
        }
    }
    // Without this check a direction that none of the 200 seeds drew would pass untested.
    for (bool s : seen) EXPECT_TRUE(s);
}

TEST_F(AmbientTest, MovesFourSubUnitsPerUnitOfSpeedAndKeepsItsBobNearTen) {
    for (int speed : {1, 2, 4, 8, 10}) {
        SCOPED_TRACE(speed);
        m_City->m_TickStep = static_cast<uint8_t>(speed);
        CAmbientMover* m = Mover(100, 80, 48, 48, 1, -1);
        for (int tick = 0; tick < 40; ++tick) {
            // Tile and sub-position are joined into one number, so a step across a tile border,
            // such as from sub-x 92 to 0 of the next tile, still measures 4.
            int before = m->m_Pos.m_X * 96 + m->m_Pos.m_SubX, beforeY = m->m_Pos.m_Y * 96 + m->m_Pos.m_SubY;
            m->Animate();
            EXPECT_EQ(m->m_Pos.m_X * 96 + m->m_Pos.m_SubX - before, 4 * speed);
            EXPECT_EQ(m->m_Pos.m_Y * 96 + m->m_Pos.m_SubY - beforeY, -4 * speed);
            EXPECT_TRUE(IsOn(m, m->m_Pos.m_X, m->m_Pos.m_Y));
            EXPECT_TRUE(IsOn(m->m_pFirstCompanion, m->m_pFirstCompanion->m_Pos.m_X, m->m_pFirstCompanion->m_Pos.m_Y));
            // Out of -10..10 for one step at most, then back towards it.
            for (CAmbientObject* o : {static_cast<CAmbientObject*>(m), m->m_pFirstCompanion}) {
                bool out = o->m_Bob < -10 || o->m_Bob > 10;
                if (out) {
                    EXPECT_EQ(o->m_BobStep, o->m_Bob < 0 ? 1 : -1);
                }
                EXPECT_LE(std::abs(o->m_Bob), 10 + speed);
            }
            EXPECT_LT(m->m_Frame, 6);
        }
    }
}

TEST_F(AmbientTest, LeavingTheMapTogetherBringsThemBackInTheSameTick) {
    // One step of 4 takes the mover from 94 to 98 and the companions from 93 to 97, all past 95
    // and so into column 200.
    CAmbientMover* m = Mover(199, 70, 94, 93, 1, 1);
    m->Animate();
    // All three crossed x = 200 in this tick: placed anew, every one on a tile of the map.
    EXPECT_EQ(m->m_Pos.m_SubX, 48);
    // A mover that had merely stepped on would be at sub-y 52; 48 shows that it was placed anew.
    EXPECT_EQ(m->m_Pos.m_SubY, 48);
    EXPECT_TRUE(IsOn(m, m->m_Pos.m_X, m->m_Pos.m_Y));
    for (CAmbientObject* c : {m->m_pFirstCompanion, m->m_pSecondCompanion}) {
        EXPECT_EQ(c->m_Pos.m_X, m->m_Pos.m_X);
        EXPECT_EQ(c->m_Pos.m_Y, m->m_Pos.m_Y);
        EXPECT_TRUE(IsOn(c, c->m_Pos.m_X, c->m_Pos.m_Y));
    }
    EXPECT_TRUE(m_City->GetTile(199, 70)->m_pObjects == nullptr);
}

TEST_F(AmbientTest, CompanionsLeavingAloneDriftOffWhileTheMoverStays) {
    CAmbientMover* m = Mover(198, 70, 10, 94, 1, 1);
    m->Animate();
    CAmbientObject* c = m->m_pFirstCompanion;
    ASSERT_EQ(c->m_Pos.m_X, 199);
    int x = 0;
    for (int tick = 0; tick < 30; ++tick) {
        m->Animate();
        // Taken after the second Animate in all, which leaves 29 steps of 4 to measure below.
        if (tick == 0) x = c->m_Pos.m_X * 96 + c->m_Pos.m_SubX;
    }
    // The companions went off the east edge and keep going; the mover, still on, stays its course.
    EXPECT_GE(c->m_Pos.m_X, 200);
    EXPECT_EQ(c->m_Pos.m_X * 96 + c->m_Pos.m_SubX - x, 29 * 4);
    EXPECT_EQ(m->m_Pos.m_X, 199);
    // 31 steps from sub-x 10 of tile 198 make 134, which is sub-x 38 of tile 199.
    EXPECT_EQ(m->m_Pos.m_SubX, 10 + 31 * 4 - 96);
    EXPECT_TRUE(IsOn(m, 199, m->m_Pos.m_Y));
    // Once the mover too is off the map, all three come back at once.
    for (int tick = 0; tick < 40 && m->m_Pos.m_X == 199; ++tick) m->Animate();
    // From sub-x 38 the mover needs 15 more steps to pass 95; the limit of 40 merely keeps the
    // loop from running on.
    EXPECT_LT(c->m_Pos.m_X, 200);
    EXPECT_EQ(c->m_Pos.m_X, m->m_Pos.m_X);
}

TEST_F(AmbientTest, RecordsCarryTheCompanionsAndRefuseBadPresenceWords) {
    CAmbientMover* m = Mover(20, 30, 48, 40, -1, 1);
    m->m_Bob = -7;
    m->m_BobStep = -1;
    m->m_pFirstCompanion->m_Bob = 9;
    delete m->m_pSecondCompanion;
    m->m_pSecondCompanion = nullptr;
    CBuffer s;
    ASSERT_EQ(m->Save(s), 1);
    // Mover: 13 + bob, step, rider word, two directions, two presence words; one companion.
    EXPECT_EQ(s.GetSize(), 13u + 4 * 7 + 13 + 12);
    // The sizes add up to 66 bytes: 41 for the mover and 25 for its one companion.
    std::vector<uint8_t> bytes = BytesOf(s);

    s.Seek(0);
    CAmbientMover* back = Make<CAmbientMover>();
    ASSERT_EQ(back->Load(s), 1);
    EXPECT_EQ(back->m_Pos, m->m_Pos);
    EXPECT_EQ(back->m_Bob, -7);
    EXPECT_EQ(back->m_BobStep, -1);
    EXPECT_EQ(back->m_DirX, -1);
    EXPECT_EQ(back->m_DirY, 1);
    ASSERT_NE(back->m_pFirstCompanion, nullptr);
    EXPECT_EQ(back->m_pFirstCompanion->m_Pos, m->m_pFirstCompanion->m_Pos);
    EXPECT_EQ(back->m_pFirstCompanion->m_Bob, 9);
    EXPECT_EQ(back->m_pSecondCompanion, nullptr);
    // Loading must also link the companion into its tile's list, not just restore its position.
    EXPECT_TRUE(IsOn(back->m_pFirstCompanion, 20, 30));

    CBuffer w;
    ASSERT_EQ(m->SaveWorld(w), 1);
    EXPECT_EQ(BytesOf(w), bytes);

    // The rider's presence word (after the 13-byte record, bob and step) of 2 is refused.
    std::vector<uint8_t> bad = bytes;
    // Byte 21 begins the rider word: 13 bytes of record, then two words of four bytes. A presence
    // word may be 0 or 1.
    bad[13 + 8] = 2;
    SetBytes(s, bad);
    CAmbientMover* refused = Make<CAmbientMover>();
    EXPECT_EQ(refused->Load(s), 0);
    SetBytes(s, Cut(bytes));
    EXPECT_EQ(Make<CAmbientMover>()->Load(s), 0);

    // Riders nested deeper than any saved game holds are refused instead of followed.
    CAmbientObject* deep = Make<CAmbientObject>();
    CAmbientObject* at = deep;
    // Each turn hangs a new rider on the last one and moves on to it, giving a chain of twelve.
    // Save writes the whole chain; the limit is applied by Load.
    for (int i = 0; i < 12; ++i) at = at->m_pRider = new CAmbientObject;
    CBuffer d;
    ASSERT_EQ(deep->Save(d), 1);
    d.Seek(0);
    EXPECT_EQ(Make<CAmbientObject>()->Load(d), 0);
}

TEST_F(AmbientTest, TheCityKeepsFiftyMoversOnTheMap) {
    m_City->CreateAmbientMovers();
    ASSERT_EQ(m_City->m_AmbientMovers.m_Count, 50);
    for (int tick = 0; tick < 100; ++tick) m_City->AnimateAmbientMovers();
    m_City->PlaceAmbientMoversAtRandom();
    for (CAmbientMover* m : m_City->m_AmbientMovers) {
        EXPECT_EQ(m->m_Pos.m_SubX, 48);
        EXPECT_TRUE(IsOn(m, m->m_Pos.m_X, m->m_Pos.m_Y));
        EXPECT_TRUE(m->m_pFirstCompanion || m->m_pSecondCompanion);
    }
}

}  // namespace
