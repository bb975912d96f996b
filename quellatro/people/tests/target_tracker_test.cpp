// Target trackers: what a captive can betray, the weekly step, interrogation, assault, kill
// and release, the gang's pass over its trackers and the saved form.
#include <gtest/gtest.h>

#include "gang/gangster.h"
#include "gang/hood.h"
#include "gang_fixture.h"
#include "map/plot.h"
#include "people/target_tracker.h"

namespace {

class TargetTrackerTest : public GangTest {
protected:
    /// The business plots of the map, in map order.
    std::vector<CPlot*> Plots(size_t n) {
        // Both loops stop as soon as n plots are found. A map with fewer gives a shorter list, so
        // callers check the size before they index it.
        std::vector<CPlot*> out;
        for (int y = 0; y < 160 && out.size() < n; ++y)
            for (int x = 0; x < 200 && out.size() < n; ++x)
                if (CMapTile* t = m_City->GetTile(x, y); t && t->GetKind() == kTileBusiness)
                    if (auto* p = dynamic_cast<CPlot*>(t)) out.push_back(p);
        return out;
    }
    /// A captive of gang 1 held by gang 2, with a few fellow members.
    CHood* Captive(int weeks) {
        // The captive gets id 100 and the fellows 101 to 104. Both flags are set by hand, since no
        // kidnapping takes place here.
        CHood* c = Member(100);
        c->m_bWeeksServed = static_cast<uint8_t>(weeks);
        for (int i = 1; i <= 4; ++i) Member(100 + i);
        c->m_dwMemberFlags.m_bHeld = c->m_dwMemberFlags.m_bCaptive = 1;
        return c;
    }
    // The sites are plots that belong to the map, so the gangs let go of them before the base
    // fixture is torn down. Slots without a leader are skipped.
    void TearDown() override {
        for (CGangLeader* l : m_City->m_Gangs)
            if (l) l->m_Sites.Clear();
        GangTest::TearDown();
    }
};

TEST_F(TargetTrackerTest, ACaptiveKnowsMembersAfterEightWeeksAndSitesAfterSixteen) {
    const std::vector<CPlot*> plots = Plots(3);
    ASSERT_EQ(plots.size(), 3u);
    for (CPlot* p : plots) Gang(1)->m_Sites.AddUnique(p);
    struct Case {
        int weeks;
        // The counts fit one associate for each 8 full weeks and one place for each 16: 15 / 8 is
        // 1, 16 / 8 is 2 and 16 / 16 is 1. 255 weeks would allow 31 and 15, but only 5 people and
        // 3 sites are there to be named.
        int associates, places;
    } cases[] = {{7, 0, 0}, {8, 1, 0}, {15, 1, 0}, {16, 2, 1}, {255, 5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weeks);
        // Without this the members of the earlier cases would still be there to be betrayed, and
        // the count for 255 weeks would grow.
        Gang(1)->m_Members.Clear();
        CHood* captive = Captive(c.weeks);
        CTargetTracker t;
        t.Setup(captive, 2);
        EXPECT_EQ(t.m_pTarget, captive);
        EXPECT_EQ(t.m_bGang, 2);
        EXPECT_EQ(t.m_Associates.m_Count, c.associates);
        EXPECT_EQ(t.m_Places.m_Count, c.places);
    }

    // What the captors knew before is never picked.
    Gang(1)->m_Members.Clear();
    CHood* captive = Captive(255);
    CList<CGangMember> list;
    Gang(1)->CollectMembers(&list);
    std::vector<CGangMember*> members;
    for (CGangMember* m : list) members.push_back(m);
    // Three of the five possible people and one of the three sites are already known to gang 2,
    // which leaves two of each.
    for (size_t i = 0; i < 3; ++i) members[i]->SetKnownToGang(2);
    plots[0]->SetGangFlag(2);
    CTargetTracker t;
    t.Setup(captive, 2);
    EXPECT_EQ(t.m_Associates.m_Count, 2);
    for (CGangMember* m : t.m_Associates) EXPECT_EQ(m->IsKnownToGang(2), 0);
    EXPECT_EQ(t.m_Places.m_Count, 2);
    for (CMapPos* p : t.m_Places) EXPECT_FALSE(p->m_X == plots[0]->m_X && p->m_Y == plots[0]->m_Y);
    plots[0]->ClearGangFlag(2);

    CTargetTracker lone;
    CHood* free = Make<CHood>(m_Home);
    lone.Setup(free, 2);
    EXPECT_EQ(lone.m_pTarget, free);
    EXPECT_EQ(lone.m_Associates.m_Count, 0) << "no boss, nothing to betray";
}

TEST_F(TargetTrackerTest, TheWeekEasesThePressureAndAngersTheBossAtFirst) {
    CHood* captive = Captive(0);
    captive->m_bLoyalty = 250;
    CTargetTracker t;
    t.Setup(captive, 2);
    t.m_nPressure = 2;
    t.m_bTriedThisWeek = 1;
    // The first week gives 106, which fits a floor of 90 plus a rise of 16. Three more rises of 16
    // lead to 154, and from the fifth week on the hostility stays there.
    Gang(1)->m_Hostility[2] = 0;  // below the leader's floor, as no setter leaves it
    const int pressure[] = {1, 0, 0, 0, 0};
    const int hostility[] = {106, 122, 138, 154, 154};
    for (int week = 0; week < 5; ++week) {
        t.NewWeek();
        EXPECT_EQ(t.m_nPressure, pressure[week]) << week;
        EXPECT_EQ(Gang(1)->GetHostility(2), hostility[week]) << week;
        EXPECT_EQ(t.m_bTriedThisWeek, 0);
    }
    // Loyalty grows while the captive is held but stops at 255, the most its byte can hold.
    EXPECT_EQ(captive->m_bLoyalty, 255);
    EXPECT_EQ(t.m_nWeeksHeld, 5);
}

TEST_F(TargetTrackerTest, TheCaptiveTalksWhenTheCaptorsFrightenHimEnough) {
    const std::vector<CPlot*> plots = Plots(1);
    ASSERT_EQ(plots.size(), 1u);
    Gang(1)->m_Sites.AddUnique(plots[0]);
    CHood* captive = Captive(16);
    captive->m_bLoyalty = 0;
    CGangster* captor = Make<CGangster>(m_Home);
    Gang(2)->AttachMember(captor);
    Gang(2)->m_Gangsters.AddUnique(captor);

    CTargetTracker t;
    t.Setup(captive, 2);
    t.TryToMakeTalk();
    // The comparison is strict: equal sums, 128 on both sides, leave the captive silent.
    EXPECT_EQ(t.m_bTalked, 0) << "nobody frightening: 128 + 0 is not below 0 + 128";
    captor->m_Skills[kIntimidation] = 10;
    // The captor could now succeed, but the failed try has used up the week, so the call does
    // nothing.
    t.TryToMakeTalk();
    EXPECT_EQ(t.m_bTalked, 0) << "one try a week";
    // The flag is reset by hand because NewWeek would also raise the captive's loyalty and spoil
    // the sums.
    t.m_bTriedThisWeek = 0;
    t.TryToMakeTalk();
    EXPECT_EQ(t.m_bTalked, 1);
    // Talking makes the picked associates and sites known to the captors' gang.
    for (CGangMember* m : t.m_Associates) EXPECT_EQ(m->IsKnownToGang(2), 1);
    EXPECT_EQ(plots[0]->HasGangFlag(2), 1);
    EXPECT_EQ(captive->IsHeld(), 1) << "the captive stays held";
    plots[0]->ClearGangFlag(2);
    Gang(2)->m_Gangsters.Clear();
}

TEST_F(TargetTrackerTest, AssaultsAddPressureUntilTheCaptiveIsLost) {
    // The pressures fit 1 + fists / 8 + (255 - intelligence) / 32 in whole numbers: 1 + 6 + 4 =
    // 11, 1 + 12 + 4 = 17 and 1 + 31 + 7 = 39. The captive survives 11 and is lost at 17.
    struct Case {
        int fists, intelligence;
        int pressure;
        bool lost;
    } cases[] = {{0, 255, 1, false}, {50, 100, 11, false}, {100, 100, 17, true}, {255, 0, 39, true}};
    int32_t id = 400;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fists << " " << c.intelligence);
        CHood* captive = Member(id++);
        captive->m_bLoyalty = 30;
        CHood* fellow = Member(id++);
        fellow->SetHostility(2, 10);
        CTargetTracker t;
        t.Setup(captive, 2);
        t.OnAssault(static_cast<uint8_t>(c.fists), static_cast<uint8_t>(c.intelligence));
        EXPECT_EQ(t.m_nPressure, c.pressure);
        // Loyalty drops by the fists value and stops at 0, so 50 against a loyalty of 30 does not
        // wrap round.
        EXPECT_EQ(captive->m_bLoyalty, c.fists >= 30 ? 0 : 30 - c.fists);
        EXPECT_EQ(t.m_bState, c.lost ? 2 : 0);
        EXPECT_EQ(t.m_pTarget, c.lost ? nullptr : captive);
        EXPECT_EQ(ListContains(Gang(1)->m_Members, captive), c.lost ? 0 : 1);
        // Losing the captive angers the fellow members: hostility towards the captors rises by 64,
        // from 10 to 74.
        EXPECT_EQ(fellow->GetHostility(2), c.lost ? 74 : 10);
        EXPECT_EQ(t.m_bTriedThisWeek, c.lost ? 0 : 1) << "the first assault is the week's attempt";
    }
}

