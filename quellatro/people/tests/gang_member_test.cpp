// The gang member base: wages and loyalty at the week's end, the weekly decays, custody and
// the walk behind a custodian, betrayal, watching counts and the saved form.
#include "people/gang_member.h"

#include <gtest/gtest.h>

#include "ai/gang_leader.h"
#include "foundation/in_order.h"
#include "gang/gangster.h"
#include "gang/hood.h"
#include "gang_fixture.h"
#include "known_objects.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "people/accountant.h"
#include "shell/game_constants.h"
#include "weekly/message_log.h"
#include "weekly/weekly_cycle.h"

namespace {

using GangMemberTest = GangTest;

// NewWeek is run once a case against a demand of 100, so the wage reads as a percentage. The pairs
// mark the band edges: 80 to 99 changes nothing, 100 adds 4 loyalty, 76 down to 52 costs 8, 51 to
// 27 costs 16, 26 to 2 costs 32, and 1 costs 64. Hostility towards his own gang rises by a flat 4
// for any of the underpaid cases.
TEST_F(GangMemberTest, WagesMoveLoyaltyAndHostilityAtTheWeekEnd) {
    struct Case {
        int wage;
        int loyaltyChange;
        int hostilityChange;
    } cases[] = {
        {79, -4, 4}, {76, -8, 4}, {52, -8, 4}, {51, -16, 4}, {27, -16, 4}, {26, -32, 4},
        {2, -32, 4}, {1, -64, 4}, {80, 0, 0},  {99, 0, 0},   {100, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wage);
        CHood* m = Member();
        m->m_nWage = static_cast<int16_t>(c.wage);
        // The worth of a plain member is 50, below this demand, so NewWeek leaves the demand at
        // 100 and the percentages hold.
        m->m_nWageDemand = 100;
        m->NewWeek();
        EXPECT_EQ(m->m_nWageDemand, 100);
        EXPECT_EQ(m->m_bLoyalty, 200 + c.loyaltyChange);
        EXPECT_EQ(m->GetHostility(1), c.hostilityChange);
        EXPECT_EQ(m->m_dwMemberFlags.m_bEstablished, 1u);
        // Each pass makes its member with the default id 100, so the entry is taken out before the
        // next pass registers that id again.
        UnregisterObject(*m_City, m);
    }
    CHood* paid = Member();
    paid->m_nWage = paid->m_nWageDemand = 100;
    // 253 + 4 is 257, which would wrap to 1 in a byte; the gain has to stop at 255, and stay there
    // the week after.
    paid->m_bLoyalty = 253;
    paid->NewWeek();
    EXPECT_EQ(paid->m_bLoyalty, 255);
    paid->NewWeek();
    EXPECT_EQ(paid->m_bLoyalty, 255) << "at most 255";
}

// NewWeek settles the demand before it judges the wage. The demand is first lifted to the wage,
// then replaced by the worth if that is more than 20 higher; only then does the wage's share of
// the new demand move loyalty.
TEST_F(GangMemberTest, ADemandBelowTheWageRisesToItThenToTheWorth) {
    CHood* m = Member();
    m->m_nWage = 60;
    m->m_nWageDemand = 10;
    m->NewWeek();
    EXPECT_EQ(m->m_nWageDemand, 60) << "F = 50 is not more than 20 above";
    // Wage and raised demand are both 60, so he counts as fully paid and gains 4 from the
    // fixture's 200.
    EXPECT_EQ(m->m_bLoyalty, 204);

    CHood* clever = Member(101);
    clever->m_bIntelligence = 255;  // F = 50 + (5 + 63 + 255) / 4 = 130
    EXPECT_EQ(clever->GetBaseWage(), 130);
    clever->m_nWage = 60;
    clever->m_nWageDemand = 10;
    // The demand goes from 10 to 60, and since 130 is more than 80 it goes on to 130. Judged
    // against the old demand of 10, the same wage would have raised his loyalty.
    clever->NewWeek();
    EXPECT_EQ(clever->m_nWageDemand, 130);
    EXPECT_EQ(clever->m_bLoyalty, 200 - 16) << "60 of 130 is 46 %";
}

// A member leaves at the week's end when his loyalty is below 16 or the force flag is set, but
// custody blocks both. The flag lasts one week end whatever the outcome, so a held member isn't
// thrown out later by an old request.
TEST_F(GangMemberTest, LowLoyaltyOrAForcedLeaveEndsTheMembership) {
    struct Case {
        const char* name;
        int loyalty;
        bool force, held, leaves;
    } cases[] = {
        {"loyal", 16, false, false, false},    {"disloyal", 15, false, false, true},
        {"held", 15, false, true, false},      {"forced", 255, true, false, true},
        {"forced but held", 255, true, true, false},
    };
    int32_t id = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case so that the entry count below is 0 or 1 for this member alone.
        m_Report.ClearEntries();
        CHood* m = Member(id++);
        m->m_nWage = 90;
        m->m_nWageDemand = 100;  // a gap of 10: loyalty stays
        m->m_bLoyalty = static_cast<uint8_t>(c.loyalty);
        m->m_dwMemberFlags.m_bForceLeave = c.force;
        m->m_dwMemberFlags.m_bHeld = c.held;
        m->NewWeek();
        EXPECT_EQ(ListContains(Gang(1)->m_Members, m) == 0, c.leaves);
        EXPECT_EQ(m_Report.GetEntryCount(), c.leaves ? 1 : 0);
        EXPECT_EQ(m->m_dwMemberFlags.m_bForceLeave, 0u) << "always cleared";
        UnregisterObject(*m_City, m);
    }
}

