// A working week of a generated city at the top speed: the city's tick runs its citizens for
// 2,401 ticks, and every living walker stays where walkers may be: on a building or a street.
#include <gtest/gtest.h>

#include "city/tests/map_build_fixture.h"
#include "map/map_tile.h"
#include "people/person.h"
#include "people/task.h"
#include "person_fixture.h"
#include "shell/tests/session_pools.h"

namespace {

class StreetLifeTest : public MapBuildTest {
protected:
    SessionPools m_Pools;
};

TEST_F(StreetLifeTest, AWeekAtTopSpeedKeepsEveryWalkerOnBuildingsAndStreets) {
    ASSERT_EQ(Build(21), 1);
    city& c = C();
    LoadPeopleAnimations(c);
    CBuildingLayout doors;
    for (uint8_t& d : doors.m_Doors) d = 48;
    c.m_BuildingLayouts.assign(4096, doors);
    c.m_DayLength = 12000;
    c.m_WeekLength = 720000;
    for (int i = 0; i < 300; ++i) {
        auto* p = new CPerson;
        p->Initialise();
        c.m_Civilians.AddUnique(p);
    }
    c.m_TickStep = 10;
    c.m_GameClock = c.m_WeekStartClock = 0;
    c.m_WeekEnding = 0;
    int ticks = 0, checks = 0, walked = 0;
    while (!c.m_WeekEnding && ticks < 3000) {
        c.Tick();
        if (++ticks % 100 != 0) continue;
        for (CPerson* p : c.m_Civilians) {
            if (p->GetStatus() != kAlive) continue;
            CMapTile* t = c.GetTile(p->m_Pos.m_X, p->m_Pos.m_Y);
            ASSERT_NE(t, nullptr) << "off the map at tick " << ticks;
            const int kind = t->GetKind();
            EXPECT_TRUE(kind == kTileStreet || (kind >= 1 && kind <= 11)) << "on tile kind " << kind;
            EXPECT_GE(p->m_Pos.m_SubX, 0);
            EXPECT_LT(p->m_Pos.m_SubX, 96);
            EXPECT_GE(p->m_Pos.m_SubY, 0);
            EXPECT_LT(p->m_Pos.m_SubY, 96);
            walked += kind == kTileStreet;
            ++checks;
        }
    }
    EXPECT_EQ(ticks, 2401);
    EXPECT_GT(checks, 0);
    EXPECT_GT(walked, 0) << "citizens went out on their errands";
}

}  // namespace
