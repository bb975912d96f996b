// The week clock's time left and end of the week, the notoriety list and the entrances of
// charity and municipal buildings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "ai/gang_leader.h"
#include "host/display.h"
#include "city_view_fixture.h"
#include "gang/gangster.h"
#include "map/civic.h"
#include "map/street_tile.h"
#include "map/tests/map_fixture.h"
#include "shell/input.h"
#include "shell/shell_globals.h"
#include "ui/game_clock.h"
#include "ui/window_manager.h"
#include "weekly/week_end_notice.h"

namespace {

// The clock ----------------------------------------------------------------------------------

class WeekClock : public CityViewScreen {
protected:
    // m_NoThread set means that no simulation thread ticks the city, so the tests drive Tick and
    // GetWeekTimeLeft themselves. Tests that need the waiting path clear it again.
    void SetUp() override {
        CityViewScreen::SetUp();
        City().m_NoThread = 1;
        City().m_WeekEnding = 0;
        City().m_TickIdle = 0;
    }
    // The clock value at which a finished week is held, 60 units before its full length: with a
    // start of 1000 and a length of 720000 that is 720940.
    uint32_t End() { return City().m_WeekStartClock + City().m_WeekLength - 60; }
};

TEST_F(WeekClock, TheTimeLeftIsTheWeeksFractionAndStopsSixtyUnitsShortOfTheEnd) {
    city& c = City();
    // The cases straddle the stop at 719940 elapsed units: 719939 passes unchanged, 719940 is the
    // last value kept, and 800000 is pulled back to a clock of 720940.
    struct Case {
        uint32_t elapsed;
        uint32_t clockAfter;
    } cases[] = {{0, 1000}, {360000, 361000}, {719939, 720939}, {719940, 720940}, {800000, 720940}};
    for (const Case& k : cases) {
        c.m_GameClock = c.m_WeekStartClock + k.elapsed;
        const uint32_t left = c.GetWeekTimeLeft();
        EXPECT_EQ(c.m_GameClock, k.clockAfter) << k.elapsed;
        // The time left is computed from the clock after it was held back, so a week that has run
        // out still reports 60 units times the scale, not zero.
        EXPECT_EQ(left, (c.m_WeekLength + c.m_WeekStartClock - c.m_GameClock) * c.m_ClockScale) << k.elapsed;
    }
    EXPECT_EQ(FindWindowOfType(18, 0), -1) << "without the planning flag the week only stops";
    // A clock behind the week's start (a wrapped start) is left alone.
    c.m_WeekStartClock = 0xFFFFFF00u;
    // Compared as plain numbers 5 lies before the start, although the unsigned difference would
    // wrap round to 261.
    c.m_GameClock = 5;
    c.GetWeekTimeLeft();
    EXPECT_EQ(c.m_GameClock, 5u);
}

TEST_F(WeekClock, TheEndOfTheWeekRunsOnceAfterTheTickHasParked) {
    city& c = City();
    // The planning flag allows the week to end, but 700000 elapsed units are still short of
    // 719940, so the query opens nothing.
    c.m_WeekEnding = 1;
    c.m_GameClock = c.m_WeekStartClock + 700000;
    c.GetWeekTimeLeft();
    EXPECT_EQ(FindWindowOfType(18, 0), -1) << "not before the week has run out";

    c.m_GameClock = c.m_WeekStartClock + c.m_WeekLength;
    c.GetWeekTimeLeft();
    EXPECT_EQ(c.m_GameClock, End());
    EXPECT_EQ(c.m_TickIdle.load(), 1) << "without a simulation thread the tick parks inline";
    // FindWindowOfType gives the window's index or -1, so 0 is a valid find.
    const int notice = FindWindowOfType(18, 0);
    ASSERT_GE(notice, 0) << "the week-ended notice";
    int32_t w = 0, h = 0;
    GetWindowAt(notice)->GetOuterSize(&w, &h);
    EXPECT_EQ(GetWindowAt(notice)->m_nX, (640 - w) / 2) << "centred";
    const int windows = GetWindowCount();
    // The clock is pushed past the end a second time with the notice still open: it must be held
    // back again, but the window count may not grow.
    c.m_GameClock += 500;
    c.GetWeekTimeLeft();
    EXPECT_EQ(GetWindowCount(), windows) << "not again while the notice is open";
    EXPECT_EQ(c.m_GameClock, End());
}

TEST_F(WeekClock, WithASimulationThreadTheEndWaitsForItsTickAndGivesUpAfterATimeOut) {
    city& c = City();
    // With the flag cleared the query counts on another thread to park the tick. No such thread
    // runs here, so the test plays its part through m_TickIdle.
    c.m_NoThread = 0;
    c.m_WeekEnding = 1;
    c.m_GameClock = c.m_WeekStartClock + c.m_WeekLength;
    // Nobody ticks: the wait times out on the virtual clock and the week stays open.
    std::thread query([&] { c.GetWeekTimeLeft(); });
    // The clock may move only once the query is really waiting. Advanced earlier, the time would
    // pass before the wait began and the join could hang.
    ASSERT_TRUE(m_Clock->waitForTimedWaiters(1));
    m_Clock->advance(1000);
    query.join();
    EXPECT_EQ(FindWindowOfType(18, 0), -1);
    // The clock is held at the end even though the wait failed, so a later query finds the week
    // run out and can try again.
    EXPECT_EQ(c.m_GameClock, End());
    // The tick parks while the query waits: the week ends.
    std::thread again([&] { c.GetWeekTimeLeft(); });
    ASSERT_TRUE(m_Clock->waitForTimedWaiters(1));
    // The idle mark is set before the clock moves, so the query finds it when it wakes. The short
    // step of 5 is enough for that wake-up, while the full 1000 above ran into the time-out.
    c.m_TickIdle = 1;
    m_Clock->advance(5);
    again.join();
    EXPECT_GE(FindWindowOfType(18, 0), 0);
}

TEST_F(WeekClock, HoldingTheWorldLockTheTickParksInlineInsteadOfWaiting) {
    city& c = City();
    c.m_NoThread = 0;
    c.m_WeekEnding = 1;
    c.m_GameClock = c.m_WeekStartClock + c.m_WeekLength;
    // The lock is held by the very thread that asks. The test never advances the virtual clock, so
    // a timed wait would not come back; the query has to park the tick itself.
    host::CriticalSectionLock hold(WorldLock);
    c.GetWeekTimeLeft();
    EXPECT_EQ(c.m_TickIdle.load(), 1);
    EXPECT_GE(FindWindowOfType(18, 0), 0);
}

TEST_F(WeekClock, ANewGamesWeekRunsOutAtTopSpeedAndClosingTheNoticeStartsTheNext) {
    city& c = City();
    c.m_WeekEnding = 1;  // a new game waits on the management screens
    // Layer 1 is the management screens. ResumeMapLayer leaves them for the map and clears the
    // week-ending flag, without which the loop below would stop before its first tick.
    SetWindowLayer(1);
    ResumeMapLayer();
    ASSERT_EQ(c.m_WeekEnding.load(), 0) << "the map layer starts the working week";
    c.m_TickStep = 10;
    int ticks = 0;
    // Tick raises m_WeekEnding itself when the week is over. The bound of 5000 only keeps a week
    // that fails to end from looping for ever.
    while (!c.m_WeekEnding && ticks < 5000) {
        c.Tick();
        ++ticks;
    }
    // 300 clock units a tick at speed 10; the tick that finds the week over still counts.
    EXPECT_EQ(ticks, static_cast<int>((c.m_WeekLength - 60 + 299) / 300 + 1));
    EXPECT_EQ(FindWindowOfType(18, 0), -1) << "the end waits for the main thread";

    c.GetWeekTimeLeft();  // the clock window's query on the main thread
    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_EQ(c.m_TickStep, 1) << "back to normal speed";
    const int index = FindWindowOfType(18, 0);
    ASSERT_GE(index, 0);
    auto* notice = dynamic_cast<CWeekEndNotice*>(GetWindowAt(index));
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->m_pszText, nullptr);
    EXPECT_STREQ(notice->m_pszText, "Week 1 has ended.");
    EXPECT_EQ(notice->m_pszCaption, nullptr) << "no caption";
    // Only the low seven bits of the frame number are looked at; the top bit may be set or not.
    EXPECT_NE(notice->m_anButtonFrames[0] & 0x7F, 0);
    for (int b = 1; b < 4; ++b) EXPECT_EQ(notice->m_anButtonFrames[b], 0) << "one button, not " << b + 1;

