// The world's step: its guards, the order in which it steps vehicles, gangs, officials,
// economy managers and the object lists, the removal rules of the person lists, the groups'
// stagger, the speed keys at the top speeds and the length of the working week.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "city/battle_noise.h"
#include "city/city.h"
#include "foundation/random.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "law/officials.h"
#include "map/ambient_object.h"
#include "map/people.h"
#include "map/shot_impact.h"
#include "movement/train.h"
#include "movement/tram.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/person_group.h"
#include "shell/shell_globals.h"
#include "shell/tests/session_pools.h"
#include "mapview/tests/sprite_defs.h"
#include "ui/game_clock.h"

namespace {

// Runs the city's Tick on small hand-built cities and reads back what was stepped, in which order
// and how often. Recording classes replace the Tick or Update of real ones and append a name to
// g_Steps; some also append counters, which shows where the steps that leave no name of their own
// fall. These globals outlive a test, so the order fixture resets them in its set-up. Lists step
// only on every second tick, so a test either ticks twice or sets m_bListTick to 1 beforehand. The
// other tests watch the clock, the flags and the frames directly.
std::vector<std::string> g_Steps;
int g_GangVehicleTicks = 0;

/// An accountant's car that counts the gangs' pre-steps.
class GangCar : public CCar {
public:
    void Tick() override { ++g_GangVehicleTicks; }
};

int g_PoliceCarTicks = 0;

/// A police car left to the chief that counts the chief's vehicle steps.
class PoliceCar : public CCar {
public:
    // The chief's and the FBI head's loose vehicles both use this class and share the counter, so
    // a full round of the officials adds 2.
    void Tick() override { ++g_PoliceCarTicks; }
};

/// What the pre-steps and economy managers have counted when an object is stepped.
std::string Counts() {
    // The text reads " g4 o2 e0" when four gang cars and two officials' cars have ticked but no
    // economy manager has. The economy count is a sum over all managers, so one round of four
    // shows as e4.
    int gangs = 0, econ = 0;
    gangs = g_GangVehicleTicks;
    for (CAiEconomy& e : g_pCity->m_AiEconomies) econ += e.m_Ticks;
    const int officials = g_PoliceCarTicks;
    return " g" + std::to_string(gangs) + " o" + std::to_string(officials) + " e" + std::to_string(econ);
}

/// An object of a world class that records its step.
template <class Base>
class Rec : public Base {
public:
    explicit Rec(std::string name, bool counts = false) : m_Name(std::move(name)), m_bCounts(counts) {}
    // The base class's Tick is deliberately not called: the object stays as it was set up, and
    // what happens to it afterwards is the city's doing. The counters are read at this moment, not
    // at the end of the tick.
    void Tick() override { g_Steps.push_back(m_bCounts ? m_Name + Counts() : m_Name); }
    std::string m_Name;
    bool m_bCounts;
};

class RecGroup : public CPersonGroup {
public:
    // Groups are stepped through Update rather than Tick, so they need a recording class of their
    // own.
    int Update() override {
        g_Steps.push_back("group " + std::to_string(m_Id));
        return 1;
    }
};

class CityTickTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameRandomSeed(7);
        m_City = std::make_unique<city>();
        // The global has to be set before anything ticks, since Counts() and other code reach the
        // city through it.
        g_pCity = m_City.get();
        LoadUniformSpriteDefs(*m_City, 4);
    }
    void TearDown() override {
        // The global is cleared only after the city has gone, so destructors that look at g_pCity
        // still find it set.
        m_City.reset();
        g_pCity = nullptr;
    }

    // Declared before m_City, so the pools are built before the city and destroyed after it.
    SessionPools m_Pools;
    std::unique_ptr<city> m_City;
};

