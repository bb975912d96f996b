// Gang membership: joining, leaving by id, violent deaths, recruits that fall or are replaced,
// the manpower, dissolution and the headquarters move.
#include <gtest/gtest.h>

#include "ai/member_replace.h"
#include "gang_city.h"
#include "map/plot.h"

namespace {

using GangMembershipTest = GangCityTest;

TEST_F(GangMembershipTest, AttachMemberTakesThePersonOn) {
    CGangLeader* g = Gang(2);
    const struct {
        // The person's weapon goes into the gang's stock: kind 10 raises counter 0, kind 3 counter
        // 4, and kinds 5 and 0 raise none. His own hand is emptied in each of these cases.
        uint8_t weapon;
        int counter;  // -1: none rises
    } weapons[] = {{10, 0}, {9, 1}, {2, 2}, {1, 3}, {3, 4}, {5, -1}, {0, -1}};
    int32_t id = 500;
    for (const auto& w : weapons) {
        // The same gang takes on all seven people, so the counters are compared with a copy made
        // just before, not with 0.
        int32_t before[6];
        std::copy(g->m_Stock, g->m_Stock + 6, before);
        auto* h = new CHood;
        h->m_Id = ++id;
        h->m_WeaponKind = w.weapon;
        h->m_pTask = new CTask;
        h->m_bLoyalty = 7;
        g->AttachMember(h);
        // AttachMember changes the person but does not list him; the list entry is what makes the
        // gang his owner.
        g->m_Members.AddUnique(h);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(g->m_Stock[k], before[k] + (k == w.counter ? 1 : 0)) << int(w.weapon);
        EXPECT_EQ(h->m_WeaponKind, 0);
        EXPECT_EQ(h->m_pBoss, g);
        EXPECT_EQ(h->GetGang(), 2);
        EXPECT_EQ(h->m_Pos.m_X, m_Home.m_X);
        EXPECT_EQ(h->m_HomeX, m_Home.m_X);
        EXPECT_EQ(h->m_HomeY, m_Home.m_Y);
        EXPECT_EQ(h->IsKnownToGang(2), 1);
        EXPECT_EQ(h->m_bLoyalty, 100);
        EXPECT_EQ(h->m_nWage, h->m_nWageDemand);
        EXPECT_EQ(h->m_pTask, nullptr);
    }
    auto* acc = new CAccountant;
    acc->m_Ledger[3] = 40;
    g->AttachMember(acc);
    g->m_pAccountant = acc;
    EXPECT_EQ(acc->m_Ledger[3], 0) << "a fresh ledger";
    g->AttachMember(nullptr);
}

TEST_F(GangMembershipTest, RemoveMemberFindsTheHeldObjectById) {
    CGangLeader* g = Gang(1);
    CHood* other = Hood(1, 101);
    CLieutenant* l = Lieutenant(1, 102);
    CGangster* crew = Crew(1, 103, {104}, l);
    CHood* veteran = Hood(1, 105);
    veteran->m_dwMemberFlags.m_bEstablished = 1;
    other->m_bLoyalty = 50;
    // An older copy of the crew member, matched by its id.
    CHood copy;
    // The match is by id and not by address: the copy stands in for the crew hood of id 104, who
    // is the one unlinked, two levels down under the lieutenant's crew leader. The copy itself
    // lives on the stack and enters no list.
    copy.m_Id = 104;
    EXPECT_EQ(g->RemoveMember(&copy), 1);
    EXPECT_EQ(crew->m_Followers.m_Count, 0);
    EXPECT_EQ(other->m_bLoyalty, 50);
    EXPECT_EQ(g->RemoveMember(veteran), 1);
    EXPECT_EQ(other->m_bLoyalty, 48) << "a veteran's leaving costs everyone 2";
    EXPECT_EQ(veteran->m_pBoss, nullptr);
    // 15 is the gang number of somebody who has left and belongs to no gang.
    EXPECT_EQ(veteran->GetGang(), 15);
    EXPECT_TRUE(ListContains(m_City->m_HirePool, veteran));
    copy.m_Id = 777;
    EXPECT_EQ(g->RemoveMember(&copy), 0);
    EXPECT_EQ(g->RemoveMember(crew), 1) << "through his lieutenant";
    EXPECT_EQ(l->m_SubLeaders.m_Count, 0);
}

TEST_F(GangMembershipTest, KillMemberSideEffects) {
    CGangLeader* g = Gang(1);
    auto* poolAccountant = new CAccountant;
    m_City->m_HirePool.AddUnique(poolAccountant);
    auto* acc = Join<CAccountant>(1, 200);
    g->m_pAccountant = acc;
    CHood* a = Hood(1, 201);
    CHood* b = Hood(1, 202);
    CLieutenant* l1 = Lieutenant(1, 210);
    CLieutenant* l2 = Lieutenant(1, 211);
    CLieutenant* p1 = Lieutenant(1, 212, 0, true);
    CLieutenant* p2 = Lieutenant(1, 213, 0, true);
    CGangster* loner = Crew(1, 220, {221});
    // These survivors start from the same figures, so gains and losses can be read off: favour 10
    // + 16 = 26, loyalty 100 - 10 = 90.
    for (CGangMember* m : {static_cast<CGangMember*>(a), static_cast<CGangMember*>(b), static_cast<CGangMember*>(l2),
                           static_cast<CGangMember*>(p2)})
        m->m_bLoyalty = 100, m->m_Favour[1] = 10;

    // The accountant of a gang without a lawyer: no favour, the pool's accountants turn.
    EXPECT_EQ(g->KillMember(acc), 1);
    EXPECT_EQ(g->m_pAccountant, nullptr);
    EXPECT_EQ(acc->GetStatus(), static_cast<uint32_t>(kDead));
    EXPECT_EQ(poolAccountant->GetHostility(1), 16);
    EXPECT_EQ(a->m_bLoyalty, 90);

    EXPECT_EQ(g->KillMember(a), 1);
    EXPECT_EQ(b->GetFavour(1), 26) << "the fellows of the same list";
    // The lieutenant is on another list than the dead hood, so he gains nothing.
    EXPECT_EQ(l2->GetFavour(1), 10);

    EXPECT_EQ(g->KillMember(l1), 1);
    EXPECT_EQ(l2->GetFavour(1), 26);
    EXPECT_EQ(l1->GetStatus(), static_cast<uint32_t>(kDead));
    EXPECT_EQ(g->KillMember(p1), 1);
    EXPECT_EQ(p2->GetFavour(1), 10) << "none among the promoted";

    // A crew leader of the gangster list dies too.
    EXPECT_EQ(g->KillMember(loner), 1);
    EXPECT_EQ(g->m_Gangsters.m_Count, 0);
    EXPECT_EQ(loner->GetStatus(), static_cast<uint32_t>(kDead));
    // One hood was killed above, so the 2 are the other one and crew hood 221, who comes in at the
    // tail with his crew leader pointer cleared.
    ASSERT_EQ(g->m_Members.m_Count, 2) << "his crew back among the hoods";
    EXPECT_EQ(static_cast<CHood*>(g->m_Members.m_Tail->m_Element)->m_pCrewLeader, nullptr);

    // Somebody who is no member: the contentment is lost all the same.
    const int before = b->m_bLoyalty;
    CHood stranger;
    EXPECT_EQ(g->KillMember(&stranger), 0);
    EXPECT_EQ(b->m_bLoyalty, before - 10);
}

// The recruit list is a fallen recruit's only owner: taken off it he goes to the deletion
// queue once; a recruit replaced by a promotion already waits there and stays out of the pool.
TEST_F(GangMembershipTest, AFallenRecruitIsFreedOnceAndAReplacedOneNeverReachesTheHirePool) {
    CGangLeader* g = Gang(1);
    // Counts the entries instead of stopping at the first, since a person queued twice would be
    // deleted twice.
    auto queued = [&](CGangMember* m) {
        int n = 0;
        for (CMapObject* o : m_City->m_DeleteQueue) n += o == static_cast<CMapObject*>(m);
        return n;
    };
    auto* fallen = new CHood;
    fallen->m_Id = 740;
    g->m_Candidates.AddUnique(fallen);
    fallen->SetStatus(kDead);
    g->ResolveReferences();
    EXPECT_EQ(g->m_Candidates.m_Count, 0);
    EXPECT_EQ(queued(fallen), 1);
    // Both calls could meet him again; he is off the recruit list by now, so the count must stay
    // at 1.
    g->ResolveReferences();
    g->ReleaseRecruits();
    EXPECT_EQ(queued(fallen), 1) << "freed exactly once";
    EXPECT_FALSE(ListContains(m_City->m_HirePool, static_cast<CGangMember*>(fallen)));

    // Poached and promoted in the same turn: the new object serves another gang.
    auto* poached = new CHood;
    poached->m_Id = 741;
    g->m_Candidates.AddUnique(poached);
    // The replacement puts the old object into the deletion queue while the recruit list still
    // holds it, so ReleaseRecruits has to tell it from a recruit who may go back to the pool.
    auto* promoted = ReplaceMember<CGangster>(poached);
    Gang(2)->AttachMember(promoted);
    Gang(2)->m_Gangsters.AddUnique(promoted);
    g->ReleaseRecruits();
    EXPECT_EQ(g->m_Candidates.m_Count, 0);
    EXPECT_FALSE(ListContains(m_City->m_HirePool, static_cast<CGangMember*>(poached)));
    EXPECT_EQ(queued(poached), 1);
    // A recruit still standing goes back to the pool as before.
    auto* free = new CHood;
    free->m_Id = 742;
    g->m_Candidates.AddUnique(free);
    g->ReleaseRecruits();
    EXPECT_TRUE(ListContains(m_City->m_HirePool, static_cast<CGangMember*>(free)));
}

TEST_F(GangMembershipTest, ManpowerIsAHandCount) {
    CGangLeader* g = Gang(3);
    EXPECT_EQ(g->GetManpower(), 1);
    g->m_pAccountant = Join<CAccountant>(3, 1);
    Hood(3, 2);
    g->m_Members2.AddUnique(Join<CHood>(3, 3));
    CLieutenant* l = Lieutenant(3, 4);
    // A lieutenant's people sit in three lists of his own besides his crew leaders, and all of
    // them count.
    l->m_Hoods.AddUnique(Join<CHood>(3, 5));
    l->m_Captured.AddUnique(Join<CHood>(3, 6));
    l->m_Followers.AddUnique(Join<CHood>(3, 7));
    Crew(3, 8, {9, 10}, l);
    Lieutenant(3, 11, 0, true);
    Crew(3, 12, {13});
    // leader, accountant, 2 hoods, lieutenant with team, post, own crew and a crew of three,
    // a promoted lieutenant, a crew of two.
    EXPECT_EQ(g->GetManpower(), 1 + 1 + 2 + 1 + 3 + 3 + 1 + 2);
    CList<CGangMember> all;
    g->CollectMembers(&all);
    // Thirteen people joined; hood 13 is missing because he hangs on a crew leader of the gang's
    // own list, so 13 - 1 = 12. Whoever needs those crews too must add the followers himself, as
    // the fixture's teardown does.
    EXPECT_EQ(all.m_Count, 12) << "all but the leader and the gangster list's crews";
    EXPECT_EQ(all.m_Head->m_Element, g->m_pAccountant);
    g->CollectMembers(nullptr);
}

TEST_F(GangMembershipTest, DissolveClearsOwnersFlagsAndPeople) {
    CGangLeader* g = Gang(2);
    Hood(2, 1);
    Lieutenant(2, 2);
    Crew(2, 3, {});
    // Three plots for three kinds of tie: owner with flag, flag alone, runner with list entry. The
    // second bears two gangs' flags, so that clearing too much would show.
    auto* owned = Put(7, 7, new CPlot);
    owned->SetOwner(g);
    owned->SetGangFlag(2);
    auto* flagged = Put(8, 7, new CPlot);
    flagged->SetGangFlag(2);
    flagged->SetGangFlag(1);
    auto* run = Put(9, 7, new CPlot);
    run->SetRunner(g);
    g->m_RunBuildings.AddUnique(run);
    g->Dissolve();
    EXPECT_EQ(owned->GetOwner(), nullptr);
    EXPECT_EQ(owned->HasGangFlag(2), 0);
    EXPECT_EQ(flagged->HasGangFlag(2), 0);
    EXPECT_EQ(flagged->HasGangFlag(1), 1) << "only this gang's flag";
    EXPECT_EQ(run->GetRunner(), nullptr);
    EXPECT_EQ(g->m_RunBuildings.m_Count, 0);
    EXPECT_EQ(g->GetManpower(), 1);
    // Hood, lieutenant and crew leader are put up for hire, not deleted; the leader alone remains
    // and makes the manpower of 1.
    EXPECT_EQ(m_City->m_HirePool.m_Count, 3);
}

TEST_F(GangMembershipTest, SetHeadquartersMovesAllButTheGangsterListsCrews) {
    CGangLeader* g = Gang(1);
    CHood* h = Hood(1, 1);
    CLieutenant* l = Lieutenant(1, 2);
    CGangster* under = Crew(1, 3, {4}, l);
    CGangster* loner = Crew(1, 5, {6});
    // Another street piece than the home one, so that a person who has moved can be told from one
    // who has not.
    const CMapPos away = StreetOfPiece(2);
    ASSERT_NE(away.m_X, -1);
    CMapTile* tile = m_City->GetTile(away.m_X, away.m_Y);
    const CMapPos before = loner->m_Pos;
    // Set before the move so that it can be recognised afterwards: the tile supplies the new m_X,
    // while the place within the tile is not touched.
    g->m_BasePos.m_SubX = 11;
    g->SetHeadquarters(tile);
    EXPECT_EQ(g->m_BasePos.m_X, away.m_X);
    EXPECT_EQ(g->m_BasePos.m_SubX, 11) << "the sub-position keeps its value";
    for (CGangMember* m : {static_cast<CGangMember*>(h), static_cast<CGangMember*>(l), static_cast<CGangMember*>(under),
                           under->m_Followers.m_Head->m_Element}) {
        EXPECT_EQ(m->m_Pos.m_X, away.m_X);
        EXPECT_EQ(m->m_HomeX, away.m_X);
    }
    // He hangs on the gang's own gangster list, which the move does not go through, so his whole
    // position is still the one noted before.
    EXPECT_EQ(loner->m_Pos, before);
    g->SetHideaway(tile);
    EXPECT_EQ(g->m_BasePos2.m_X, away.m_X);
}

}  // namespace