// Suspicion loses a tenth a week in whole numbers: 100 drops to 90 and 10 to 9, but 9 / 10 is 0,
// so 9 stays for good.
TEST_F(GangMemberTest, SuspicionOffencesAndWeeksServedDecayWeekly) {
    struct Case {
        int before, after;
    } suspicion[] = {{9, 9}, {10, 9}, {100, 90}, {0, 0}};
    for (const Case& c : suspicion) {
        CHood* m = Member();
        m->m_nSuspicion = static_cast<int16_t>(c.before);
        m->NewWeek();
        EXPECT_EQ(m->m_nSuspicion, c.after) << c.before;
        UnregisterObject(*m_City, m);
    }
    CHood* m = Member();
    m->SetOffences(12);
    // Paid exactly what he asks, he gains loyalty over the eight week ends and stays far from the
    // leaving limit.
    m->m_nWage = m->m_nWageDemand = 100;
    for (int week = 1; week <= 8; ++week) {
        m->NewWeek();
        // One offence is forgotten at the eighth week end; the seven before it leave the count at
        // 12.
        EXPECT_EQ(m->GetOffences(), week < 8 ? 12 : 11) << week;
    }
    // The count of weeks stops at 255: the first call reaches it, the second must not wrap it to
    // 0.
    m->m_bWeeksServed = 254;
    m->NewWeek();
    m->NewWeek();
    EXPECT_EQ(m->m_bWeeksServed, 255);
}

// GetWageDemand applies the same margin of 20 as the week's end, but only answers: with a stored
// 20 the worth of 50 exceeds 40 and is returned, while the member keeps his 20.
TEST_F(GangMemberTest, WageDemandAttitudeGoalAndTheHostilityFloor) {
    CHood* m = Member();
    m->m_nWageDemand = 40;
    EXPECT_EQ(m->GetWageDemand(30), 0) << "the gang leader's kind";
    EXPECT_EQ(m->GetWageDemand(28), 40) << "F(28) = 50 is not more than 20 above";
    m->m_nWageDemand = 20;
    EXPECT_EQ(m->GetWageDemand(28), 50);
    EXPECT_EQ(m->m_nWageDemand, 20) << "nothing is stored";

    // Constant 68 supplies the 40 in the sum below: 200 + 40 + 20 is 260, which is 4 once it is
    // cut to a byte.
    SetGameConstant(68, 40);
    m->SetHostility(2, 200);
    m->SetFavour(2, 0);
    // The gang member's own goal (a hood has his own, on constant 70).
    EXPECT_EQ(m->CGangMember::GetAttitudeGoal(2), 4) << "200 + 40 + 20 outside the territory wraps";
    // Gangs run from 0 to 3, so 4 is out of range and gives 0.
    EXPECT_EQ(m->CGangMember::GetAttitudeGoal(4), 0);

    m->SetHostility(3, 120);
    // 120 - 50 would be 70, so the result is held at 106; 200 - 50 is 150 and passes unchanged.
    m->AdjustGangByteMin106(3, -50);
    EXPECT_EQ(m->GetHostility(3), 106);
    m->SetHostility(3, 200);
    m->AdjustGangByteMin106(3, -50);
    EXPECT_EQ(m->GetHostility(3), 150);
}