TEST_F(CityTickTest, HeldPausedOrOverTheTickStepsNothing) {
    struct Case {
        int32_t paused, weekEnding;
        int32_t idleAfter;  // the idle flag starts at 5 to show whether the tick wrote it
        bool runs;
    } cases[] = {
        {0, 0, 0, true},
        {1, 0, 5, false},  // paused: the idle flag is not touched
        {0, 1, 1, false},  // held or the week over
        {1, 1, 1, false},
    };
    // A single impact serves as the probe for the object lists: its frame moves only when the tick
    // gets as far as stepping them.
    m_City->m_ShotImpacts.AddUnique(new CShotImpact);
    CShotImpact* impact = ListAt(m_City->m_ShotImpacts, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.paused << c.weekEnding);
        m_City->m_Paused = c.paused;
        m_City->m_WeekEnding = c.weekEnding;
        m_City->m_TickIdle = 5;
        // Set again for each case because a tick that runs clears it. A refused tick must leave it
        // at 1, otherwise a pause would shift the rhythm of the lists.
        m_City->m_bListTick = 1;  // a tick that passes its guards steps the lists
        impact->m_Frame = 0;
        const uint32_t clock = m_City->m_GameClock;
        m_City->Tick();
        EXPECT_EQ(m_City->m_TickIdle, c.idleAfter);
        EXPECT_EQ(m_City->m_GameClock, c.runs ? clock + 30 : clock);
        EXPECT_EQ(impact->m_Frame, c.runs ? 1 : 0);
        EXPECT_EQ(m_City->m_bListTick, c.runs ? 0 : 1);
    }
}

TEST_F(CityTickTest, ListsStepOnEverySecondTickAndFinishedImpactsGoBackToTheirPool) {
    m_City->CreateAmbientMovers();
    ASSERT_EQ(m_City->m_AmbientMovers.m_Count, 50);
    CAmbientMover* mover = ListAt(m_City->m_AmbientMovers, 0);
    auto* impact = new CShotImpact;
    m_City->m_ShotImpacts.AddUnique(impact);
    // At speed 2 the clock gains 60 units a tick, and the list pass shows which objects follow the
    // speed: the mover advances two frames, the impact just one.
    m_City->m_TickStep = 2;

    // The first tick only arms the lists; the second steps them, by the game speed.
    int moverFrame = mover->m_Frame;
    m_City->Tick();
    EXPECT_EQ(impact->m_Frame, 0);
    EXPECT_EQ(mover->m_Frame, moverFrame);
    m_City->Tick();
    EXPECT_EQ(impact->m_Frame, 1);
    EXPECT_EQ(mover->m_Frame, (moverFrame + 2) % 4);
    // Two ticks of 30 x 2 units. The clock moves on both of them, although the lists were stepped
    // only on the second.
    EXPECT_EQ(m_City->m_GameClock, 120u);

    // Frames 2 and 3; the last one marks it finished, and the next pass takes it away.
    for (int i = 0; i < 6; ++i) m_City->Tick();
    EXPECT_EQ(impact->m_Finished, 1);
    ASSERT_EQ(m_City->m_ShotImpacts.m_Count, 1);
    m_City->Tick();
    m_City->Tick();
    EXPECT_EQ(m_City->m_ShotImpacts.m_Count, 0);
    // The free list hands records back at its head, so the impact just released must be the first
    // entry.
    EXPECT_EQ(*CShotImpact::FreeListHead(), impact) << "the record went back to the pool";
    EXPECT_EQ(m_City->m_AmbientMovers.m_Count, 50);
}

}  // namespace

