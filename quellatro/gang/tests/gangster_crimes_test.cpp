// A gangster party's crimes and their consequences: the crime event with its notoriety and
// witnesses, the victim's report, bribes and extortion, and the hostility spread after violence.
#include <gtest/gtest.h>

#include <vector>

#include "gangster_crime_fixture.h"
#include "people/newspaper_editor.h"
#include "weekly/last_week_report.h"

namespace {

using GangsterCrimesTest = CrimeTest;

// Type 24 is tried against both a gangster and a hood of the same rival gang. Only the hood yields
// an event, so the exemption hangs on the victim being a gangster and not on his gang or the order
// type alone.
TEST_F(GangsterCrimesTest, ThePressureOrdersAgainstAGangsterAreNoCrime) {
    CGangster* g = Party(1, 300, 0, m_Street);
    auto* rival = Hood<CGangster>(2, 310, East(2));
    auto* hood = Hood(2, 311, East(2));
    for (int type : {18, 19, 24, 27}) EXPECT_EQ(Crime(g, type, rival), nullptr) << type;
    EXPECT_EQ(Crime(g, 24, g), nullptr) << "never against himself";
    CCrimeEvent* e = Crime(g, 24, hood);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_Kind, 24);
    EXPECT_EQ(e->GetTarget(), hood);
    EXPECT_EQ(e->GetPerp(0), g);
}

// A crime is offered to every editor of the city: one whose beat misses the site passes it on,
// the first whose beat covers it takes the story, and nobody after him takes it again.
TEST_F(GangsterCrimesTest, EveryEditorIsOfferedTheCrimeAndTheFirstCoveringItTakesTheStory) {
    // The three editors are listed in the order they are offered the crime. The first has an
    // emptied beat; the other two keep the beat they are constructed with, which has to cover the
    // street for this test to hold.
    auto* away = new CNewspaperEditor;
    away->m_Beat.ClearAll();
    auto* local = new CNewspaperEditor;
    auto* second = new CNewspaperEditor;
    for (CNewspaperEditor* e : {away, local, second}) m_City->m_Editors.AddUnique(e);
    CGangster* g = Party(1, 300, 0, m_Street);
    CCrimeEvent* e = Crime(g, 26, Walker(East(2), 1, 0, 0));
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsInNewspaper());
    EXPECT_EQ(away->m_Stories.m_Count, 0);
    EXPECT_TRUE(ListContains(local->m_Stories, e));
    EXPECT_EQ(second->m_Stories.m_Count, 0) << "a story in the paper is not taken twice";
    // The event belongs to the police chief's list, which TearDown deletes. The editors let go of
    // it first, so that none is left with a pointer to a deleted event.
    for (CNewspaperEditor* ed : {away, local, second}) ed->m_Stories.RemoveAll();
}

// One crime of type 26: the evidence weight given to that kind, the victim's kind byte, and the
// suspicion expected on the gangster and his follower alike.
struct NotorietyCase {
    int evidence, victimKind, rise;
};

TEST_F(GangsterCrimesTest, OnlyTheGravestCrimesMakeTheWholePartyNotorious) {
    int32_t id = 300;
    // The weight has to reach 60 before suspicion rises at all: 59 gives 0. From there the
    // victim's kind scales it: 60 in full for kind 16, half (30) for kind 17 and a tenth (6) for
    // kind 29.
    for (const NotorietyCase& c : {NotorietyCase{59, 16, 0}, NotorietyCase{60, 16, 60}, NotorietyCase{60, 17, 30},
                                   NotorietyCase{60, 29, 6}}) {
        // Steps of ten keep the ids apart: the first party takes 310 and 311, and a hood made as
        // its victim takes 315.
        CGangster* g = Party(1, id += 10, 1, m_Street);
        CHood* f = AsHood(g->m_Followers.m_Head->m_Element);
        g->m_Skills[kStealth] = 0;
        Evidence(26, c.evidence);
        CPerson* victim = c.victimKind == 17 ? static_cast<CPerson*>(Policeman(East(3)))
                          : c.victimKind == 29 ? static_cast<CPerson*>(Hood(2, id + 5, East(3)))
                                               : Walker(East(3), 1, 0, 0);
        // The kind is written over whatever the object was created with, so the case's own number
        // decides the scaling.
        victim->m_Kind = static_cast<uint8_t>(c.victimKind);
        ASSERT_NE(Crime(g, 26, victim), nullptr);
        EXPECT_EQ(g->m_nSuspicion, c.rise) << c.evidence << " " << c.victimKind;
        EXPECT_EQ(f->m_nSuspicion, c.rise);
        g->m_Followers.Clear();
    }
}

