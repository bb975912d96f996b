// The police chief's weekly pass and the duties it plans: attitudes, loose cars, every leader's
// week, prisoners, the top-up, crime events merged and deleted; guards, posts and patrols at
// watched buildings, investigators by urgency, backup squads and district patrols.
#include <gtest/gtest.h>

#include <vector>

#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "movement/vehicle_kinds.h"
#include "people/accountant.h"
#include "people/tests/officials_fixture.h"

namespace {

// Fixture for the chief's planning. Tests set up staff, events or a watched building by hand, then
// call NewWeek for the whole pass or one planning method such as PlanBuildingGuards to look at a
// single step by itself.
class PoliceWeekTest : public OfficialsTest {
protected:
    void SetUp() override {
        OfficialsTest::SetUp();
        SetGameConstant(9, 0);  // no top-up unless a test asks for one
        Chief().m_StationPos = m_Home;
        // The table has to exist before the next line and Watched write to it: both 158 and the
        // 142 used by Watched are indexes below these 200 entries.
        m_City->m_Economy.m_Records.resize(200);
        m_City->m_Economy.m_nFirst[kCatMunicipal] = 158;
    }
    void TearDown() override {
        // Tests put gang members in this list by pointer, so it is emptied before the base fixture
        // takes its own objects down.
        Chief().m_Prisoners.RemoveAll();
        OfficialsTest::TearDown();
    }
    CPoliceChief& Chief() { return *m_City->m_pPoliceChief; }
    // Each Recruit puts one man in m_Reserve, so later counts can be read as n minus the men given
    // a duty.
    void Reserve(int n) {
        for (int i = 0; i < n; ++i) Chief().Recruit();
    }
    // Builds an event in any state without playing the crime. m_Ids runs on across calls, so the
    // perpetrators get 400, 410, 420 and so on, and two events share one only if a test adds him
    // to both.
    CCrimeEvent* Event(int kind, int status, int perps, int weeks = 3) {
        CCrimeEvent* e = Chief().CreateCrimeEvent(kind);
        e->SetStatus(status);
        e->m_WeeksLeft = static_cast<uint8_t>(weeks);
        for (int i = 0; i < perps; ++i) e->AddPerpetrator(Member<CGangster>(400 + 10 * m_Ids++));
        return e;
    }
    /// A watched building (business type 142) at its own entrance with the row's bytes.
    CBuilding* Watched(int guardBase, int guardMax, int patrolBase, int patrolMax, int posted) {
        const CMapPos at = EntranceTile();
        auto* b = ReplaceTile<CBuilding>(at.m_X, at.m_Y);
        b->SetBusinessType(142);
        CEconomicsRecord& r = m_City->m_Economy.m_Records[142];
        r.m_bWatchBase = static_cast<uint8_t>(guardBase);
        r.m_bWatchMax = static_cast<uint8_t>(guardMax);
        r.m_bWatch2Base = static_cast<uint8_t>(patrolBase);
        r.m_bWatch2Max = static_cast<uint8_t>(patrolMax);
        r.m_bGuards = static_cast<uint8_t>(posted);
        // Record and Trouble find the building through m_Site, so Watched must run before either
        // of them.
        m_Site = at;
        return b;
    }
    // Finds the watch record of one duty at the watched building, comparing tiles only. It returns
    // null while no planning has made such a record, which is why callers assert on the result
    // first.
    CWatchRecord* Record(int duty) {
        for (CWatchRecord* r : *Chief().GetWatchList(3, 142))
            if (r->m_Duty == duty && r->m_Pos.m_X == m_Site.m_X && r->m_Pos.m_Y == m_Site.m_Y) return r;
        return nullptr;
    }
    // A map cell is five tiles on a side, so tile 12 lies in cell 2. One mark in the building's
    // cell is what the planning takes as trouble; zero makes the week quiet.
    void Trouble(bool on) { m_City->GetCell(m_Site.m_X / 5, m_Site.m_Y / 5)->m_MarkCount = on ? 1 : 0; }
    int m_Ids = 0;
    CMapPos m_Site;
};

TEST_F(PoliceWeekTest, OfTwoPendingDuplicatesOnlyTheLaterIsKeptAndEvaluatedOnce) {
    CCrimeEvent* first = Event(5, Pending, 2);
    CCrimeEvent* later = Chief().CreateCrimeEvent(5);
    // Sharing the very same two gangsters makes these events duplicates. The event called other
    // has the same kind but a different perpetrator, so it must survive.
    for (int i = 0; i < 2; ++i) later->AddPerpetrator(first->GetPerp(i));
    // Without perpetrators kind, target and count alone make duplicates.
    Event(8, Pending, 0);
    CCrimeEvent* bare = Event(8, Pending, 0);
    CCrimeEvent* other = Event(5, Pending, 1);
    // The ids are copied before the pass because it deletes events, and a deleted event's pointer
    // could no longer be read.
    const int32_t laterId = later->m_Id, bareId = bare->m_Id, otherId = other->m_Id;
    Chief().NewWeek();
    std::vector<int32_t> left;
    for (CCrimeEvent* e : Chief().m_CrimeEvents) left.push_back(e->m_Id);
    // Both lists are sorted because the test is about which events survive, not about their order
    // in the chief's list.
    std::sort(left.begin(), left.end());
    std::vector<int32_t> kept{laterId, otherId, bareId};
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(left, kept);
    // Removing a duplicate in the middle of the pass must not make the surviving event go through
    // evaluation again, which would show here as an age above 1.
    EXPECT_EQ(later->GetNewsAge(), 1) << "evaluated once";
}

TEST_F(PoliceWeekTest, ADroppedEventOfTwoWeeksGoesInTheThirdPass) {
    CCrimeEvent* e = Event(5, Dropped, 1, 2);
    // Looking the event up by id stays valid after the third pass has deleted it; the pointer
    // would not.
    const int32_t id = e->m_Id;
    for (int pass = 1; pass <= 3; ++pass) {
        Chief().NewWeek();
        EXPECT_EQ(Chief().FindCrimeEvent(id) != nullptr, pass < 3) << "pass " << pass;
    }
}

TEST_F(PoliceWeekTest, AFinishedCopKillingLowersEachKillersCountButNotBelowZero) {
    auto* victim = Make<CPoliceman>(m_Home);
    CCrimeEvent* e = Event(26, WaitingDeletion, 2);
    // The killers' counts are reached through the event, so the policeman has to be its target
    // before the pass deletes it.
    e->SetTarget(victim);
    CGangMember* a = e->GetPerp(0);
    CGangMember* b = e->GetPerp(1);
    a->SetOffences(3);
    // The edge case: a count already at 0 stays there, while the other killer goes from 3 to 2.
    b->SetOffences(0);
    Chief().NewWeek();
    EXPECT_EQ(Chief().m_CrimeEvents.m_Count, 0);
    EXPECT_EQ(a->GetOffences(), 2);
    EXPECT_EQ(b->GetOffences(), 0);
}

TEST_F(PoliceWeekTest, PrisonersStayWhileACaseNamesThemAndGoHomeOtherwise) {
    CGangster* kept = Member<CGangster>(501);
    CGangster* freed = Member<CGangster>(502);
    // Both men start with the same flags and the same place in the list, so the court case made
    // below for one of them is what separates their fates.
    for (CGangster* g : {kept, freed}) {
        g->m_dwMemberFlags.m_bWanted = 1;
        g->m_dwMemberFlags.m_bHeld = 1;
        Chief().m_Prisoners.AddUnique(g);
    }
    CCrimeEvent* e = Chief().CreateCrimeEvent(5);
    e->AddPerpetrator(kept);
    e->SetStatus(InCourt);
    // The event is entered among the week's cases as well as marked InCourt, so the pass finds a
    // running case that names the prisoner.
    m_City->m_WeeklyCases.AddForCrimeEvent(e);
    // The base is given a known street place so the released man's destination can be checked.
    Gang(1)->m_BasePos = StreetOfPiece(2);
    Chief().NewWeek();
    EXPECT_TRUE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(kept)));
    EXPECT_FALSE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(freed)));
    EXPECT_EQ(freed->m_dwMemberFlags.m_bWanted, 0u);
    EXPECT_EQ(freed->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(freed->m_Pos.m_X, Gang(1)->m_BasePos.m_X) << "sent to the boss's base";
    // The case refers to an event and a gangster of this test, so the list is cleared before
    // teardown.
    m_City->m_WeeklyCases.Reset();
}