// Each gang has two bits in one byte, and a contact goes 0, 1, 3 and then stays. Gang 2 sits at
// bits 4 and 5, hence 3 << 4. Gang numbers outside the range, 7 and 9 here, must leave the bits
// alone.
TEST_F(GangMemberTest, ContactLevelsAndKnownGangs) {
    CHood* m = Member();
    EXPECT_EQ(m->GetContactLevel(2), 0);
    m->RaiseContactLevel(2);
    EXPECT_EQ(m->GetContactLevel(2), 1);
    m->RaiseContactLevel(2);
    EXPECT_EQ(m->GetContactLevel(2), 3);
    m->RaiseContactLevel(2);
    EXPECT_EQ(m->GetContactLevel(2), 3);
    m->RaiseContactLevel(7);
    EXPECT_EQ(m->m_bContactLevels, 3 << 4);
    m->SetKnownToGang(3);
    m->SetKnownToGang(9);
    EXPECT_EQ(m->IsKnownToGang(3), 1);
    EXPECT_EQ(m->IsKnownToGang(0), 0);
    EXPECT_EQ(m->m_dwMemberFlags.m_nKnownTo, 8u | 2u) << "and to his own gang since he joined";
}

// Three arrests by the same officer: without a group, with one, and of the gang leader. The
// message goes to the log of the member's own gang, here gang 1.
TEST_F(GangMemberTest, BeingTakenMarksTheMemberAndWalksHimToTheCustodian) {
    CPerson* officer = Make(m_Home);
    CHood* m = Member();
    CMessageLog& log = *m_City->m_MessageLogs[1];
    log.Reset();

    // A custodian who stands in no group: the member is held and waits beside him.
    // The gang member's own custody (a hood without a boss is promoted first).
    EXPECT_EQ(m->CGangMember::BeArrested(officer), 1);
    EXPECT_EQ(m->m_dwMemberFlags.m_bHeld, 1u);
    EXPECT_EQ(m->m_pCustodian, officer);
    ASSERT_EQ(log.m_Categories[1].m_Count, 1);
    EXPECT_EQ(log.m_Categories[1].m_Head->m_Element->m_Kind, 6) << "I've been arrested!";
    ASSERT_NE(m->FrontStep(), nullptr);
    EXPECT_EQ(m->FrontStep()->m_Kind, GOAL_WAIT_NEAR);
    // A second arrest is refused with 0 and must not swap the custodian, which the next check
    // confirms.
    EXPECT_EQ(m->CGangMember::BeArrested(Make(m_Home)), 0) << "already held";
    EXPECT_EQ(m->m_pCustodian, officer);

    // In the custodian's group: the member joins it and walks to the spiral's next point.
    auto* group = new CPersonGroup;
    m_City->m_Groups.AddUnique(group);
    group->SetPosition(m_Home);
    group->AddMember(officer);
    // The link between officer and group is set up in both directions: the group lists him, and he
    // points back at the group.
    officer->m_pGroup = group;
    CHood* other = Member(101);
    // A queued task, there to show that an arrest empties the queue as well as resetting the
    // current order to type 0.
    other->m_Tasks.PushBack(new CTask);
    EXPECT_EQ(other->CGangMember::BeArrested(officer), 1);
    EXPECT_EQ(other->m_pGroup, group);
    EXPECT_EQ(group->Contains(other), 1);
    EXPECT_EQ(other->m_Tasks.GetCount(), 0);
    EXPECT_EQ(other->m_pTask->m_Order.m_Type, 0);
    // The wait has to be the last step, after any walking, so the list is followed to its end
    // instead of looking at the front.
    CAction* last = nullptr;
    for (CAction* a = other->m_pTask->m_Steps.Front(); a; a = a->m_pNext) last = a;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Kind, GOAL_WAIT_NEAR);
    EXPECT_EQ(last->m_Data.m_WaitNear.m_nDuration, 12000);

    // The gang leader is only marked and announced.
    CGangLeader* leader = Gang(1);
    // The fixture's leaders have no task, so one is lent here and deleted below. Its order type 7
    // and the queued task must survive the arrest, unlike a plain member's.
    leader->m_pTask = new CTask;
    leader->m_pTask->m_Order.m_Type = 7;
    leader->m_Tasks.PushBack(new CTask);
    log.Reset();
    EXPECT_EQ(leader->BeArrested(officer), 1);
    EXPECT_EQ(leader->m_dwMemberFlags.m_bHeld, 1u);
    EXPECT_EQ(log.m_Categories[1].m_Count, 1);
    EXPECT_EQ(leader->m_Tasks.GetCount(), 1);
    EXPECT_EQ(leader->m_pTask->m_Order.m_Type, 7);
    leader->m_dwMemberFlags.m_bHeld = 0;
    delete leader->m_pTask;
    leader->m_pTask = nullptr;
}