TEST_F(TargetTrackerTest, TheGangDropsTrackersWhoseCaptiveIsGoneOrReleased) {
    CHood* killed = Member(500);
    CHood* dying = Member(501);
    CHood* released = Member(502);
    CHood* kept = Member(503);
    for (CHood* m : {killed, dying, released, kept}) {
        auto* t = new CTargetTracker;
        t->Setup(m, 2);
        Gang(2)->m_Trackers.AddUnique(t);
        m->m_dwMemberFlags.m_bHeld = m->m_dwMemberFlags.m_bCaptive = 1;
    }
    // The list keeps the order of insertion, so its head is the tracker of the first captive.
    // Pruning then drops it because it was killed, and the second because its captive is dying.
    CTargetTracker* first = Gang(2)->m_Trackers.m_Head->m_Element;
    first->Kill();
    dying->SetStatus(kDying);
    Gang(2)->PruneTrackers();
    EXPECT_EQ(Gang(2)->m_Trackers.m_Count, 2);

    released->m_pBoss = Gang(2);  // the captor gang closes its record through the member
    // Closing the record frees the captive as well: both flags are cleared and the tracker leaves
    // the gang's list. A second call finds nothing and returns 0.
    EXPECT_EQ(released->CloseTargetRecord(), 1);
    EXPECT_EQ(released->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(released->m_dwMemberFlags.m_bCaptive, 0u);
    EXPECT_EQ(Gang(2)->m_Trackers.m_Count, 1);
    EXPECT_EQ(released->CloseTargetRecord(), 0) << "no record left";
    released->m_pBoss = nullptr;
    EXPECT_EQ(released->CloseTargetRecord(), 0) << "no boss";
    EXPECT_EQ(Gang(2)->m_Trackers.m_Head->m_Element->m_pTarget, kept);
}

TEST_F(TargetTrackerTest, TheSavedFormKeepsEverythingButTheWeeksTry) {
    const std::vector<CPlot*> plots = Plots(2);
    ASSERT_EQ(plots.size(), 2u);
    for (CPlot* p : plots) Gang(1)->m_Sites.AddUnique(p);
    CHood* captive = Captive(40);
    CTargetTracker t;
    t.Setup(captive, 2);
    ASSERT_EQ(t.m_Places.m_Count, 2);
    t.m_nPressure = 9;
    t.m_nWeeksHeld = 3;
    t.m_bTalked = 1;
    t.m_bState = 0;
    t.m_bTriedThisWeek = 1;
    CBuffer s, refs;
    ASSERT_EQ(t.Save(s), 1);
    ASSERT_EQ(t.SaveRefs(refs), 1);
    const std::vector<uint8_t> bytes = BytesOf(s);
    // 18 fixed bytes are followed by 6 for each of the two places. The associates and the target
    // are not in here; they go into the separate reference record, which grows by 4 bytes for each
    // associate.
    ASSERT_EQ(bytes.size(), 18u + 12u);
    EXPECT_EQ(bytes[0], 9);
    EXPECT_EQ(bytes[4], 3);
    EXPECT_EQ(bytes[8], 2);
    EXPECT_EQ(bytes[9], 1);
    EXPECT_EQ(bytes[13], 0);
    EXPECT_EQ(bytes[14], 2) << "the place count";
    EXPECT_EQ(BytesOf(refs).size(), 8u + 4u + 4u * static_cast<size_t>(t.m_Associates.m_Count));

    CTargetTracker back;
    // Set beforehand so that the 0 checked below must come from loading and not from the
    // constructor.
    back.m_bTriedThisWeek = 1;
    s.Seek(0);
    refs.Seek(0);
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.LoadRefs(refs), 1);
    EXPECT_EQ(back.m_nPressure, 9);
    EXPECT_EQ(back.m_nWeeksHeld, 3);
    EXPECT_EQ(back.m_bGang, 2);
    EXPECT_EQ(back.m_bTalked, 1);
    EXPECT_EQ(back.m_bTriedThisWeek, 0);
    EXPECT_EQ(back.m_Places.m_Count, 2);
    // The elements are compared by value, since the loaded tracker has built its own list of
    // positions.
    EXPECT_EQ(*back.m_Places.m_Head->m_Element, *t.m_Places.m_Head->m_Element);
    EXPECT_EQ(back.m_pTarget, captive);
    EXPECT_EQ(back.m_Associates.m_Count, t.m_Associates.m_Count);

    // A place count the record cannot hold fails the load.
    std::vector<uint8_t> damaged = bytes;
    // 200 places would need 18 + 200 * 6 = 1218 bytes, but the record has 30.
    damaged[14] = 200;
    CBuffer bad;
    bad.SetData(damaged.data(), static_cast<uint32_t>(damaged.size()));
    CTargetTracker broken;
    EXPECT_EQ(broken.Load(bad), 0);
}

}  // namespace
