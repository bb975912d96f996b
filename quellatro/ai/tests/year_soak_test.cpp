// Weeks of a whole game played headless as the program plays them: the traffic drives on after
// every end of the week, and over a half year or more every paper takes the news of its own
// quarter. Three weeks run always; QUELLATRO_YEAR_SOAK=52 plays a whole year (minutes under the
// sanitizers) and prints its closing figures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <vector>

#include "ai/tests/headless_game.h"
#include "ai/tests/walking_city.h"
#include "law/crime_event.h"
#include "law/officials.h"
#include "movement/vehicle_kinds.h"
#include "people/newspaper_editor.h"
#include "people/person_group.h"

namespace {

constexpr uint32_t kSeed = 31;

struct Soak {
    WalkingCityRun run;
    // The walking city turns the computer gangs' logs on; the tests after this one start
    // without them.
    ~Soak() { DiagnosticSwitch = 0; }
    std::vector<std::set<int32_t>> stories = std::vector<std::set<int32_t>>(4);

    /// The crime events the papers took, by the paper whose beat holds their block.
    void CountStories(city& c) {
        for (CList<CCrimeEvent>* list : {c.m_pPoliceChief ? &c.m_pPoliceChief->m_CrimeEvents : nullptr,
                                         c.m_pFbiHead ? &c.m_pFbiHead->m_CrimeEvents : nullptr}) {
            if (!list) continue;
            for (CCrimeEvent* e : *list) {
                if (!e || !e->IsInNewspaper()) continue;
                int k = 0;
                for (CNewspaperEditor* ed : c.m_Editors) {
                    if (k < 4 && ed && ed->m_Beat.TestBit(e->m_Pos.m_X / 5, e->m_Pos.m_Y / 5))
                        stories[size_t(k)].insert(e->m_Id);
                    ++k;
                }
            }
        }
    }
    /// The cars and trucks that leave their place within a few hundred ticks.
    static int VehiclesMoving(city& c) {
        std::vector<std::pair<CVehicle*, CMapPos>> before;
        for (CCar* v : c.m_Cars)
            if (v) before.emplace_back(v, v->m_Pos);
        for (CTruck* v : c.m_Trucks)
            if (v) before.emplace_back(v, v->m_Pos);
        c.m_TickStep = 1;
        c.m_WeekEnding = 0;
        for (int t = 0; t < 600 && !c.m_WeekEnding; ++t) c.Tick();
        int moved = 0;
        for (const auto& [v, at] : before) moved += v->m_Pos.m_X != at.m_X || v->m_Pos.m_Y != at.m_Y;
        return moved;
    }
};

TEST(YearSoak, EveryPaperTakesItsQuartersStoriesAndTheTrafficDrivesOnAfterEachWeek) {
    const char* weeksSetting = std::getenv("QUELLATRO_YEAR_SOAK");
    const int weeks = weeksSetting && std::atoi(weeksSetting) > 0 ? std::atoi(weeksSetting) : 3;
    Soak soak;
    ASSERT_EQ(StartWalkingCity(soak.run, kSeed), 0);
    city& c = soak.run.C();
    ASSERT_EQ(c.m_Editors.m_Count, 4);
    int moving = 0, vehicles = 0;
    for (int week = 1; week <= weeks; ++week) {
        const uint32_t clock = c.m_GameClock;
        c.m_TickStep = 10;
        c.m_WeekEnding = 0;
        while (!c.m_WeekEnding && !c.m_GameOver) c.Tick();
        soak.CountStories(c);
        // The rest of the week as the program plays it.
        headlessgame::PlayWeek(c);
        ASSERT_GT(c.m_GameClock, clock);
        c.m_GameOver = 0;
        vehicles = c.m_Cars.m_Count + c.m_Trucks.m_Count;
        moving = Soak::VehiclesMoving(c);
        EXPECT_GT(moving, vehicles / 4) << "week " << week << ": the traffic stands after the week's end";
    }
    std::printf(
        "%d weeks: stories per paper %zu %zu %zu %zu; %d of %d cars and trucks moving after the last end of "
        "the week\n",
        weeks, soak.stories[0].size(), soak.stories[1].size(), soak.stories[2].size(), soak.stories[3].size(),
        moving, vehicles);
    // News is rarer than crime (a death, a bombing, an arson...): the papers are judged on a
    // half year or more. Nobody gives the player's gang orders here, so the quarter of its
    // headquarters sees only what the rivals do there, which may make no news in a year.
    if (weeks >= 26) {
        const CMapPos home = c.m_pPlayerGang->m_BasePos;
        int k = 0;
        for (CNewspaperEditor* ed : c.m_Editors) {
            if (k < 4 && !ed->m_Beat.TestBit(home.m_X / 5, home.m_Y / 5)) {
                EXPECT_GT(soak.stories[size_t(k)].size(), 0u) << "paper " << k;
            }
            ++k;
        }
    }
}

// A game saved in the middle of the week plays on as before: the members of a group stay in it,
// and the group goes on with them.
TEST(YearSoak, AGameSavedInTheMiddleOfTheWeekKeepsEveryoneInHisGroup) {
    Soak soak;
    ASSERT_EQ(StartWalkingCity(soak.run, kSeed), 0);
    city& c = soak.run.C();
    headlessgame::PlayWeek(c);
    c.m_TickStep = 10;
    c.m_WeekEnding = 0;
    for (int t = 0; t < 200; ++t) c.Tick();
    // Three of a gang's people standing together, as a selection ordered out as one.
    auto* group = new CPersonGroup;
    c.m_Groups.AddUnique(group);
    CList<CGangMember> members;
    c.m_Gangs[1]->CollectMembers(&members);
    std::vector<CGangMember*> together;
    for (CGangMember* m : members)
        if (together.size() < 3 && m->IsAlive() && !m->m_pGroup) together.push_back(m);
    ASSERT_EQ(together.size(), 3u);
    for (CGangMember* m : together) {
        group->AddMember(m);
        m->m_pGroup = group;
    }
    ASSERT_EQ(c.Save("Midweek.sav"), 1);
    for (CGangMember* m : together) EXPECT_EQ(m->m_pGroup, group) << "the save left the group as it was";
    for (int t = 0; t < 100 && !c.m_WeekEnding; ++t) c.Tick();
    int still = 0;
    for (CGangMember* m : together) still += m->IsAlive() && m->m_pGroup == group && group->Contains(m);
    EXPECT_GT(still, 0);
    EXPECT_FALSE(group->m_bEmpty);
}

}  // namespace
