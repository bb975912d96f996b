// A played fortnight of a new city on the generated data: citizens going about their errands
// catch the trams on the long legs of their walks, and at each week's end every tram's two
// load counters count exactly the riders aboard, before the week's reset and after it.
#include <gtest/gtest.h>

#include <algorithm>

#include "city/tests/new_city_fixture.h"
#include "movement/tram.h"
#include "people/person.h"
#include "people/task.h"
#include "ui/window_manager.h"

namespace {

class TramRidersGame : public NewCityFixture {
protected:
    void SetUp() override {
        NewCityFixture::SetUp();
        // The people's sprites: their frames carry the steps people walk.
        for (const datakit::GeneratorStep& s : datakit::generatorSteps("quellatro"))
            if (s.name == "people_sprites" || s.name == "vehicle_sprites") {
                ASSERT_TRUE(s.run(m_Install.path())) << s.name;
            }
    }
    /// The tram a ride step of the person's names, walking to its track or aboard.
    static const CTram* TramOf(CPerson* p) {
        for (CAction* a = p->FrontStep(); a; a = a->m_pNext)
            if (a->m_Kind == GOAL_VEHICLE)
                if (auto* t = dynamic_cast<const CTram*>(a->m_Data.m_Vehicle.m_pVehicle)) return t;
        return nullptr;
    }
    /// Every tram's counters against its riders; the riders aboard in all.
    int CheckCounters(const char* when) {
        int riders = 0;
        for (CTram* t : C().m_Trams) {
            const int n = t->m_Riders.m_Count;
            EXPECT_EQ(t->m_LoadCount[0], n) << when << ", tram " << t->m_Id;
            EXPECT_EQ(t->m_LoadCount[1], n) << when << ", tram " << t->m_Id;
            for (CTramRider* r : t->m_Riders)
                if (r->m_pRider) {
                    EXPECT_EQ(TramOf(r->m_pRider), t) << when << ", tram " << t->m_Id;
                }
            riders += n;
        }
        return riders;
    }
};

// A week at the top speed's step of 10.
constexpr int kTicksPerWeek = 2400;

TEST_F(TramRidersGame, CitizensRideTheTramsAndTheCountersMatchTheRidersAtEveryWeeksEnd) {
    ASSERT_EQ(Build(7), 1);
    city& c = C();
    ASSERT_EQ(c.LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
    ASSERT_EQ(c.LoadSpriteDefinitions(0), 1);
    ASSERT_GT(c.m_Trams.m_Count, 0);
    int mostAboard = 0, boardings = 0, ridersPutOff = 0;
    for (int week = 1; week <= 2; ++week) {
        SCOPED_TRACE(testing::Message() << "week " << week);
        c.m_WeekEnding = 0;
        c.StartWeekClock();
        c.m_GameClock = c.m_WeekStartClock = static_cast<uint32_t>(week - 1) * c.m_WeekLength;
        int aboard = 0;
        // Rides are short: past its middle, the week ends early when someone rides, so that its
        // reset has riders to put off.
        for (int i = 0; i < kTicksPerWeek && !c.m_WeekEnding && (i < kTicksPerWeek / 2 || aboard == 0); ++i) {
            c.m_TickStep = 10;
            c.Tick();
            int now = 0;
            for (CTram* t : c.m_Trams) now += t->m_Riders.m_Count;
            if (now > aboard) boardings += now - aboard;
            aboard = now;
            mostAboard = std::max(mostAboard, now);
        }
        const int atWeeksEnd = CheckCounters("before the reset");
        ridersPutOff += atWeeksEnd;
        c.EndOfWeek();
        EXPECT_EQ(CheckCounters("after the reset"), 0);
        int stillRiding = 0;
        for (CPerson* p : c.m_Civilians) stillRiding += TramOf(p) != nullptr;
        EXPECT_EQ(stillRiding, 0) << "riders the reset put off still ride";
        for (int type : {18, 14})
            for (int index = FindWindowOfType(type, 0); index >= 0; index = FindWindowOfType(type, 0))
                DestroyWindowAt(index);
    }
    EXPECT_GT(mostAboard, 0) << "nobody rode a tram";
    EXPECT_GT(ridersPutOff, 0) << "no week ended with riders aboard";
    RecordProperty("boardings", boardings);
    RecordProperty("most_aboard", mostAboard);
    RecordProperty("riders_put_off", ridersPutOff);
}

}  // namespace
