// The gang object: construction, the leader's set-up, lookups, the tick walk, wages and the
// diplomacy names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frontend/game_setup.h"
#include "gang_city.h"
#include "host/clock.h"
#include "law/lawyer.h"
#include "movement/vehicle_kinds.h"
#include "people/target_tracker.h"

namespace {

using GangLeaderTest = GangCityTest;

// Counts the destructor calls of the four structs below, whatever pointer type the delete goes
// through, as the destructors are virtual. It outlives a test, so whoever reads it sets it to 0
// first.
int s_Deleted = 0;
struct CountedHood : CHood {
    ~CountedHood() override { ++s_Deleted; }
};
struct CountedLieutenant : CLieutenant {
    ~CountedLieutenant() override { ++s_Deleted; }
};
struct CountedGangster : CGangster {
    ~CountedGangster() override { ++s_Deleted; }
};
struct CountedAccountant : CAccountant {
    ~CountedAccountant() override { ++s_Deleted; }
};

TEST_F(GangLeaderTest, ConstructionDefaultsAndTheCharacterBySetting) {
    host::VirtualClock clock(123456);
    const struct {
        uint8_t opponents;
        // The record drawn is base + r % range: settings 0, 1 and 2 reach records 0-7, 8-15 and
        // 16-23, while 3 and 7 reach 0-23. With setting 2 and r % 8 = 5 the record is 21.
        int base, range;
    } settings[] = {{0, 0, 8}, {1, 8, 8}, {2, 16, 8}, {3, 0, 24}, {7, 0, 24}};
    for (const auto& s : settings) {
        m_City->m_Opponents = s.opponents;
        GameRandomSeed(77u + s.opponents);
        // Peek shows the number the next draw will give without using it up, so the constructor's
        // pick is known beforehand.
        const int32_t r = GameRandomPeek();
        CGangLeader g;
        const int32_t after = GameRandomPeek();
        // Seeding again and drawing once must bring the generator to the state the constructor
        // left it in. A second draw in there would shift the random results that follow.
        GameRandomSeed(77u + s.opponents);
        GameRandom();
        EXPECT_EQ(GameRandomPeek(), after) << "one draw";
        const int record = s.base + r % s.range;
        EXPECT_EQ(std::memcmp(g.m_Character.m_Traits, m_City->m_AiProfiles[record], 4), 0) << int(s.opponents);
        EXPECT_EQ(g.m_Character.m_Aggression, m_City->m_AiProfiles[record][4]);
        EXPECT_EQ(g.m_Character.m_Volatility, m_City->m_AiProfiles[record][5]);
        EXPECT_EQ(g.m_Character.m_Level, m_City->m_AiProfiles[record][6]);
    }
    CGangLeader g;
    EXPECT_EQ(g.m_CreationTick, 123456u);
    EXPECT_EQ(g.m_Kind, 30);
    const uint8_t options[30] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(std::memcmp(g.m_pOptionRecords, options, 30), 0);
    const struct {
        const char* field;
        int64_t value, expected;
    } fields[] = {
        {"cash", g.m_Cash, 0},
        {"budget", g.m_Budget, 0},
        {"wage state", g.m_WageState, 0},
        {"manpower", g.m_Manpower, 0},
        {"stance", g.m_abStance[1], 0},
        {"requested", g.m_abRequestedStance[2], 0},
        {"level", g.m_abDiplomacyLevel[3], 0},
        {"attitude seed", g.m_AttitudeSeeds[0], 0},
        {"stock", g.m_Stock[5], 0},
        {"goal count", g.m_GoalCounts[60], 0},
        {"hidden", g.m_nHiddenFunds, 0},
        {"straight weeks", g.m_nStraightWeeks, 0},
        {"eliminated", g.m_bEliminated, 0},
        {"headquarters x", g.m_BasePos.m_X, -1},
        {"hideaway x", g.m_BasePos2.m_X, -1},
        {"territory width", g.m_Territory.GetWidth(), 40},
        {"territory height", g.m_Territory.GetHeight(), 32},
        {"tile grid width", g.m_TileGridA.GetWidth(), 200},
        {"tile grid height", g.m_TileGridB.GetHeight(), 160},
        {"watched width", g.m_WatchedBlocks.GetWidth(), 40},
        {"lieutenants", g.m_Lieutenants.m_Count, 0},
        {"recruits", g.m_Candidates.m_Count, 0},
        {"first name", g.m_szFirstName[0], 0},
    };
    // The values were widened to int64_t so that one loop serves fields of different types. The
    // grid sizes belong together: 40 by 32 blocks of 5 by 5 tiles make 200 by 160 tiles.
    for (const auto& f : fields) EXPECT_EQ(f.value, f.expected) << f.field;
}

TEST_F(GangLeaderTest, DestructionFreesEveryOwnedObjectOnce) {
    s_Deleted = 0;
    auto* g = new CGangLeader;
    g->m_Lieutenants.AddUnique(new CountedLieutenant);
    g->m_Lieutenants2.AddUnique(new CountedLieutenant);
    g->m_Members.AddUnique(new CountedHood);
    g->m_Members2.AddUnique(new CountedHood);
    g->m_Gangsters.AddUnique(new CountedGangster);
    g->m_Candidates.AddUnique(new CountedHood);
    g->m_pAccountant = new CountedAccountant;
    g->m_pLawyer = new CountedHood;
    g->m_Vehicles.AddUnique(new CCar);
    g->m_Trackers.AddUnique(new CTargetTracker);
    delete g;
    // Two lieutenants, two hoods in the member lists, a gangster, a recruit, the accountant and
    // the lawyer make 8. The car and the tracker are not counting types and stay out of the sum.
    EXPECT_EQ(s_Deleted, 8);
}

TEST_F(GangLeaderTest, AGangGoingTakesItsPlacedVehiclesOffTheirTiles) {
    const CMapPos street = StreetOfPiece(0);
    ASSERT_NE(street.m_X, -1);
    CMapTile* tile = m_City->GetTile(street.m_X, street.m_Y);
    auto* g = new CGangLeader;
    auto* car = new CCar;
    car->SetPosition(street);
    // Follows the tile's object chain and compares addresses; o itself is not read.
    auto onTile = [tile](const CMapObject* o) {
        for (CMapObject* at = tile->m_pObjects; at; at = at->m_pNext)
            if (at == o) return true;
        return false;
    };
    // Without this the last check would also pass for a car that never stood on the tile.
    ASSERT_TRUE(onTile(car));
    g->m_Vehicles.AddUnique(car);
    delete g;
    // Walking the chain would read the freed car if it were still linked.
    EXPECT_FALSE(onTile(car));
}

TEST_F(GangLeaderTest, SetUpLeaderStartsHostilitiesAndDiplomacy) {
    // An odd negative amount shows how the budget's half is rounded: -7 / 2 is -3, where rounding
    // down would give -4.
    m_City->m_StartCash = -7;
    const struct {
        int rivalAggression;
        int gang;
        int towards;
        int hostility, status, level;
    } cases[] = {
        {126, 0, 1, 188, kCeaseFire, 12},  // the human gang against aggressive rivals
        {100, 0, 2, 155, kPeace, 7},
        {126, 1, 2, 122, kPeace, 2},  // two computer gangs
        {126, 1, 0, 188, kCeaseFire, 12},  // a computer gang against the human one
    };
    for (const auto& c : cases) {
        // All four gangs get the row's value, so whichever one counts as the rival has it. Between
        // the human gang and a computer gang 126 means a cease-fire, while between two computer
        // gangs the same 126 still gives peace.
        for (int g = 0; g < 4; ++g) Gang(g)->m_Character.m_Aggression = static_cast<uint8_t>(c.rivalAggression);
        CGangLeader* l = Gang(c.gang);
        l->SetUpLeader(nullptr);
        EXPECT_EQ(l->GetHostility(c.towards), c.hostility) << c.gang << " to " << c.towards;
        EXPECT_EQ(l->m_abStance[c.towards], c.status);
        EXPECT_EQ(l->m_abRequestedStance[c.towards], c.status);
        EXPECT_EQ(l->m_abLastStance[c.towards], c.status);
        EXPECT_EQ(l->m_abDiplomacyLevel[c.towards], c.level);
        EXPECT_EQ(l->m_AttitudeSeeds[c.towards], 127);
        EXPECT_EQ(l->IsKnownToGang(c.towards), 1);
        EXPECT_EQ(l->m_Cash, -7);
        EXPECT_EQ(l->m_Budget, -3) << "half, towards zero";
        EXPECT_EQ(l->m_Kind, 30);
    }
    EXPECT_EQ(Gang(0)->m_Character.m_Aggression, 126) << "a human gang's aggression";

    // Names and looks from the set-up record, else the generated ones.
    PlayerSetup record;
    std::strcpy(record.m_FirstName, "Alphonse");
    std::strcpy(record.m_SecondName, "Gabriel");
    std::strcpy(record.m_NickName, "Scarface");
    record.m_Details.m_Flags = 0x81;
    record.m_Details.m_EthnicGroup = 3;
    // Wider than the part that is kept: the low 15 bits of 0xF1234 are 0x1234, which is what the
    // mask 0x7FFF reads back from m_Status.
    record.m_Details.m_Face = 0xF1234;
    Gang(2)->SetUpLeader(&record);
    EXPECT_STREQ(Gang(2)->GetFirstName(), "Alphonse");
    EXPECT_STREQ(Gang(2)->GetSurname(), "Gabriel");
    EXPECT_STREQ(Gang(2)->GetNickname(), "Scarface");
    EXPECT_EQ(Gang(2)->GetSex(), 1);
    EXPECT_EQ(Gang(2)->GetEthnicGroup(), 3);
    EXPECT_EQ(Gang(2)->m_Status & 0x7FFFu, 0x1234u);
    Gang(3)->SetUpLeader(nullptr);
    // The qualified call goes past the leader's own version to the base class's generated name.
    // The leader's copy holds at most 13 characters, so the generated name is cut to that length
    // before comparing, and a null name counts as empty.
    const char* generated = Gang(3)->CGangMember::GetFirstName();
    EXPECT_EQ(std::string(Gang(3)->GetFirstName()), std::string(generated ? generated : "").substr(0, 13));
}

TEST_F(GangLeaderTest, WagesArePaidInFullByHalfOrNotAtAll) {
    CGangLeader* g = Gang(1);
    EXPECT_EQ(g->GetWageBill(), 0);
    EXPECT_EQ(g->PayWages(1), 0);
    EXPECT_EQ(g->m_WageState, 2) << "an empty hierarchy pays nothing in full";

    // The bill reaches down through the lieutenant to his crew: hood 61 + lieutenant 30 + crew
    // leader 5 + crew hood 5 = 101.
    CHood* a = Hood(1, 101, 61);
    CLieutenant* l = Lieutenant(1, 102, 30);
    CGangster* c = Crew(1, 103, {104}, l);
    c->SetWage(5);
    static_cast<CGangMember*>(c->m_Followers.m_Head->m_Element)->SetWage(5);
    EXPECT_EQ(g->GetWageBill(), 101);
    // Cash of 150 covers the 101 and the state is 2; 60 covers only the half, 101 / 2 = 50, and
    // the state is 1; 10 covers neither, so nothing is paid and the state is 0. The less is paid,
    // the more hostility rises and loyalty falls.
    const struct {
        int32_t cash;
        int32_t paid, cashAfter;
        int state, hostility, contentment;
    } cases[] = {
        {150, 101, 49, 2, 0, 0},
        {60, 50, 10, 1, 8, -16},
        {10, 0, 10, 0, 32, -48},
    };
    for (const auto& k : cases) {
        g->m_Cash = k.cash;
        // One gang goes through all three rows, so expense, hostility and loyalty are set back
        // before each pay.
        g->m_anExpense[kWagesPaid] = 0;
        for (CGangMember* m : {static_cast<CGangMember*>(a), static_cast<CGangMember*>(l)}) {
            m->m_Hostility[1] = 100;
            m->m_bLoyalty = 100;
        }
        EXPECT_EQ(g->PayWages(1), k.paid) << k.cash;
        EXPECT_EQ(g->m_Cash, k.cashAfter);
        EXPECT_EQ(g->m_anExpense[kWagesPaid], k.paid);
        EXPECT_EQ(g->m_WageState, k.state);
        EXPECT_EQ(a->GetHostility(1), 100 + k.hostility);
        EXPECT_EQ(l->m_bLoyalty, 100 + k.contentment);
    }
    EXPECT_EQ(g->PayWages(3), 0);
}

TEST_F(GangLeaderTest, HostilityFloorAndDiplomacyNames) {
    Gang(0)->SetHostility(2, 50);
    EXPECT_EQ(Gang(0)->GetHostility(2), 106);
    Gang(0)->SetHostility(2, 200);
    EXPECT_EQ(Gang(0)->GetHostility(2), 200);
    const char* names[] = {"Alliance", "Peace", "Cease Fire", "Aggression", "War", "unknown status"};
    // Status 5 lies past the last named one and must give the fallback text.
    for (int s = 0; s <= 5; ++s) {
        char buffer[32] = {};
        FormatDiplomacyStatus(buffer, s);
        EXPECT_STREQ(buffer, names[s]);
    }
    // Nothing to compare here: a null buffer has to be accepted.
    FormatDiplomacyStatus(nullptr, 1);
}

// Two ids are given out twice to pin the order of the search: 303 is the lawyer's car and a hood,
// and the car must win; 310 is a hood and a recruit, and the hood must win. A search in another
// order would return the wrong object, not null.
TEST_F(GangLeaderTest, FindByIdSearchesInOrder) {
    CGangLeader* g = Gang(1);
    auto* acc = Join<CAccountant>(1, 300);
    g->m_pAccountant = acc;
    auto* car = new CCar;
    car->m_Id = 301;
    acc->m_pVehicle = car;
    auto* lawyer = Join<CLawyer>(1, 302);
    g->m_pLawyer = lawyer;
    auto* lawyersCar = new CCar;  // goes with him
    lawyersCar->m_Id = 303;
    lawyer->m_pCar = lawyersCar;
    // A hood with the lawyer's car's id comes later in the order.
    CHood* shadow = Hood(1, 303);
    CHood* hood = Hood(1, 310);
    CLieutenant* l = Lieutenant(1, 320);
    CHood* team = Join<CHood>(1, 321);
    l->m_Hoods.AddUnique(team);
    CGangster* crew = Crew(1, 330, {331});
    auto* recruit = new CHood;
    recruit->m_Id = 340;
    g->m_Candidates.AddUnique(recruit);
    auto* van = new CTruck;
    van->m_Id = 350;
    g->m_Vehicles.AddUnique(van);
    // A recruit with a hood's id is not reached.
    auto* twin = new CHood;
    twin->m_Id = 310;
    g->m_Candidates.AddUnique(twin);
    const struct {
        int32_t id;
        CMapObject* found;
    } cases[] = {{901, g},   {300, acc},   {301, car},     {302, lawyer}, {303, lawyersCar}, {310, hood},
                 {320, l},   {321, team},  {330, crew},    {331, crew->m_Followers.m_Head->m_Element},
                 {340, recruit}, {350, van}, {999, nullptr}};
    for (const auto& c : cases) EXPECT_EQ(g->FindById(c.id), c.found) << c.id;
    EXPECT_NE(g->FindById(303), shadow);
    // The test frees the accountant's car itself and clears the pointer first, so that the
    // teardown finds no freed car. The lawyer's car goes with the lawyer and is left alone.
    acc->m_pVehicle = nullptr;
    delete car;
}

int s_Ticks = 0;
struct TickingHood : CHood {
    void Tick() override { ++m_Ticks, ++s_Ticks; }
    int m_Ticks = 0;
};
struct LeavingHood : TickingHood {
    void Tick() override {
        TickingHood::Tick();
        // He takes himself off the list while the gang is walking it, so the walk may not depend
        // on his list entry after his tick.
        m_pBoss->m_Members.Remove(this);
    }
};

TEST_F(GangLeaderTest, AHoodLeavingInItsOwnTickDoesNotStopTheOthers) {
    CGangLeader* g = Gang(1);
    auto* first = new TickingHood;
    auto* leaving = new LeavingHood;
    // Set by hand because he is listed without AttachMember, and his Tick goes through m_pBoss.
    leaving->m_pBoss = g;
    auto* last = new TickingHood;
    for (CHood* h : {static_cast<CHood*>(first), static_cast<CHood*>(leaving), static_cast<CHood*>(last)})
        g->m_Members.AddUnique(h);
    auto* more = new TickingHood;
    g->m_Members2.AddUnique(more);
    g->Tick();
    EXPECT_EQ(first->m_Ticks, 1);
    EXPECT_EQ(leaving->m_Ticks, 1);
    EXPECT_EQ(last->m_Ticks, 1);
    EXPECT_EQ(more->m_Ticks, 1);
    EXPECT_EQ(g->m_Members.m_Count, 2);
    // Off the list he has no owner, so the gang's destructor will not reach him.
    delete leaving;
}

TEST_F(GangLeaderTest, RemovePersonEmptiesSlotsAndLists) {
    CGangLeader* g = Gang(1);
    auto* acc = Join<CAccountant>(1, 300);
    g->m_pAccountant = acc;
    CHood* hood = Hood(1, 310);
    CLieutenant* l = Lieutenant(1, 320);
    CHood* team = Join<CHood>(1, 321);
    l->m_Hoods.AddUnique(team);
    CGangster* crew = Crew(1, 330, {});
    EXPECT_EQ(g->RemovePerson(acc), 1);
    EXPECT_EQ(g->m_pAccountant, nullptr);
    EXPECT_EQ(g->RemovePerson(hood), 1);
    // Found through the lieutenant, so this has to come before the lieutenant himself is removed.
    EXPECT_EQ(g->RemovePerson(team), 1);
    EXPECT_EQ(l->m_Hoods.m_Count, 0);
    EXPECT_EQ(g->RemovePerson(crew), 0) << "the gangster list is not searched";
    EXPECT_EQ(g->RemovePerson(l), 1);
    EXPECT_EQ(g->m_Lieutenants.m_Count, 0);
    // RemovePerson unlinks without freeing, so these four now belong to the test. They leave their
    // tile before the delete, because joining had placed them on the home street. The crew leader
    // is not among them: the gang still holds him.
    for (CGangMember* m : {static_cast<CGangMember*>(acc), static_cast<CGangMember*>(hood),
                           static_cast<CGangMember*>(team), static_cast<CGangMember*>(l)}) {
        m->RemoveFromTile();
        delete m;
    }
}

}  // namespace