TEST_F(PoliceWeekTest, AWantedAccountantWithBooksGetsOneTaxCaseAtATime) {
    auto* clerk = Member<CAccountant>(520);
    clerk->m_dwMemberFlags.m_bWanted = 1;
    Chief().m_Prisoners.AddUnique(clerk);
    // With an empty ledger no tax case can be made, yet he stays in prison, unlike the unnamed
    // gangster of the previous test.
    Chief().NewWeek();
    EXPECT_EQ(Chief().m_CrimeEvents.m_Count, 0) << "no booked items, no case";
    EXPECT_TRUE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(clerk)));

    m_City->m_CrimeKinds[37].m_bEventWeight = 5;
    // Two entries of the ledger are filled, so CountLedgerWeeks gives 2. The evidence is weeks
    // times weight, 2 * 5 = 10; the amounts 2 and 1 are not added up.
    clerk->m_Ledger[0] = 2;
    clerk->m_Ledger[3] = 1;
    // These checks confirm that the first pass left him wanted and imprisoned, since the second
    // pass depends on both.
    ASSERT_TRUE(clerk->m_dwMemberFlags.m_bWanted);
    ASSERT_EQ(clerk->CountLedgerWeeks(), 2);
    ASSERT_TRUE(ListContains(Chief().m_Prisoners, static_cast<CPerson*>(clerk)));
    Chief().NewWeek();
    ASSERT_EQ(Chief().m_CrimeEvents.m_Count, 1);
    CCrimeEvent* e = Chief().m_CrimeEvents.m_Head->m_Element;
    EXPECT_EQ(e->m_Kind, 37);
    EXPECT_EQ(e->GetPerp(0), clerk);
    EXPECT_EQ(e->m_Evidence, 2 * 5);
    EXPECT_EQ(e->m_Pos.m_X, Gang(1)->m_BasePos.m_X);
    // The first case, dropped for want of a jury, still names him this week and goes at its end.
    Chief().NewWeek();
    EXPECT_EQ(Chief().m_CrimeEvents.m_Count, 0) << "no second case while the first names him";
}