// Each killing of a policeman adds 2 to the count: 28 becomes 30, and the next would make 32 but
// stops at 31, the largest value five bits can hold.
TEST_F(GangsterCrimesTest, KillingAPolicemanRaisesThePoliceKillCountUpTo31) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->SetOffences(28);
    Crime(g, 26, Policeman(East(2)));
    EXPECT_EQ(g->GetOffences(), 30);
    Crime(g, 26, Policeman(East(2)));
    EXPECT_EQ(g->GetOffences(), 31) << "saturates instead of wrapping";
    Crime(g, 24, Policeman(East(2)));
    EXPECT_EQ(g->GetOffences(), 31);
}

// The gangster's stealth, the number of walkers hostile enough to testify, and the witnesses the
// event should name.
struct StealthCase {
    int stealth, walkers, witnesses;
};

TEST_F(GangsterCrimesTest, HostileWalkersInSightWitnessAndStealthThinsThem) {
    int32_t id = 300;
    // With four willing walkers, stealth 63 leaves one witness while stealth 15 still leaves all
    // four. Eight willing walkers at stealth 0 also give four, not eight.
    for (const StealthCase& c : {StealthCase{63, 4, 1}, StealthCase{15, 4, 4}, StealthCase{0, 8, 4}}) {
        CGangster* g = Party(1, id += 10, 0, m_Street);
        g->m_Skills[kStealth] = static_cast<uint8_t>(c.stealth);
        std::vector<CPerson*> walkers;
        // The walkers stand one to four tiles away; with eight of them each of those tiles gets
        // two.
        for (int i = 0; i < c.walkers; ++i) walkers.push_back(Walker(East(1 + i % 4), 1, 120, 10));
        walkers.push_back(Walker(East(2), 1, 60, 0));  // not hostile enough
        CCrimeEvent* e = Crime(g, 21, nullptr);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->m_WitnessCount, c.witnesses) << c.stealth << " " << c.walkers;
        for (int i = 0; i < e->m_WitnessCount; ++i) EXPECT_EQ(e->GetWitness(i)->m_Kind, 16);
        // The cases share one street, so the event and the walkers are cleared after each. Walkers
        // left on their tiles would be counted as witnesses to the next gangster's crime.
        m_City->m_pPoliceChief->m_CrimeEvents.DeleteAll();
        for (CPerson* p : walkers) p->RemoveFromTile();
    }
}

TEST_F(GangsterCrimesTest, ACrimeOnPremisesHasNoWitnesses) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_Skills[kStealth] = 0;
    for (int i = 0; i < 3; ++i) Walker(East(1 + i), 1, 200, 0);
    // A cell holds five by five tiles, so the quotient finds the cell and the remainder the tile
    // in it. The slot is taken by reference because the test swaps the tile the map itself points
    // to.
    CMapTile*& slot = m_City->GetCell(m_Street.m_X / 5, m_Street.m_Y / 5)->At(m_Street.m_X % 5, m_Street.m_Y % 5);
    CMapTile* street = slot;
    CBusinessPremises premises;
    slot = &premises;
    CCrimeEvent* e = Crime(g, 21, nullptr);
    // The street goes back before any assertion: a failing ASSERT returns at once, and the map
    // would keep a pointer to the local premises after they are destroyed.
    slot = street;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_WitnessCount, 0);
}