    // Enter down and up closes it: the new week's time starts now, on the management screens.
    c.m_GameClock += 777;
    // The press alone must leave the notice open; it closes on the update that sees the key
    // released.
    KeyStateTable[28] = 1;
    notice->Update();
    EXPECT_EQ(notice->m_bClosed, 0);
    KeyStateTable[28] = 0;
    notice->Update();
    EXPECT_EQ(notice->m_bClosed, 1);
    EXPECT_EQ(c.m_WeekStartClock, c.m_GameClock);
    EXPECT_EQ(GetWindowLayer(), 1);
    ResumeMapLayer();
    EXPECT_EQ(c.m_WeekEnding.load(), 0);
    c.Tick();
    // One tick at speed 1 adds 30 clock units, a tenth of the 300 at speed 10.
    EXPECT_EQ(c.m_GameClock, c.m_WeekStartClock + 30) << "week 2 runs";
    // Scaled, a whole week nearly fills the 32-bit range. After 30 units the answer must therefore
    // still lie within 100 scaled units of the top; a start left at the old week would give far
    // less.
    EXPECT_GT(c.GetWeekTimeLeft(), 0xFFFFFFFFu - c.m_ClockScale * 100);
}

TEST_F(WeekClock, TheNoticeWaitsForThePlayerAlsoInANetworkGameAndWhileHeTypes) {
    city& c = City();
    CClock clock;
    // The global clock window is replaced by a local one so that its button flag can be watched.
    // The old pointer has to be put back before the local object goes out of scope.
    CClock* const savedClock = g_pClock;
    g_pClock = &clock;
    c.m_WeekEnding = 1;
    c.m_GameClock = c.m_WeekStartClock + c.m_WeekLength;
    c.GetWeekTimeLeft();
    auto* notice = dynamic_cast<CWeekEndNotice*>(GetWindowAt(FindWindowOfType(18, 0)));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(clock.m_bButtons, 0) << "no speed buttons while the notice stands";
    EXPECT_EQ(clock.HitTest(), 0);
    // The notice on the screen (MAP_VIEW_PNG_DIR keeps the picture to be looked at).
    notice->Draw();
    size_t drawn = 0;
    // Counts the pixels that are not colour 0; more than 6000, half of a 200 by 60 area, must have
    // been drawn.
    for (uint8_t p : m_World->Screen()) drawn += p != 0;
    EXPECT_GT(drawn, 200u * 60u / 2) << "the box and its text";
    ASSERT_EQ(m_World->device().Flip(), 1);
    // The picture is written only when the environment variable is set, so an ordinary run leaves
    // no file behind.
    if (const char* dir = std::getenv("MAP_VIEW_PNG_DIR")) {
        EXPECT_TRUE(host::saveScreenshot((std::filesystem::path(dir) / "week_end_notice.png").string()));
    }
    m_Net->m_bNetworkGame = 1;
    // 400 updates without any input show that the notice does not close by itself in a network
    // game.
    for (int frame = 0; frame < 400; ++frame) notice->Update();
    EXPECT_EQ(notice->m_bClosed, 0) << "every player closes his own notice";
    m_Net->m_bNetworkGame = 0;
    // Enter pressed and released while a text field has the keyboard is the field's.
    KeyboardTaken = 1;
    KeyStateTable[28] = 1;
    notice->Update();
    KeyStateTable[28] = 0;
    notice->Update();
    EXPECT_EQ(notice->m_bClosed, 0);
    KeyboardTaken = 0;
    KeyStateTable[28] = 1;
    notice->Update();
    KeyStateTable[28] = 0;
    notice->Update();
    EXPECT_EQ(notice->m_bClosed, 1);
    ResumeMapLayer();
    EXPECT_EQ(clock.m_bButtons, 1) << "the city map brings them back";
    g_pClock = savedClock;
}