namespace {

class CityTickOrderTest : public CityTickTest {
protected:
    void SetUp() override {
        CityTickTest::SetUp();
        g_Steps.clear();
        city& c = *m_City;
        // A block below m_BlocksWide gives the city a railway; a value equal to the width means
        // there is none, as a later test uses.
        c.m_RailBlock = 10;
        c.m_pTrain = new Rec<CTrain>("train", true);
        g_GangVehicleTicks = 0;
        for (int g = 0; g < 4; ++g) {
            c.m_Gangs[g] = new Rec<CGangLeader>("gang " + std::to_string(g));
            c.m_Gangs[g]->m_pAccountant = new CAccountant;
            m_GangCars.emplace_back(new GangCar);
            // The gangs' pre-step reaches this car through the accountant, apart from the leader's
            // own Tick, which is recorded later. The pointer is plain; m_GangCars keeps the car
            // alive.
            c.m_Gangs[g]->m_pAccountant->m_pVehicle = m_GangCars.back().get();
        }
        c.m_pPoliceChief = new Rec<CPoliceChief>("chief");
        g_PoliceCarTicks = 0;
        c.m_pPoliceChief->m_LooseCars.AddUnique(new PoliceCar);
        c.m_pFbiHead = new Rec<CFbiHead>("fbi");
        c.m_pFbiHead->m_LooseVehicles.AddUnique(new PoliceCar);
        c.m_pMayor = new Rec<CMayor>("mayor");
        c.m_Trams.AddUnique(new Rec<CTram>("tram", true));
        c.m_Trucks.AddUnique(new Rec<CTruck>("truck"));
        c.m_Cars.AddUnique(new Rec<CCar>("car", true));
        c.m_Owners.AddUnique(new Rec<CEntity>("owner"));
        // Ids 0 and 16 are equal modulo 16 and so fall on the same turn, while id 1 falls on
        // another.
        for (int id : {0, 1, 16}) {
            auto* g = new RecGroup;
            g->m_Id = id;
            c.m_Groups.AddUnique(g);
        }
        // Each list gets statuses that show its own removal rule. Civilians drop the dead but keep
        // the deleted, editors and attorneys keep even the dead, and the two hire lists drop both
        // kinds.
        AddPerson(c.m_Civilians, "civilian", kAlive, true);
        AddPerson(c.m_Civilians, "dead civilian", kDead, false);
        AddPerson(c.m_Civilians, "deleted civilian", kDeleted, true);
        AddPerson<CInformant>(c.m_Informants, "informant", kAlive, true);
        AddPerson<CInformant>(c.m_Informants, "dead informant", kDead, false);
        AddPerson<CNewspaperEditor>(c.m_Editors, "editor", kDead, true);
        AddPerson<CAttorney>(c.m_Attorneys, "attorney", kDead, true);
        AddPerson<CJudge>(c.m_Judges, "judge", kAlive, true);
        AddPerson<CHood>(c.m_HireHoods, "hood", kAlive, true);
        AddPerson<CHood>(c.m_HireHoods, "deleted hood", kDeleted, false);
        AddPerson<CAccountant>(c.m_HirePool, "pooled", kAlive, true);
        AddPerson<CAccountant>(c.m_HirePool, "dead pooled", kDead, false);
        AddPerson(c.m_LeavingPersons, "leaving", kDeleted, true);
    }
    // Adds a recording person with the given status to a list. The stays flag is the expected
    // outcome of a list pass: false means the city will let go of him without freeing him, so
    // m_Dropped takes him over.
    template <class T = CPerson, class L>
    void AddPerson(CList<L>& list, const std::string& name, uint32_t status, bool stays) {
        auto* p = new Rec<T>(name);
        p->SetStatus(status);
        list.AddUnique(p);
        if (!stays) m_Dropped.emplace_back(p);
    }
    void TearDown() override {
        // Persons a tick did not reach are still listed: the lists let go of them first.
        for (auto& p : m_Dropped) {
            CPerson* person = p.get();
            m_City->m_Civilians.Remove(person);
            if (auto* i = dynamic_cast<CInformant*>(person)) m_City->m_Informants.Remove(i);
            if (auto* h = dynamic_cast<CHood*>(person)) m_City->m_HireHoods.Remove(h);
            if (auto* m = dynamic_cast<CGangMember*>(person)) m_City->m_HirePool.Remove(m);
        }
        // This list only refers to persons who are owned elsewhere, so it is emptied before their
        // owners free them.
        m_City->m_ExtraTickPersons.RemoveAll();
        // The city goes before m_Dropped is cleared, so the persons are still alive while it is
        // being destroyed.
        CityTickTest::TearDown();
        m_Dropped.clear();
    }
    std::vector<std::unique_ptr<CPerson>> m_Dropped;  // left their lists, owned here
    std::vector<std::unique_ptr<GangCar>> m_GangCars;  // the accountants' cars, owned here
};

TEST_F(CityTickOrderTest, VehiclesGangsOfficialsAndEconomyEveryTickTheListsOnEverySecond) {
    m_City->Tick();
    // The train runs before any pre-step and sees only zeros. The tram already sees four gang cars
    // and two officials' cars, but still e0: the economy managers come after the vehicles.
    const std::vector<std::string> first = {"train g0 o0 e0", "tram g4 o2 e0", "truck", "car g4 o2 e0"};
    EXPECT_EQ(g_Steps, first);
    EXPECT_EQ(m_City->m_AiEconomies[0].m_Ticks, 1);
    g_Steps.clear();
    m_City->Tick();
    // The train now shows the totals left by the first tick, g4 o2 e4. By the tram's turn the
    // gangs and officials have stepped again, g8 o4, while the economy still stands at 4.
    const std::vector<std::string> second = {
        "train g4 o2 e4", "tram g8 o4 e4", "truck", "car g8 o4 e4",
        "owner", "group 0", "group 16",  // ((turn / 2) + id) & 15 is 0 for ids 0 and 16 at turn 1
        "civilian", "deleted civilian", "informant", "editor", "attorney", "judge", "hood", "pooled", "leaving",
        "gang 0", "gang 1", "gang 2", "gang 3", "chief", "fbi", "mayor"};
    EXPECT_EQ(g_Steps, second);
    EXPECT_EQ(m_City->m_Civilians.m_Count, 2) << "status 2 leaves, status 3 stays";
    EXPECT_EQ(m_City->m_Informants.m_Count, 1);
    EXPECT_EQ(m_City->m_HireHoods.m_Count, 1) << "the hire lists drop status 3 too";
    EXPECT_EQ(m_City->m_HirePool.m_Count, 1);
    EXPECT_EQ(m_City->m_Turn, 2);
}

TEST_F(CityTickOrderTest, GroupsAreSteppedOnceEvery32TicksStaggeredById) {
    std::vector<int> turns[3];
    // A group's turn comes round after 32 ticks, so 64 ticks show each group twice.
    for (int t = 0; t < 64; ++t) {
        g_Steps.clear();
        // Read before the tick, because Tick itself advances the turn.
        const int turn = m_City->m_Turn;
        m_City->Tick();
        for (const std::string& s : g_Steps)
            for (int i = 0; i < 3; ++i)
                if (s == "group " + std::to_string(i == 2 ? 16 : i)) turns[i].push_back(turn);
    }
    EXPECT_EQ(turns[0], (std::vector<int>{1, 33}));
    // At turn 31, (31 / 2 + 1) & 15 is 16 & 15, which is 0. Turn 30 gives the same sum, but the
    // lists are not stepped on even turns here.
    EXPECT_EQ(turns[1], (std::vector<int>{31, 63}));
    EXPECT_EQ(turns[2], turns[0]);
}

TEST_F(CityTickOrderTest, NoRailwayNoTrainAndAClientWithoutItsTurnStepsNothing) {
    m_City->m_RailBlock = m_City->m_BlocksWide;
    m_City->Tick();
    // With no train the tram is the first to record. Its counts are those of an ordinary first
    // tick, so the missing railway changes nothing else.
    EXPECT_EQ(g_Steps.front(), "tram g4 o2 e0");

    CNetSession net(nullptr);
    // A client of two players held at the end of its turn: the host's turn tick is missing.
    net.m_bNetworkGame = 1;
    net.m_Slots[0].m_Id = 5;
    net.m_Slots[1].m_Id = 6;
    net.m_ClientId = 6;
    net.m_HostId = 5;
    net.m_TurnStep = 19;
    net.dwHostClock = 1;
    g_pNetSession = &net;
    g_Steps.clear();
    m_City->m_TickIdle = 1;
    const uint32_t clock = m_City->m_GameClock;
    m_City->Tick();
    // The session lives on this test's stack, so the global must let go of it before the fixture
    // is torn down.
    g_pNetSession = nullptr;
    EXPECT_TRUE(g_Steps.empty());
    EXPECT_EQ(m_City->m_GameClock, clock);
    EXPECT_EQ(m_City->m_TickIdle, 0) << "the idle flag was cleared before the turn step";
}

TEST_F(CityTickOrderTest, ExtraTickPersonsAreTickedOnlyWhenNoSuperiorTicksThem) {
    auto* crewLeader = new CGangster;
    auto* lieutenant = new CLieutenant;
    // The hire pool owns these two superiors. They are plain objects without a recording Tick, so
    // they add no names to the log.
    m_City->m_HirePool.AddUnique(crewLeader);
    m_City->m_HirePool.AddUnique(lieutenant);
    CGangLeader* gang = m_City->m_Gangs[0];
    struct Case {
        const char* name;
        int superior;  // 0 crew leader, 1 second superior, 2 gang, 3 none
        bool listed;
    } cases[] = {{"crew listed", 0, true},  {"crew unlisted", 0, false}, {"lieutenant listed", 1, true},
                 {"lieutenant unlisted", 1, false}, {"gang listed", 2, true}, {"gang unlisted", 2, false},
                 {"nobody", 3, false}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        auto* h = new Rec<CHood>(c.name);
        // The hire list ticks him as well and logs the same name, which is why only a part of the
        // log is looked at below.
        m_City->m_HireHoods.AddUnique(h);  // owned there, ticked there too
        m_City->m_ExtraTickPersons.AddUnique(h);
        if (c.superior == 0) {
            h->m_pCrewLeader = crewLeader;
            if (c.listed) crewLeader->m_Followers.AddUnique(h);
        } else if (c.superior == 1) {
            h->m_pTeamLeader = lieutenant;
            if (c.listed) lieutenant->m_Hoods.AddUnique(h);
        } else if (c.superior == 2) {
            h->m_pBoss = gang;
            if (c.listed) gang->m_Members2.AddUnique(h);
        }
        // Expected are those whose superior does not have them on his list, since nobody else
        // would tick them. A listed member is left to his superior, and a person without any
        // superior is passed over.
        if (!c.listed && c.superior != 3) expected.push_back(c.name);
    }
    // He must be dropped from the list without being ticked, so his name is not among the expected
    // ones. No other list holds him, hence m_Dropped owns him.
    auto* gone = new Rec<CHood>("gone");
    gone->SetStatus(kDeleted);
    m_City->m_ExtraTickPersons.AddUnique(gone);
    m_Dropped.emplace_back(gone);
    m_City->m_bListTick = 1;
    m_City->Tick();
    std::vector<std::string> extra;
    bool inExtra = false;
    for (const std::string& s : g_Steps) {
        // The extra persons are stepped after the leaving persons and before the gangs, so these
        // two names bracket their part of the log.
        if (s == "leaving") inExtra = true;
        else if (s == "gang 0") inExtra = false;
        else if (inExtra) extra.push_back(s);
    }
    EXPECT_EQ(extra, expected);
    EXPECT_EQ(m_City->m_ExtraTickPersons.m_Count, 7) << "a status 3 person leaves the list";
    m_City->m_ExtraTickPersons.RemoveAll();
}

TEST_F(CityTickTest, AWeekRunsItsTicksByTheSpeedAndEndsWithin60UnitsOfItsEnd) {
    // The limit is tested before the clock is advanced, so each count is one more than the ticks
    // needed to reach 719940. At speed 10, 2399 ticks give 719700, the next gives 720000, and tick
    // 2401 sets the flag.
    struct Case {
        uint8_t speed;
        uint32_t start;
        uint32_t ticks;  // ticks that advance the clock until the week-ending flag is set
    } cases[] = {
        {1, 0, 23999},          // 30 x 23998 = 719940, the last 60 units: the week ends
        {10, 0, 2401},          // 300 x 2400 = 720000 units after the start, one increment past
        {1, 0xFFFF0000u, 23999}, // a clock that wraps inside the week still ends it
        {10, 0xFFFFFF00u, 2401},
    };
    m_City->m_WeekLength = 720000;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.speed) << " from " << c.start);
        m_City->m_TickStep = c.speed;
        // Clock and week start are equal, so the week is measured as their difference. Unsigned
        // subtraction keeps that right across the wrap: from 0xFFFFFF00 the first step of 300
        // already passes zero.
        m_City->m_GameClock = m_City->m_WeekStartClock = c.start;
        m_City->m_WeekEnding = 0;
        uint32_t ticks = 0;
        // The bound of 30000 lies above the longest expected run of 23999 and stops the loop if
        // the flag is never set.
        while (!m_City->m_WeekEnding && ticks < 30000) {
            m_City->Tick();
            ++ticks;
        }
        EXPECT_EQ(ticks, c.ticks);
        EXPECT_GE(m_City->m_GameClock - c.start, 720000u - 60u);
        const uint32_t clock = m_City->m_GameClock;
        m_City->Tick();
        EXPECT_EQ(m_City->m_TickIdle, 1);
        EXPECT_EQ(m_City->m_GameClock, clock) << "the week over keeps the clock";
    }
}

