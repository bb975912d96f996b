// A generated city from the game's data: a restart builds the same streets and buildings again,
// a new city in a scenario ends the game instead, and a game played three weeks and loaded
// back from its weekly save plays on exactly as the game that went on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "city/tests/new_city_fixture.h"
#include "city/tests/saved_game_fixture.h"
#include "datakit/quellatro/people_sprites.h"
#include "ai/gang_leader.h"
#include "ai/tests/headless_game.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "host/files.h"
#include "movement/vehicle_kinds.h"
#include "people/task.h"
#include "persistence/save_slot_panel.h"
#include "screens/game_screen.h"
#include "ui/window_manager.h"
#include "weekly/last_week_report.h"

namespace {

// Names the chunk where two saved games part.
struct SavedGames : SavedGameTest {
    using SavedGameTest::FirstDifference;
};

class CityRestart : public NewCityFixture {
protected:
    void SetUp() override {
        NewCityFixture::SetUp();
        m_Panel.Init(nullptr);
    }
    void TearDown() override {
        m_Panel.Free();
        NewCityFixture::TearDown();
    }
    /// The streets and buildings: every block's type, and each gang's headquarters.
    std::string Layout() {
        const std::string d = Dump();
        std::string s = d.substr(0, d.find("\ncivilians"));
        for (size_t at = d.find("gang "); at != std::string::npos; at = d.find("gang ", at + 1))
            s += "\n" + d.substr(at, d.find(" cash", at) - at);
        // The street names the player finds his way by.
        for (const char* n : C().m_VertStreetNames) s += std::string("\nv ") + (n ? n : "");
        for (const char* n : C().m_HorzStreetNames) s += std::string("\nh ") + (n ? n : "");
        return s;
    }
    void Play(int ticks) {
        C().m_WeekEnding = 0;
        for (int i = 0; i < ticks; ++i) C().Tick();
    }
    std::vector<uint8_t> Bytes(const char* name) {
        std::vector<uint8_t> bytes;
        if (C().Save(name)) host::readWholeFile(name, bytes);
        return bytes;
    }
    CSaveSlotPanel m_Panel;
};

TEST_F(CityRestart, ARestartBuildsTheSameCityFromItsSeed) {
    ASSERT_EQ(Build(11), 1);
    C().m_InitialSeed = 11;
    ASSERT_EQ(C().LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
    const std::string layout = Layout();
    // The start hired named hoods from the records, which keep their marks through the reset.
    ASSERT_FALSE(C().m_Hoods.empty());
    EXPECT_TRUE(std::any_of(C().m_Hoods.begin(), C().m_Hoods.end(), [](const CHoodRecord& h) { return h.IsUsed(); }));
    Play(40);
    // A game long enough to have met every named hood: the rebuilt city offers them all again.
    for (CHoodRecord& h : C().m_Hoods) h.m_Bytes[0] = 1;
    m_Panel.RegenerateCity();
    EXPECT_EQ(Layout(), layout);
    EXPECT_EQ(C().m_InitialSeed, 11u);
    EXPECT_EQ(C().m_FaceSeed, 11) << "the same city dresses its people the same";
    EXPECT_EQ(C().m_GameOver, 0);
}

TEST_F(CityRestart, ANewCityInAScenarioEndsTheGame) {
    ASSERT_EQ(Build(12), 1);
    const char text[] = "Take the docks.";
    for (uint8_t tutorial : {0, 1}) {
        C().m_pScenarioText = new char[sizeof text];
        std::memcpy(C().m_pScenarioText, text, sizeof text);
        C().m_bTutorial = tutorial;
        C().m_GameOver = 0;
        const std::string before = Dump();
        m_Panel.BuildNewCity();
        EXPECT_EQ(C().m_GameOver, tutorial ? 6 : 1);
        EXPECT_EQ(Dump(), before) << "no city is built";
        delete[] C().m_pScenarioText;
        C().m_pScenarioText = nullptr;
    }
    // Outside a scenario another city is generated.
    C().m_GameOver = 0;
    const std::string before = Dump();
    GameRandomSeed(99);
    m_Panel.BuildNewCity();
    EXPECT_EQ(C().m_GameOver, 0);
    EXPECT_NE(Dump(), before);
    EXPECT_EQ(C().m_InitialSeed, 99u);
    EXPECT_EQ(C().m_FaceSeed, 99) << "another city, other costumes for the same ids";
}

TEST_F(CityRestart, AGeneratedCitySavedLoadedAndSavedAgainGivesTheSameBytes) {
    for (uint32_t seed : {7u, 11u}) {
        ASSERT_EQ(Build(seed), 1);
        ASSERT_EQ(C().LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
        const std::vector<uint8_t> first = Bytes("first.sav");
        ASSERT_FALSE(first.empty()) << seed;
        Play(80);
        const int32_t went = GameRandomPeek();
        ASSERT_EQ(C().Load("first.sav"), 1) << seed;
        EXPECT_TRUE(Bytes("again.sav") == first) << seed << ": " << SavedGames::FirstDifference("first.sav", "again.sav");
        // The loaded game draws the same numbers as the game that was saved.
        Play(80);
        EXPECT_EQ(GameRandomPeek(), went) << seed;
    }
}

TEST_F(CityRestart, ASavedGameKeepsTheTickCountersAndTheTurnsOfTheCarsAhead) {
    ASSERT_EQ(Build(7), 1);
    ASSERT_EQ(C().LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
    // An odd number of ticks: the next tick is a list pass, and cars ahead of a junction hold
    // the turns they will take there.
    Play(37);
    const uint8_t turn = C().m_Turn;
    const int32_t listTick = C().m_bListTick;
    auto turns = [this] {
        std::vector<uint32_t> t;
        for (CCar* car : C().m_Cars)
            for (const CCellReservation& r : car->m_Reservations) t.push_back(r.m_Bits & 0x600);
        return t;
    };
    const std::vector<uint32_t> before = turns();
    ASSERT_NE(std::count_if(before.begin(), before.end(), [](uint32_t b) { return b != 0; }), 0);
    const std::vector<uint8_t> first = Bytes("ticks.sav");
    ASSERT_FALSE(first.empty());
    Play(11);
    ASSERT_EQ(C().Load("ticks.sav"), 1);
    EXPECT_EQ(C().m_Turn, turn);
    EXPECT_EQ(C().m_bListTick, listTick);
    EXPECT_EQ(turns(), before);
    EXPECT_TRUE(Bytes("ticks2.sav") == first) << SavedGames::FirstDifference("ticks.sav", "ticks2.sav");
}

// Three weeks played whole, the weekly save written as the player leaves the planning phase;
// loaded from its slot, the game runs on tick for tick as the game that went on unbroken.
TEST_F(CityRestart, AWeeklySaveLoadedFromItsSlotPlaysOnAsTheUnbrokenGame) {
    constexpr int kOnTicks = 200;
    ASSERT_EQ(Build(7), 1);
    ASSERT_EQ(C().LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
    ASSERT_TRUE(host::createDirectory("Saved Games"));
    // Three whole weeks at the top speed, each with its end and the next week's turns.
    for (int week = 1; week <= 3; ++week) {
        const uint32_t start = C().m_GameClock;
        headlessgame::PlayWeek(C());
        ASSERT_GE(C().m_GameClock - start, C().m_WeekLength - 60) << "week " << week << " ran out";
    }
    ASSERT_EQ(C().m_WeekNumber, 3);
    // The planning phase's paper is composed before the player leaves the screens, where the
    // weekly save is written; the week held a tip-off, which the paper ages by an issue.
    ASSERT_NE(g_pLastWeekReport, nullptr);
    g_pLastWeekReport->AddCrimeEventId(777);
    const auto composePaper = [] {
        CGameScreen screens(0, 0, 640, 480);
        screens.RefreshNewspaper();
    };
    const auto tipOffAge = [] {
        for (const auto& r : g_pLastWeekReport->m_CrimeEventIds)
            if (r.m_Id == 777) return static_cast<int>(r.m_Age);
        return -1;
    };
    composePaper();
    ASSERT_EQ(tipOffAge(), 1);
    ASSERT_EQ(m_Panel.WeeklySave(), 1);
    ASSERT_TRUE(host::fileExists("Saved Games\\Week 4.012"));
    Play(kOnTicks);
    const int32_t wentPeek = GameRandomPeek();
    // A loaded game is back in that planning phase, and its paper, composed anew, ages the
    // tip-offs once more: all else is the unbroken game's.
    for (auto& r : g_pLastWeekReport->m_CrimeEventIds) ++r.m_Age;
    const std::vector<uint8_t> went = Bytes("went.sav");
    ASSERT_FALSE(went.empty());
    // Loaded from the weekly slot twice, the game runs the same ticks alike both times.
    int32_t peeks[2];
    for (int run = 0; run < 2; ++run) {
        m_Panel.ListSlots();
        m_Panel.SelectLoadSlot(11);
        ASSERT_EQ(m_Panel.Load(), 1) << run;
        // The player closes the load's message box.
        for (int index = FindWindowOfType(14, 0); index >= 0; index = FindWindowOfType(14, 0)) DestroyWindowAt(index);
        EXPECT_EQ(C().m_WeekNumber, 3);
        composePaper();
        EXPECT_EQ(tipOffAge(), 2) << "aged again by the paper after the load";
        Play(kOnTicks);
        peeks[run] = GameRandomPeek();
        ASSERT_FALSE(Bytes(run ? "second.sav" : "first.sav").empty());
    }
    EXPECT_EQ(peeks[0], peeks[1]);
    EXPECT_EQ(SavedGames::FirstDifference("first.sav", "second.sav"), "");
    // And alike the game that went on unbroken.
    EXPECT_EQ(peeks[0], wentPeek);
    EXPECT_EQ(SavedGames::FirstDifference("went.sav", "first.sav"), "");
}

// A hood of the player's gang sent to a street as the map's go-to tool sends a crew (the crew
// formed with the order), saved while he is on his way: loaded, he is where he was saved
// with his order, and walks on step for step as the game that went on unbroken.
TEST_F(CityRestart, AGangsterSavedOnHisWayLoadsAndWalksOnAsTheUnbrokenGame) {
    ASSERT_EQ(Build(7), 1);
    ASSERT_EQ(C().LoadStreetNames("Data\\street.ver", "Data\\street.hor"), 1);
    // The people's animations: their frames' step lengths carry a walker.
    ASSERT_TRUE(datakit::quellatro::writePeopleSprites(m_Install.path()));
    ASSERT_EQ(C().m_SpriteBank.Load("graphics\\PeopleSprites.dat"), 1);
    CGangLeader* gang = C().m_pPlayerGang;
    ASSERT_NE(gang, nullptr);
    // A hood of the first lieutenant, alone: the order makes him a crew's leader.
    CGangMember* hood = nullptr;
    for (CLieutenant* l : gang->m_Lieutenants)
        for (CGangMember* m : l->m_Hoods)
            if (!hood && m && m->IsAlive()) hood = m;
    ASSERT_NE(hood, nullptr);
    // Out on the street before the headquarters, as the map's band finds a member.
    CMapPos street = hood->m_Pos;
    ASSERT_TRUE(street.FindNearestStreet());
    hood->SetPosition(street);
    CMapPos target = hood->m_Pos;
    target.m_X = static_cast<int16_t>(std::min<int>(target.m_X + 12, C().m_TilesWide - 2));
    ASSERT_TRUE(target.FindNearestStreet());
    CList<CPerson> selection;
    selection.AddUnique(hood);
    COrder order(0, 1);
    order.m_Type = 0;
    order.m_Flags |= 0x2;
    order.m_TargetPos = target;
    CGangster* walker = gang->FormCrew(selection, &order);
    selection.Clear();
    ASSERT_NE(walker, nullptr);
    const int32_t id = walker->m_Id;
    const CMapPos start = walker->m_Pos;
    // Every tick is played, the week's end left out.
    auto run = [this](int ticks) {
        for (int i = 0; i < ticks; ++i) {
            C().m_WeekEnding = 0;
            C().Tick();
        }
    };
    // On his way: two tiles along his walk, not yet there.
    for (int ticks = 0; ticks < 2000; ticks += 10) {
        run(10);
        walker = dynamic_cast<CGangster*>(C().FindObjectById(id));
        ASSERT_NE(walker, nullptr);
        if (std::abs(walker->m_Pos.m_X - start.m_X) + std::abs(walker->m_Pos.m_Y - start.m_Y) >= 2) break;
    }
    ASSERT_GE(std::abs(walker->m_Pos.m_X - start.m_X) + std::abs(walker->m_Pos.m_Y - start.m_Y), 2);
    ASSERT_NE(walker->m_pTask, nullptr);
    ASSERT_EQ(walker->m_pTask->m_Order.m_Type, 0);
    ASSERT_NE(walker->m_pTask->m_Steps.Front(), nullptr) << "walking";
    const CMapPos saved = walker->m_Pos;
    const CMapPos heading = walker->m_pTask->m_Order.m_TargetPos;
    const std::vector<uint8_t> mid = Bytes("walk.sav");
    ASSERT_FALSE(mid.empty());
    auto track = [&](int ticks) {
        std::vector<CMapPos> at;
        for (int i = 0; i < ticks; i += 10) {
            run(10);
            auto* g = dynamic_cast<CGangster*>(C().FindObjectById(id));
            at.push_back(g ? g->m_Pos : CMapPos(-1, -1, 0, 0));
        }
        return at;
    };
    const std::vector<CMapPos> unbroken = track(600);
    ASSERT_EQ(C().Load("walk.sav"), 1);
    walker = dynamic_cast<CGangster*>(C().FindObjectById(id));
    ASSERT_NE(walker, nullptr);
    EXPECT_TRUE(walker->m_Pos == saved);
    ASSERT_NE(walker->m_pTask, nullptr);
    EXPECT_EQ(walker->m_pTask->m_Order.m_Type, 0);
    const CMapPos loadedTarget = walker->m_pTask->m_Order.m_TargetPos;
    EXPECT_TRUE(loadedTarget == heading) << loadedTarget.m_X << "," << loadedTarget.m_Y << " against " << heading.m_X
                                         << "," << heading.m_Y << " (given " << target.m_X << "," << target.m_Y << ")";
    EXPECT_NE(walker->m_pTask->m_Steps.Front(), nullptr);
    const std::vector<CMapPos> loaded = track(600);
    ASSERT_EQ(loaded.size(), unbroken.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        EXPECT_TRUE(loaded[i] == unbroken[i]) << "after " << (i + 1) * 10 << " ticks: " << loaded[i].m_X << ","
                                              << loaded[i].m_Y << " against " << unbroken[i].m_X << "," << unbroken[i].m_Y;
    EXPECT_GE(std::abs(loaded.back().m_X - saved.m_X) + std::abs(loaded.back().m_Y - saved.m_Y), 2) << "he walks on";
}

}  // namespace