// The notice's one button: a press beside it does nothing; released over it, the notice closes
// and the management screens take over.
TEST_F(WeekClock, TheNoticeClosesOnAMouseReleaseOverItsButton) {
    city& c = City();
    c.m_WeekEnding = 1;
    c.m_GameClock = c.m_WeekStartClock + c.m_WeekLength;
    c.GetWeekTimeLeft();
    auto* notice = dynamic_cast<CWeekEndNotice*>(GetWindowAt(FindWindowOfType(18, 0)));
    ASSERT_NE(notice, nullptr);
    // The OR of the three frames is 0 only if every one of them is 0.
    EXPECT_EQ(notice->m_anButtonFrames[1] | notice->m_anButtonFrames[2] | notice->m_anButtonFrames[3], 0)
        << "one button";
    int32_t onX = -1, onY = -1, offX = -1, offY = -1;
    // Finds the points by asking HitTest instead of fixing coordinates: 408 is the button, 9 the
    // box beside it. The scan goes row by row and stops at the first button point, so the point
    // beside it comes from before that.
    for (int32_t y = notice->m_nY; y < notice->m_nY + notice->m_nHeight && onX < 0; ++y)
        for (int32_t x = notice->m_nX; x < notice->m_nX + notice->m_nWidth && onX < 0; ++x) {
            MouseX = x;
            MouseY = y;
            const int32_t hit = notice->HitTest();
            if (hit == 408) onX = x, onY = y;
            else if (hit == 9 && offX < 0) offX = x, offY = y;
        }
    ASSERT_GE(onX, 0) << "the button is under some point of the box";
    ASSERT_GE(offX, 0);
    // The hover flag is set by hand for the clicks and cleared again at the end of the test.
    notice->m_bHover = 1;
    // A click takes two updates, one that sees the button down and one that sees it up, because
    // the notice acts on the release.
    const auto click = [&](int32_t x, int32_t y) {
        MouseX = x;
        MouseY = y;
        g_LeftButtonState = 1;
        notice->Update();
        g_LeftButtonState = 0;
        notice->Update();
    };
    // Keys typed while the box stood are not left for the screens it opens.
    CInput input;
    // The input object is local, so g_pInput is set back to null before the test ends.
    g_pInput = &input;
    input.AddTypedChar('x');
    click(offX, offY);
    EXPECT_EQ(notice->m_bClosed, 0) << "beside the button";
    click(onX, onY);
    uint8_t typed = 0;
    EXPECT_EQ(input.GetTypedChar(&typed), 0) << "the keyboard buffer flushed";
    g_pInput = nullptr;
    EXPECT_EQ(notice->m_bClosed, 1);
    EXPECT_EQ(c.m_WeekStartClock, c.m_GameClock);
    EXPECT_EQ(GetWindowLayer(), 1) << "the management screens";
    notice->m_bHover = 0;
}