TEST_F(GangsterCrimesTest, AFriendOfTheLawReportsAFailedAttempt) {
    CGangster* g = Party(1, 300, 0, m_Street);
    // VictimReport is given only the victim, so the type of the attempt is set on the gangster's
    // current task, and the weight of the same kind 24 is set to match.
    g->m_pTask->m_Order.m_Type = 24;
    Evidence(24, 20);
    CPerson* friendly = Walker(East(2), 1, 0, 0);
    friendly->SetAttitude(1, 200);
    EXPECT_EQ(g->VictimReport(friendly), nullptr) << "200 is not enough";
    friendly->SetAttitude(1, 201);
    CCrimeEvent* e = g->VictimReport(friendly);
    ASSERT_NE(e, nullptr);
    // The reported event carries more evidence than the kind's weight of 20.
    EXPECT_EQ(e->m_Evidence, 25);
    EXPECT_TRUE(m_Report.ContainsCrimeEventId(e->m_Id));
    EXPECT_TRUE(friendly->HasReportedGang(1));
}

TEST_F(GangsterCrimesTest, ABribeAtTheExactThresholdFails) {
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_Skills[kIntimidation] = 40;
    g->m_bIntelligence = 60;
    g->m_pTask->m_Order.m_Type = 17;
    // For this order type the field holds the sum offered: the successful bribe takes these 500
    // from the gang's cash and books them as an expense.
    g->m_pTask->m_Order.m_nSeenBy = 500;
    Gang(1)->m_Cash = 1000;
    CPerson* p = Walker(East(2), 1, 200, 0);  // net hostility (200 + 256) / 2 = 228
    p->m_Kind = 15;
    g->m_Skills[kIntimidation] = 168;  // 168 + 60 = 228
    // Intimidation plus intelligence must exceed the net hostility. At 228 against 228 the bribe
    // is refused and costs nothing; one more point of intimidation carries it.
    EXPECT_EQ(g->ResolveBribe(p), 0);
    EXPECT_EQ(Gang(1)->m_Cash, 1000);
    g->m_Skills[kIntimidation] = 169;
    EXPECT_EQ(g->ResolveBribe(p), 1);
    EXPECT_EQ(Gang(1)->m_Cash, 500);
    EXPECT_EQ(Gang(1)->m_anExpense[kBribes], 500);
    EXPECT_EQ(p->GetHostility(1), 160);
    EXPECT_TRUE(p->HasGangMark(1));
}

TEST_F(GangsterCrimesTest, ViolenceAgainstTheLawAngersItsMastersAndStaff) {
    CGangster* g = Party(1, 300, 0, m_Street);
    CPoliceman* victim = Policeman(East(2));
    CPoliceman* colleague = Policeman(East(5));
    CPoliceChief* chief = m_City->m_pPoliceChief;
    CMayor* mayor = m_City->m_pMayor;
    CFbiHead* fbi = m_City->m_pFbiHead;
    // All start from the same 10, so each one's share can be read off as the difference.
    for (CEntity* e : {static_cast<CEntity*>(chief), static_cast<CEntity*>(mayor), static_cast<CEntity*>(fbi),
                       static_cast<CEntity*>(colleague)})
        e->SetHostility(1, 10);
    victim->SetHostility(1, 10);
    g->SpreadHostility(400, victim);
    // The mayor and the colleague each gain 32 and the chief 64, while the FBI head is left out
    // when the victim is a policeman.
    EXPECT_EQ(mayor->GetHostility(1), 42);
    EXPECT_EQ(chief->GetHostility(1), 74);
    EXPECT_EQ(colleague->GetHostility(1), 42);
    EXPECT_EQ(fbi->GetHostility(1), 10);

    // The chief is put back to 10 so that any share reaching him from an attack on the FBI would
    // show.
    chief->SetHostility(1, 10);
    fbi->SetHostility(1, 100);
    g->SpreadHostility(100, fbi);
    // From 100 he gains 20 as the victim and 64 as head of the service. The chief gained the same
    // 64 above although the amount there was 400, not 100.
    EXPECT_EQ(fbi->GetHostility(1), 120 + 64) << "his own grudge, then the FBI head's share";
    EXPECT_EQ(chief->GetHostility(1), 10) << "the police chief keeps out of it";
}