TEST_F(CityTickTest, AtTheTopSpeedsTheTickReadsTheSpeedKeys) {
    CClock clock;
    g_pClock = &clock;
    std::fill(std::begin(KeyStateTable), std::end(KeyStateTable), 0);
    KeyStateTable[27] = 0x80;  // "]": faster
    struct Case {
        int index;
        int speedAfter;
    } cases[] = {{2, 4}, {3, 10}, {4, 10}};
    for (const Case& c : cases) {
        // Set anew for each case, since the key may have moved the index during the previous tick.
        clock.m_nSpeedIndex = c.index;
        m_City->m_TickStep = static_cast<uint8_t>(clock.m_Speeds[c.index]);
        m_City->Tick();
        EXPECT_EQ(m_City->m_TickStep, c.speedAfter) << c.index;
    }
    // Key table and clock pointer are global and the clock is a local object, so both are put back
    // before the test returns.
    KeyStateTable[27] = 0;
    g_pClock = nullptr;
}

TEST_F(CityTickTest, ABattleNoiseBuildsUpThenShootsUntilItsBoutsAreOverAndLeaves) {
    auto* noise = CBattleNoise::Create(2, CMapPos(3, 4, 10, 20));
    ASSERT_NE(noise, nullptr);
    // A tile is 96 units wide, so tile 3 with offset 10 gives 298, and tile 4 with offset 20 gives
    // 404.
    EXPECT_EQ(noise->m_X, 3 * 96 + 10);
    EXPECT_EQ(noise->m_Y, 4 * 96 + 20);
    EXPECT_EQ(noise->m_Period % 8, 0u);
    m_City->m_PlainAllocs.AddUnique(noise);
    // With the flag set, the first tick of each pair steps the lists and the second does not, so
    // one round of the loop is exactly one step of the noise.
    m_City->m_bListTick = 1;
    int passes = 0;
    // The noise leaves the list by itself when it is over; the bound of 1000 turns one that never
    // ends into a failed check instead of an endless loop.
    while (m_City->m_PlainAllocs.m_Count && passes < 1000) {
        m_City->Tick();
        m_City->Tick();
        ++passes;
    }
    EXPECT_EQ(m_City->m_PlainAllocs.m_Count, 0);
    EXPECT_GT(passes, 16) << "two shots eight steps apart after the build-up";
}

}  // namespace