// KeepPace picks the gait from the distance along the walk. A walker starts running at more than
// 64 sub-units behind, but a runner at 40 keeps running and drops to a walk only when close, so he
// doesn't flicker between the two. Being well ahead, by 65 walking or 33 running, makes him stop
// and wait.
TEST_F(GangMemberTest, AHeldMemberKeepsPaceBehindHisCustodian) {
    const CMapPos spot = StreetOfPiece(1);
    ASSERT_TRUE(spot.IsWalkable());
    struct Case {
        const char* name;
        uint8_t action;
        int lead;  // sub-units the custodian is ahead along x
        // Compared only when he keeps walking; a waiting case checks the stop step instead.
        uint8_t after;
        bool waits;
    } cases[] = {
        {"walking, far behind", ACTION_WALK, 65, ACTION_RUN, false},
        {"walking, 64 behind", ACTION_WALK, 64, ACTION_WALK, false},
        {"walking, ahead by 65", ACTION_WALK, -65, ACTION_WALK, true},
        {"running, close", ACTION_RUN, 31, ACTION_WALK, false},
        {"running, still behind", ACTION_RUN, 40, ACTION_RUN, false},
        {"running, ahead by 33", ACTION_RUN, -33, ACTION_RUN, true},
        {"running, ahead by 31", ACTION_RUN, -31, ACTION_WALK, false},
        {"standing, behind", ACTION_STAND, 43, ACTION_RUN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHood* m = Member();
        CPerson* custodian = Make(spot);
        CMapPos ahead = spot;
        const int sub = spot.m_SubX + c.lead;
        // A tile is 96 sub-units wide and C++ division rounds towards zero, so negative sums need
        // their own branch to land on the tile before. From sub-position 10 a lead of -65 gives
        // -55: one tile back, at sub-position 41.
        ahead.m_X = static_cast<int16_t>(spot.m_X + (sub >= 0 ? sub / 96 : -1 - (-sub - 1) / 96));
        ahead.m_SubX = static_cast<int8_t>(((sub % 96) + 96) % 96);
        custodian->SetPosition(ahead);
        m->SetPosition(spot);
        // Both walk towards +x, which is what makes a positive lead mean that the custodian is in
        // front.
        Walk(custodian, 1, 0, At(spot.m_X + 5, spot.m_Y));
        Walk(m, 1, 0, At(spot.m_X + 5, spot.m_Y));
        // Custody is set by hand because BeArrested would replace the walk just given with its own
        // steps.
        m->m_dwMemberFlags.m_bHeld = 1;
        m->m_pCustodian = custodian;
        m->SetAction(c.action);
        m->KeepPace();
        EXPECT_EQ(m->FrontStep()->m_Kind, c.waits ? GOAL_STOP : GOAL_WALK);
        if (c.waits) {
            EXPECT_EQ(m->FrontStep()->m_Data.m_Stop.m_nDuration, 20);
        } else {
            EXPECT_EQ(m->m_Variant, c.after);
        }
        UnregisterObject(*m_City, m);
    }
}

// A dead custodian is noticed in KeepPace itself: the member is freed, his queue and steps are
// dropped, and his current task becomes order 16 aimed at the gang's base.
TEST_F(GangMemberTest, AMemberWhoseCustodianIsGoneGoesBackToBase) {
    CHood* m = Member();
    CPerson* custodian = Make(m_Home);
    Walk(m, 1, 0, At(m_Home.m_X + 3, m_Home.m_Y));
    m->m_Tasks.PushBack(new CTask);
    m->m_dwMemberFlags.m_bHeld = 1;
    m->m_dwMemberFlags.m_bCaptive = 1;
    m->m_pCustodian = custodian;
    // The base is moved away from where he stands, so the target can't match by accident.
    Gang(1)->m_BasePos = At(20, 30);
    custodian->SetStatus(kDead);
    m->KeepPace();
    EXPECT_EQ(m->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(m->m_dwMemberFlags.m_bCaptive, 1u) << "the captive bit stays";
    EXPECT_EQ(m->m_pCustodian, nullptr);
    EXPECT_EQ(m->m_Tasks.GetCount(), 0);
    EXPECT_EQ(m->m_pTask->m_Order.m_Type, 16);
    EXPECT_EQ(m->m_pTask->m_Order.m_TargetPos, At(20, 30));
    EXPECT_EQ(m->m_pTask->m_Steps.GetCount(), 0);
}

// Each betrayal marks what it names as known to the captors, so repeated calls run through the
// unknown members and sites and then return null.
TEST_F(GangMemberTest, BetrayalNamesOnlyWhatTheCaptorsDoNotKnow) {
    CHood* captive = Member(100);
    auto* accountant = Member<CAccountant>(101);
    Gang(1)->m_pAccountant = accountant;
    auto* lieutenant = Member<CLieutenant>(102);
    Gang(1)->m_Lieutenants.AddUnique(lieutenant);
    int32_t members = -1, sites = -1;
    captive->m_bLoyalty = 40;
    captive->m_bWeeksServed = 40;
    // The pressure must exceed a quarter of his loyalty: 40 / 4 is 10, so 10 fails and 11
    // succeeds.
    EXPECT_EQ(captive->WouldBetray(10, &members, &sites), 0) << "loyalty / 4 is 10";
    EXPECT_EQ(captive->WouldBetray(11, &members, &sites), 1);
    EXPECT_EQ(members, 5);
    EXPECT_EQ(sites, 2);

    SystemRandomSeed(1);
    CGangMember* first = captive->BetrayMember(2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->IsKnownToGang(2), 1);
    CGangMember* second = captive->BetrayMember(2);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // Two names and no third: the captive, though a member himself, isn't offered.
    EXPECT_EQ(captive->BetrayMember(2), nullptr) << "everybody is known now";

    EXPECT_EQ(captive->BetraySite(2), nullptr) << "no sites";
    CPlot site;
    Gang(1)->m_Sites2.AddUnique(&site);
    EXPECT_EQ(captive->BetraySite(2), &site);
    EXPECT_EQ(site.HasGangFlag(2), 1);
    EXPECT_EQ(captive->BetraySite(2), nullptr);
    // The site is a local variable, so the gang's list must let go of it before the test returns.
    Gang(1)->m_Sites2.Clear();

    captive->SetHostility(1, 100);
    // Siding against his gang moves 16 points: hostility towards gang 1 falls from 100 to 84, and
    // towards gang 2 it rises from 0 to 16. Once he is dying the call returns 15 and gang 2's
    // value stays put.
    EXPECT_EQ(captive->SideAgainst(2), 1);
    EXPECT_EQ(captive->GetHostility(1), 84);
    EXPECT_EQ(captive->GetHostility(2), 16);
    captive->SetStatus(kDying);
    EXPECT_EQ(captive->SideAgainst(2), 15);
    EXPECT_EQ(captive->GetHostility(2), 16);
}

// A killing adds 16 to the boss's grudge against the killers' gang, up to 255. 239 reaches 255
// exactly; 240 would make 256 and wrap to 0 without the limit.
TEST_F(GangMemberTest, AKilledMemberLeavesHisBossAGrudge) {
    for (int before : {0, 100, 239, 240}) {
        CHood* m = Member();
        Gang(1)->m_abGrudge[3] = static_cast<uint8_t>(before);
        m->KilledByGang(3);
        EXPECT_EQ(Gang(1)->m_abGrudge[3], before >= 240 ? 255 : before + 16);
        EXPECT_NE(m->GetStatus(), kAlive);
        // Reset to a low value because at 255 a second, wrongly counted killing would not show.
        Gang(1)->m_abGrudge[3] = 7;
        m->KilledByGang(3);
        EXPECT_EQ(Gang(1)->m_abGrudge[3], 7) << "a dead member does nothing";
        UnregisterObject(*m_City, m);
    }
}

// A leaver moves from the gang to the hire pool, his only owner from then on. In the delete queue
// as well, he could be freed while the pool still pointed at him.
TEST_F(GangMemberTest, LeavingPutsTheMemberInTheHirePoolOnly) {
    CAccountant* a = Member<CAccountant>();
    CHood* h = Member<CHood>(101);
    for (CGangMember* m : {static_cast<CGangMember*>(a), static_cast<CGangMember*>(h)}) {
        SCOPED_TRACE(m->m_Kind);
        // Looked up before he leaves, while his position surely names the tile he stands on.
        CMapTile* tile = m_City->GetTile(m->m_Pos.m_X, m->m_Pos.m_Y);
        m->LeaveGang();
        EXPECT_EQ(m->m_pBoss, nullptr);
        EXPECT_EQ(m->m_pFormerBoss, Gang(1));
        EXPECT_EQ(ListContains(m_City->m_HirePool, m), 1);
        EXPECT_EQ(ListContains(m_City->m_DeleteQueue, m), 0) << "one owner";
        EXPECT_FALSE(tile->RemoveObject(m)) << "off the map";
    }
    EXPECT_EQ(a->GetGang(), 1) << "the accountant keeps the old gang";
    EXPECT_EQ(a->GetHostility(1), 64);
    EXPECT_EQ(h->GetGang(), 15);
}

// A gang keeps two counts of the strangers it sees: all of them, and those inside its territory.
// The second depends on the member's stored territory gang, so it moves only when
// UpdateTerritoryGang has refreshed that.
TEST_F(GangMemberTest, GangsCountTheMembersTheySee) {
    CHood* m = Member();
    CGangLeader* watcher = Gang(2);
    // One territory bit covers a square of 5 by 5 tiles, hence the division.
    watcher->m_Territory.SetBit(m->m_Pos.m_X / 5, m->m_Pos.m_Y / 5);
    m->SetSeenByGang(2);
    EXPECT_EQ(watcher->m_nSeenMembers, 1);
    EXPECT_EQ(watcher->m_nSeenInTerritory, 0) << "not yet found in gang 2's territory";
    m->UpdateTerritoryGang();
    EXPECT_EQ(m->m_bTerritoryGang, 2);
    EXPECT_EQ(watcher->m_nSeenInTerritory, 1);
    // This call takes him out of both counts again; a fresh sighting afterwards restarts his timer
    // at kSeenByTicks.
    m->OnSpottedByGang(2);
    EXPECT_EQ(watcher->m_nSeenMembers, 0);
    EXPECT_EQ(watcher->m_nSeenInTerritory, 0);
    EXPECT_EQ(m->SetSeenByGang(2), 2);
    EXPECT_EQ(m->m_abSeenBy[2], kSeenByTicks);
}

TEST_F(GangMemberTest, TheSavedFormFollowsThePersonPartFieldByField) {
    CHood* m = Member();
    m->m_Record = 12 | (3 << 5);
    m->m_bNickname = 7;
    m->m_nSuspicion = -300;
    m->m_nWage = 120;
    m->m_dwMemberFlags.m_nInWeekOrder = 9;
    m->m_dwMemberFlags.m_bWanted = 1;
    m->m_bIntelligence = 99;
    m->m_bTerritoryGang = 2;
    m->m_nWageDemand = 130;
    m->m_bLoyalty = 77;
    m->m_bWeeksServed = 30;
    m->m_bContactLevels = 0x31;
    const uint32_t running = m->m_dwMemberFlags.Pack();

    CBuffer whole, person;
    ASSERT_EQ(static_cast<CGangMember*>(m)->CGangMember::Save(whole), 1);
    // The person part is saved alone to learn its length; whatever follows that length in the full
    // save belongs to the gang member.
    m->CPerson::Save(person);
    const std::vector<uint8_t> all = BytesOf(whole), head = BytesOf(person);
    ASSERT_GE(all.size(), head.size());
    const std::vector<uint8_t> tail(all.begin() + static_cast<std::ptrdiff_t>(head.size()), all.end());
    // Bits 12 to 17 of the flags are written as zero, while the live object keeps them.
    const uint32_t written = running & ~(0x3Fu << 12);
    // Multi-byte values are stored low byte first: -300 is 0xFED4, so D4 comes before FE. The
    // order of the fields is part of the format, and a change here would make existing saves
    // unreadable.
    const std::vector<uint8_t> expected = {
        12 | (3 << 5), 7, 0xD4, 0xFE, 120, 0, uint8_t(written), uint8_t(written >> 8), uint8_t(written >> 16),
        uint8_t(written >> 24), 99, 2, 130, 0, 77, 30, 0x31, 0, 0, 0, 0};
    EXPECT_EQ(tail, expected);
    EXPECT_EQ(m->m_dwMemberFlags.Pack(), running) << "the running game keeps its selection";
    EXPECT_EQ(written & (1u << 17), 0u);

    CHood back;
    whole.Seek(0);
    ASSERT_EQ(back.CGangMember::Load(whole), 1);
    back.RemoveFromTile();
    EXPECT_EQ(back.m_Record, m->m_Record);
    EXPECT_EQ(back.m_nSuspicion, -300);
    EXPECT_EQ(back.m_dwMemberFlags.Pack(), written);
    EXPECT_EQ(back.m_nWageDemand, 130);
    EXPECT_EQ(back.m_bContactLevels, 0x31);

    CBuffer cut;
    // Three bytes short, the data ends inside the last four-byte run, and Load must report 0
    // instead of accepting a partial member.
    cut.SetData(all.data(), static_cast<uint32_t>(all.size() - 3));
    CHood shortRead;
    EXPECT_EQ(shortRead.CGangMember::Load(cut), 0);
    shortRead.RemoveFromTile();
}

// SaveRefs writes ids and LoadRefs turns them back into pointers through the city, so the
// custodian has to be registered under his id before loading. The result must be the very same
// objects, not copies.
TEST_F(GangMemberTest, ReferencesAreSavedAsIdsAndFoundAgain) {
    CHood* m = Member();
    CPerson* custodian = Make(m_Home);
    custodian->m_Id = 77777;
    RegisterObject(*m_City, custodian);
    m->m_pFormerBoss = Gang(3);
    m->m_pCustodian = custodian;
    CBuffer s;
    ASSERT_EQ(m->CGangMember::SaveRefs(s), 1);
    CHood back;
    back.m_pTask = new CTask;  // the person part's references include its task's
    s.Seek(0);
    ASSERT_EQ(back.CGangMember::LoadRefs(s), 1);
    
    EXPECT_EQ(back.m_pBoss, Gang(1));
    EXPECT_EQ(back.m_pFormerBoss, Gang(3));
    EXPECT_EQ(back.m_pCustodian, custodian);
    UnregisterObject(*m_City, custodian);
}

}  // namespace