TEST_F(GangsterCrimesTest, ExtortionGivesInToAThreatAndRefusesAStrongGang) {
    CBuilding* b = Business();
    ASSERT_NE(b, nullptr);
    CEntity* runner = b->GetRunner();
    ASSERT_NE(runner, nullptr);
    CGangster* g = Party(1, 300, 0, m_Street);
    g->m_Skills[kIntimidation] = 40;
    const CMapPos site(b->m_X, b->m_Y, 48, 48);

    runner->SetHostility(1, 10);
    // The net value is (10 - 0 + 256) / 2 = 133, the same reckoning as for a bribe.
    runner->SetFavour(1, 0);  // net 133 < 148
    b->SetOwner(nullptr);
    EXPECT_EQ(g->ResolveExtortion(site), 1);
    EXPECT_EQ(b->GetOwner(), Gang(1));
    EXPECT_EQ(runner->GetHostility(1), 0);

    // Owned by gang 2, whose runner likes the owner better than the newcomers: loyal.
    b->SetOwner(Gang(2));
    runner->SetHostility(1, 60);
    runner->SetHostility(2, 0);
    runner->SetFavour(2, 0);
    runner->SetAttitude(1, 250);
    // Counted after the successful extortion, so that the checks below see only what the two
    // refusals add. The loyal refusal adds nothing, which is why the same count still serves for
    // the last one.
    const size_t events = m_City->m_pPoliceChief->m_CrimeEvents.m_Count;
    EXPECT_EQ(g->ResolveExtortion(site), 0);
    // The loyal refusal leaves its mark on the building: bit 4 of the plot flags.
    EXPECT_TRUE(b->GetPlotFlags() & 4u);
    EXPECT_EQ(m_City->m_pPoliceChief->m_CrimeEvents.m_Count, events) << "loyalty is no crime";

    // Not owned and too hostile to be frightened: a refusal and a report.
    b->SetOwner(nullptr);
    runner->SetHostility(1, 255);
    EXPECT_EQ(g->ResolveExtortion(site), 0);
    EXPECT_EQ(b->GetOwner(), nullptr);
    EXPECT_EQ(m_City->m_pPoliceChief->m_CrimeEvents.m_Count, events + 1);
}

// A member delivered to the station has no captor and no group, and stays held while the
// police chief or the FBI head keeps him among the prisoners, whether his group or his pace
// behind a captor is looked at; anywhere else he goes free.
TEST_F(GangsterCrimesTest, AJailedMemberWithoutACaptorStaysHeld) {
    // A null list stands for a member whom neither service holds.
    struct Case {
        const char* where;
        CList<CPerson>* list;
        bool held;
    };
    const Case cases[] = {{"the police's prisoners", &m_City->m_pPoliceChief->m_Prisoners, true},
                          {"the FBI's prisoners", &m_City->m_pFbiHead->m_Prisoners, true},
                          {"nobody's prisoners", nullptr, false}};
    int32_t id = 520;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        CGangster* g = Party(1, id, 1, East(3));
        id += 10;
        // The held flag is set by hand with neither custodian nor group, so only the prisoner
        // lists can justify keeping it.
        g->m_dwMemberFlags.m_bHeld = 1;
        g->m_pCustodian = nullptr;
        g->m_pGroup = nullptr;
        if (c.list) c.list->AddUnique(g);
        g->DropEmptyGroup();
        EXPECT_EQ(g->IsHeld(), c.held);
        // Nor does his pace behind a captor he no longer has let him go, nor a follower's.
        g->m_dwMemberFlags.m_bHeld = 1;
        // The flag was set again just before because DropEmptyGroup has already cleared it in the
        // last case; KeepPace has to reach the same verdict by itself.
        g->KeepPace();
        EXPECT_EQ(g->IsHeld(), c.held);
        ASSERT_GT(g->m_Followers.m_Count, 0);
        CGangMember* f = g->m_Followers.m_Head->m_Element;
        f->m_dwMemberFlags.m_bHeld = 1;
        f->m_pCustodian = nullptr;
        // The follower is entered in his own right: his leader's place on the list is not what
        // this check relies on.
        if (c.list) c.list->AddUnique(f);
        f->KeepPace();
        EXPECT_EQ(f->IsHeld(), c.held);
        // Both leave the list before the next case, so the officials do not still name the test's
        // members when the city is torn down.
        if (c.list) c.list->Remove(f);
        if (c.list) c.list->Remove(g);
    }
}

}  // namespace