// The notoriety list -------------------------------------------------------------------------

class Notoriety : public MapTest {
protected:
    // Makes a member of any gang class with the given score, which is kept in m_nSuspicion as 16
    // bits; the gang is 0 unless named.
    template <class T = CHood>
    T* Member(int score, int gang = 0) {
        T* m = Make<T>();
        m->m_nSuspicion = static_cast<int16_t>(score);
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gang);
        return m;
    }
    // The list lives in the city's scratch array, and only the first m_ScratchCount entries count.
    std::vector<CPerson*> List() const {
        return std::vector<CPerson*>(m_City->m_Scratch, m_City->m_Scratch + m_City->m_ScratchCount);
    }
};

TEST_F(Notoriety, TheListHoldsTheSixMostNotoriousInOfferOrderOnTies) {
    city& c = *m_City;
    // 9 and 10 stand on either side of the lowest score admitted: 10 gets in, 9 does not.
    CHood* nine = Member(9);
    CHood* ten = Member(10);
    CHood* held = Member(90);
    held->m_dwMemberFlags.m_bHeld = 1;
    CHood* a = Member(50);
    CHood* b = Member(50);
    CHood* top = Member(80);
    for (CHood* m : {nine, ten, held, a, b, top}) c.OfferNotoriety(m);
    EXPECT_EQ(List(), (std::vector<CPerson*>{top, a, b, ten})) << "9 and a held member stay out; ties keep order";

    // Two more members bring the four entries up to the full six, so the offers that follow must
    // push someone out or be turned away.
    CHood* c20 = Member(20);
    CHood* c30 = Member(30);
    c.OfferNotoriety(c20);
    c.OfferNotoriety(c30);
    ASSERT_EQ(c.m_ScratchCount, 6);
    EXPECT_EQ(List(), (std::vector<CPerson*>{top, a, b, c30, c20, ten}));
    c.OfferNotoriety(Member(10));
    EXPECT_EQ(List().back(), ten) << "a seventh equal to entry 5 stays out";
    // 40 goes in behind the two 50s and ahead of 30, which moves the rest down and pushes the 10
    // off the end.
    CHood* c40 = Member(40);
    c.OfferNotoriety(c40);
    EXPECT_EQ(List(), (std::vector<CPerson*>{top, a, b, c40, c30, c20})) << "entry 5 drops out";
    // Nothing looks for a member already listed: the second 80 goes behind the first and the 20
    // falls out.
    c.OfferNotoriety(top);
    EXPECT_EQ(List(), (std::vector<CPerson*>{top, top, a, b, c40, c30})) << "offered twice, held twice";
}