TEST_F(PoliceWeekTest, TheTopUpFillsTheForceToItsSize) {
    struct Case {
        int staff, made;
    };
    // The size is 30. A staff of 31 is over it and nobody is dismissed; a staff of 25 gets five
    // recruits.
    for (const Case& c : {Case{31, 0}, Case{25, 5}}) {
        Chief().m_Reserve.DeleteAll();
        // The duty lists are emptied too, because the previous case's pass may have moved recruits
        // out of the reserve and CountStaff would still count them.
        for (int i = 0; i < CPoliceChief::kDutyLists; ++i) Chief().DutyList(i).DeleteAll();
        // CountStaff includes the chief himself, so one man fewer is recruited: 24 recruits and
        // the chief make 25.
        Reserve(c.staff - 1);
        SetGameConstant(9, 30);
        Chief().NewWeek();
        EXPECT_EQ(Chief().CountStaff(), c.staff + c.made) << "staff " << c.staff;
        SetGameConstant(9, 0);
    }
    Chief().m_Reserve.DeleteAll();
    for (int i = 0; i < CPoliceChief::kDutyLists; ++i) Chief().DutyList(i).DeleteAll();
}

TEST_F(PoliceWeekTest, AttitudesLooseCarsAndEveryLeadersWeek) {
    Chief().SetHostility(2, 200);
    Reserve(1);
    CPoliceman* p = Chief().m_Reserve.m_Head->m_Element;
    p->SetHostility(2, 100);
    auto* car = new CCar;
    Chief().m_LooseCars.AddUnique(car);
    // Two guards without a task: the first leaves its list in its week, the second still runs.
    std::vector<CPoliceLieutenant*> guards;
    for (int i = 0; i < 2; ++i) {
        auto* l = new CPoliceLieutenant;
        l->m_pChief = &Chief();
        l->SetPosition(m_Home);
        Chief().m_GuardSquads.AddUnique(l);
        guards.push_back(l);
    }
    Chief().NewWeek();
    // The policeman's own attitude weighs three parts and the chief's one: (300 + 200) / 4 = 125.
    EXPECT_EQ(p->GetHostility(2), (3 * 100 + 200) / 4);
    EXPECT_EQ(Chief().m_LooseCars.m_Count, 0);
    // The old leader objects can still be read after the pass: they are marked kDeleted, not freed
    // on the spot.
    for (CPoliceLieutenant* l : guards) EXPECT_EQ(l->GetStatus(), kDeleted) << "demoted";
    // The chief, the first policeman and the two demoted guards make four, so a demotion does not
    // cost the force a man.
    EXPECT_EQ(Chief().CountStaff(), 1 + 3);
}

// ---- watched buildings ----

TEST_F(PoliceWeekTest, AGuardedBuildingGetsItsBaseSquadAndGrowsWithTrouble) {
    // Guard base 2 and maximum 7, with patrols and posts at zero so that no other duty draws on
    // the reserve.
    Watched(2, 7, 0, 0, 0);
    Reserve(10);
    Chief().PlanBuildingGuards();
    CWatchRecord* r = Record(1);
    ASSERT_NE(r, nullptr);
    // A new record starts with eight quiet weeks to go. The count matters further down, where the
    // eighth quiet week brings the squad back to its base.
    EXPECT_EQ(r->m_Quiet, 8);
    ASSERT_EQ(r->m_Members.m_Count, 1);
    CPoliceLieutenant* leader = r->m_Members.m_Head->m_Element;
    EXPECT_EQ(leader->m_Squad.m_Count, 1) << "a leader and one man";
    EXPECT_TRUE(ListContains(Chief().m_GuardSquads, leader));
    // Ten recruits less the leader and his one man.
    EXPECT_EQ(Chief().m_Reserve.m_Count, 8);

    Trouble(true);
    std::vector<int> wanted;
    for (int week = 0; week < 4; ++week) {
        Chief().PlanBuildingGuards();
        wanted.push_back(r->m_Wanted);
    }
    // Trouble adds two men a week to the base of 2, giving 4 and 6, and the maximum of 7 cuts off
    // the next step and holds after that.
    EXPECT_EQ(wanted, (std::vector<int>{4, 6, 7, 7}));
    // The leader is not in his own m_Squad, so one is added to compare the strength with m_Wanted.
    EXPECT_EQ(leader->m_Squad.m_Count + 1, 7);
    Trouble(false);
    // Seven quiet weeks leave the strength alone. The drop then comes in one step to the base, not
    // two men at a time.
    for (int week = 1; week <= 7; ++week) {
        Chief().PlanBuildingGuards();
        EXPECT_EQ(r->m_Wanted, 7) << "quiet week " << week;
    }
    Chief().PlanBuildingGuards();
    EXPECT_EQ(r->m_Wanted, 2) << "the eighth quiet week";
    EXPECT_EQ(leader->m_Squad.m_Count, 1) << "the men go back to the reserve";
    EXPECT_EQ(Chief().m_Reserve.m_Count, 8);
}

TEST_F(PoliceWeekTest, APostOfThreeWithTwoInTheReserveIsALeaderAndOneMan) {
    Watched(0, 0, 0, 0, 3);
    Reserve(2);
    // The post asks for three but the reserve holds two, so a smaller squad goes out and the
    // reserve ends empty.
    Chief().PostGuards();
    ASSERT_EQ(Chief().m_PostedSquads.m_Count, 1);
    CPoliceLieutenant* l = Chief().m_PostedSquads.m_Head->m_Element;
    EXPECT_EQ(l->m_Squad.m_Count, 1);
    EXPECT_EQ(Chief().m_Reserve.m_Count, 0);
    // The guard order is looked for at the head of the suspended tasks, not in the current task.
    ASSERT_NE(l->m_SuspendedTasks.m_pHead, nullptr);
    EXPECT_EQ(l->m_SuspendedTasks.m_pHead->m_Order.m_Type, 30);
}