TEST_F(Notoriety, TheWeeklyRebuildWalksTheGangsAndMakesTheListKnownToAll) {
    city& c = *m_City;
    // All six share the score 15, and ties keep the order of offering, so the finished list shows
    // the order of the walk: leader, lieutenant, his hoods, his sub-leaders, their followers, then
    // the civilians.
    CGangLeader* leader = Member<CGangLeader>(15, 1);
    c.m_Gangs[1] = leader;
    CLieutenant* lieutenant = Member<CLieutenant>(15, 1);
    CHood* teamHood = Member(15, 1);
    CGangster* gangster = Member<CGangster>(15, 1);
    CHood* follower = Member(15, 1);
    leader->m_Lieutenants.AddUnique(lieutenant);
    lieutenant->m_Hoods.AddUnique(teamHood);
    lieutenant->m_SubLeaders.AddUnique(gangster);
    gangster->m_Followers.AddUnique(follower);
    CHood* stray = Member(15, 2);
    c.m_Civilians.AddUnique(stray);
    // A leftover entry is planted first. If the rebuild did not empty the list, the stray would
    // stand at the front instead of at the end.
    c.m_Scratch[0] = stray;
    c.m_ScratchCount = 1;
    c.UpdateNotorietyList();
    EXPECT_EQ(List(), (std::vector<CPerson*>{leader, lieutenant, teamHood, gangster, follower, stray}));
    for (CPerson* p : List())
        for (int g = 0; g < 4; ++g) EXPECT_TRUE(static_cast<CGangMember*>(p)->IsKnownToGang(g)) << g;
    c.m_Civilians.Remove(stray);
    c.m_Gangs[1] = nullptr;
}

// Entrances ------------------------------------------------------------------------------------

class Entrances : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        MakeMap();
        CBuildingLayout doors;
        for (uint8_t& d : doors.m_Doors) d = 48;
        // Layout 0 keeps its default doors and layout 1 has every door byte set; Building chooses
        // between them through the tile's m_Location.
        m_City->m_BuildingLayouts = {CBuildingLayout{}, doors};
        // Streets all round the inner tiles of block (10, 10).
        for (int i = 50; i < 55; ++i)
            for (int j : {50, 54}) {
                Street(i, j);
                Street(j, i);
            }
    }
    void Street(int x, int y) {
        auto* s = Put(x, y, new CStreetTile);
        s->m_Piece = 20;
        s->m_Class = 1;
    }
    template <class T>
    T* Building(int x, int y, int subType, bool door) {
        T* t = Put(x, y, new T);
        t->SetSubType(subType);
        t->GetGraphics()->m_Location = door ? 1 : 0;
        return t;
    }
    std::pair<int, int> Charity(int subType) {
        // Starting from -1, a search that reports success without writing a position shows up in
        // the comparison.
        int x = -1, y = -1;
        EXPECT_EQ(m_City->FindCharityEntrance(52, 53, subType, &x, &y), 1);
        return {x, y};
    }
    std::pair<int, int> Municipal(int subType) {
        int x = -1, y = -1;
        EXPECT_EQ(m_City->FindMunicipalEntrance(53, 51, subType, &x, &y), 1);
        return {x, y};
    }
};

TEST_F(Entrances, TheInnerTileWithADoorAndTheSmallestXThenYIsTheEntrance) {
    Building<CCharityBuilding>(53, 51, 2, true);
    Building<CCharityBuilding>(51, 53, 2, true);
    Building<CCharityBuilding>(51, 52, 2, true);
    // (51, 51) would come first by position but has no door, so (51, 52) wins: x decides before y,
    // which puts it ahead of (51, 53) and (53, 51).
    Building<CCharityBuilding>(51, 51, 2, false);
    Building<CCharityBuilding>(52, 51, 3, true);
    EXPECT_EQ(Charity(2), std::make_pair(51, 52));
    EXPECT_EQ(Charity(3), std::make_pair(52, 51));
    // The next block's corner is 50 + 5 in both directions, and the search still returns 1.
    EXPECT_EQ(Charity(1), std::make_pair(55, 55)) << "a block without one gives the next block's corner";
}

TEST_F(Entrances, AMunicipalBuildingWithoutADoorFallsBackToItsFirstTileInColumnOrder) {
    // (52, 53) is placed before (52, 52), so the order of placing cannot explain the result; (53,
    // 51) has the smallest y but loses on x.
    Building<CMunicipalBuilding>(52, 53, 4, false);
    Building<CMunicipalBuilding>(52, 52, 4, false);
    Building<CMunicipalBuilding>(53, 51, 4, false);
    EXPECT_EQ(Municipal(4), std::make_pair(52, 52));
    // This tile comes last in the scan, so only its door can bring it to the front.
    Building<CMunicipalBuilding>(53, 52, 4, true);
    EXPECT_EQ(Municipal(4), std::make_pair(53, 52)) << "a door wins over the scan";
    EXPECT_EQ(Municipal(6), std::make_pair(55, 55));
}

}  // namespace