TEST_F(PoliceWeekTest, PatrolUnitsWalkTheBuildingsBlock) {
    Watched(0, 0, 2, 3, 0);
    Reserve(5);
    Chief().PlanBuildingPatrols();
    CWatchRecord* r = Record(14);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_Members.m_Count, 2);
    EXPECT_EQ(Chief().m_PatrolUnits.m_Count, 2);
    const COrder& o = Chief().m_PatrolUnits.m_Head->m_Element->m_SuspendedTasks.m_pHead->m_Order;
    EXPECT_EQ(o.m_Type, 14);
    // The patrol area is a bit map of cells, so the building's tile is divided by 5 to find its
    // bit.
    EXPECT_TRUE(o.m_Area.TestBit(m_Site.m_X / 5, m_Site.m_Y / 5));
    // With nothing wanted, a base of 0 and one quiet week left, the next planning call dissolves
    // the units at once, without eight weeks being played through.
    r->m_Wanted = 0;
    m_City->m_Economy.m_Records[142].m_bWatch2Base = 0;
    r->m_Quiet = 1;
    Chief().PlanBuildingPatrols();
    EXPECT_EQ(r->m_Members.m_Count, 0);
    EXPECT_EQ(Chief().m_Reserve.m_Count, 5);
}

// ---- investigators and backup squads ----

TEST_F(PoliceWeekTest, InvestigatorsGoToTheMostUrgentEventsWithPerpetrators) {
    // The least urgent event is created first, so handing out the two men in order of creation
    // would wrongly serve it.
    CCrimeEvent* low = Event(0, Pending, 1);
    CCrimeEvent* mid = Event(23, Pending, 1);
    CCrimeEvent* none = Event(3, Pending, 0);
    CCrimeEvent* top = Event(3, Pending, 1);
    Reserve(2);
    Chief().AssignInvestigators();
    EXPECT_EQ(Chief().m_Investigators.m_Count, 2);
    EXPECT_NE(top->m_pInvestigator, nullptr);
    EXPECT_NE(mid->m_pInvestigator, nullptr);
    EXPECT_EQ(low->m_pInvestigator, nullptr) << "the reserve ran dry";
    EXPECT_EQ(none->m_pInvestigator, nullptr) << "never without perpetrators";
    EXPECT_EQ(top->GetStatus(), BeingInvestigated);
    // The event holds its investigator through a more general type, so the cast also proves that
    // the man sent is a lieutenant.
    auto* l = dynamic_cast<CPoliceLieutenant*>(top->m_pInvestigator);
    ASSERT_NE(l, nullptr);
    // The link must run both ways: the event knows its investigator and he knows his event.
    EXPECT_EQ(l->m_pCrimeEvent, top);
    EXPECT_NE(l->m_pCar, nullptr);
    EXPECT_TRUE(l->IsInvestigating(1));
}

TEST_F(PoliceWeekTest, AtMostFortyInvestigators) {
    // Thirty-eight bare leaders stand in for a nearly full list. Four events and four men are
    // ready, but just two places remain, so two men stay in the reserve.
    for (int i = 0; i < 38; ++i) {
        auto* l = new CPoliceLieutenant;
        l->m_pChief = &Chief();
        Chief().m_Investigators.AddUnique(l);
    }
    for (int i = 0; i < 4; ++i) Event(5, Pending, 1);
    Reserve(4);
    Chief().AssignInvestigators();
    EXPECT_EQ(Chief().m_Investigators.m_Count, 40);
    EXPECT_EQ(Chief().m_Reserve.m_Count, 2);
}

TEST_F(PoliceWeekTest, TenInTheReserveMakeBackupSquadsOfFourFourAndTwo) {
    Reserve(10);
    Chief().FormBackupSquads();
    std::vector<int> sizes;
    for (CPoliceLieutenant* l : Chief().m_BackupSquads) {
        // The leader is counted in, so a squad of four has three men in m_Squad. The last squad
        // takes what is left, 10 - 4 - 4 = 2.
        sizes.push_back(l->m_Squad.m_Count + 1);
        EXPECT_NE(l->m_pCar, nullptr);
    }
    EXPECT_EQ(sizes, (std::vector<int>{4, 4, 2}));
    EXPECT_EQ(Chief().m_Reserve.m_Count, 0);
    // An empty reserve makes no squad, but a leader without a car gets one.
    Chief().m_BackupSquads.m_Head->m_Element->m_pCar->RemoveFromWorld();
    // The car is taken out of the world before this pointer is cleared, since the squad cannot
    // reach it afterwards.
    Chief().m_BackupSquads.m_Head->m_Element->m_pCar = nullptr;
    Chief().FormBackupSquads();
    // The second call must add to the existing squads, not form them anew.
    EXPECT_EQ(Chief().m_BackupSquads.m_Count, 3);
    EXPECT_NE(Chief().m_BackupSquads.m_Head->m_Element->m_pCar, nullptr);
}

// ---- district patrols ----

class DistrictPatrolTest : public PoliceWeekTest {
protected:
    void SetUp() override {
        PoliceWeekTest::SetUp();
        // Gang 0 everywhere, and the chief's net hostility to it 0: only district values weigh.
        Chief().SetHostility(0, 0);
        Chief().SetFavour(0, 255);
        // Every cell gets the same blank values, and one tile each for gang 0 makes that gang the
        // owner in every district. Tests then raise single cells to give a district weight.
        for (int x = 0; x < m_City->GetBlocksWide(); ++x)
            for (int y = 0; y < m_City->GetBlocksHigh(); ++y) {
                CMapCell* cell = m_City->GetCell(x, y);
                cell->m_District = 0;
                cell->m_DistrictFloor = 0;
                for (uint8_t& g : cell->m_OwnedTiles) g = 0;
                cell->m_OwnedTiles[0] = 1;
            }
    }
    // A district is four cells on a side: cell (4, 0) belongs to district (1, 0) and cell (8, 4)
    // to district (2, 1).
    int Units(int dx, int dy) { return Chief().m_DistrictPatrols[dx][dy].m_Count; }
};

TEST_F(DistrictPatrolTest, SharesFollowTheWeightsAndTheRestGoesToRandomDistricts) {
    // The weights stand as 7 : 5 : 3. Sixteen units split that way give 7.47, 5.33 and 3.2, whose
    // whole parts 7, 5 and 3 leave one unit over.
    m_City->GetCell(0, 0)->m_District = 7 * 16;
    m_City->GetCell(4, 0)->m_District = 5 * 16;
    m_City->GetCell(8, 4)->m_District = 3 * 16;
    Reserve(16);
    Chief().PlanDistrictPatrols();
    // At least, not exactly, because the unit left over may land in any district, including these
    // three.
    EXPECT_GE(Units(0, 0), 7);
    EXPECT_GE(Units(1, 0), 5);
    EXPECT_GE(Units(2, 1), 3);
    int total = 0;
    for (auto& column : Chief().m_DistrictPatrols)
        for (auto& list : column) total += list.m_Count;
    EXPECT_EQ(total, 16) << "one left over for a random district";
    // Each unit is listed twice, under its district and in m_PatrolUnits, so both totals must
    // agree.
    EXPECT_EQ(Chief().m_PatrolUnits.m_Count, 16);
    EXPECT_EQ(Chief().m_GangAreaPatrols[0], 16) << "every district is gang 0's";
    EXPECT_EQ(Chief().m_GangAreaPatrols[1], 0);
}

TEST_F(DistrictPatrolTest, TheStrengthIsCappedAtAHundredAndSurplusUnitsReturn) {
    Reserve(120);
    Chief().PlanDistrictPatrols();
    EXPECT_EQ(Chief().m_PatrolUnits.m_Count, 100) << "all weights 0: a hundred handed out at random";
    EXPECT_EQ(Chief().m_Reserve.m_Count, 20);
    // A district above its share sheds its last units to the reserve.
    m_City->GetCell(0, 0)->m_District = 16;
    Chief().PlanDistrictPatrols();
    // How many units return depends on where the random ones landed, so the test checks what must
    // hold in any case: nobody is lost between patrols and reserve.
    EXPECT_EQ(Chief().m_PatrolUnits.m_Count + Chief().m_Reserve.m_Count, 120);
    int total = 0;
    for (auto& column : Chief().m_DistrictPatrols)
        for (auto& list : column) total += list.m_Count;
    // A unit sent back has to leave its district's list and the common list together, or these
    // totals drift apart.
    EXPECT_EQ(total, Chief().m_PatrolUnits.m_Count);
}

}  // namespace
