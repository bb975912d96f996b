// Crime events: ids, lists and the marks they keep on people, the court's least busy officers,
// the week's re-validation and release, and the saved form of both passes.
#include <gtest/gtest.h>

#include "foundation/buffer.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/stream_io.h"
#include "people/tests/officials_fixture.h"

namespace {

// These tests drive crime events through their life: numbering, filling the lists of perpetrators,
// witnesses and jurors, weekly re-validation, copying, release, destruction and the saved form.
// The fixture's helpers put people and officials into the city of the base fixture, and each test
// then reads the results both from the event and from the people it touched. That second look
// matters because an event leaves marks, flags and case counts on others, which have to go when
// the event lets them go. The id counter is global and shared by all events, so a test that needs
// exact ids sets it first.
class CrimeEventTest : public OfficialsTest {
protected:
    // The id and gang are set before registration, because an event adds him by gang and both
    // re-validation and loading find him again by id.
    CGangMember* MemberOfGang(int gang, int32_t id) {
        CGangMember* m = Make<CGangMember>(m_Home);
        m->m_Kind = 28;
        m->m_Id = id;
        m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(gang);
        RegisterObject(*m_City, m);
        return m;
    }
    CPerson* Citizen(int32_t id) {
        CPerson* p = Make<CPerson>(m_Home);
        p->m_Id = id;
        RegisterObject(*m_City, p);
        return p;
    }
    template <class T>
    T* Official(CList<T>& list, int32_t id, int32_t sum) {
        // The whole load goes into the first of the per-gang case counts. A test that needs
        // another gang's count sets that slot itself, as the release test does with slot 1.
        T* p = Make<T>(m_Home);
        p->m_Id = id;
        p->m_CaseCount[0] = sum;
        list.AddUnique(p);
        return p;
    }
};

TEST_F(CrimeEventTest, IdsCountOnFromTheCounterAndALoadRaisesIt) {
    CCrimeEvent a;
    CCrimeEvent b(3);
    EXPECT_EQ(b.m_Id, a.m_Id + 1);
    g_CrimeEventIdCounter = 0;
    CCrimeEvent first;
    EXPECT_EQ(first.m_Id, 0) << "a new city's counter starts at 0";
    EXPECT_EQ(first.GetStatus(), Pending);
    EXPECT_EQ(first.GetNewsAge(), 2);
    EXPECT_EQ(first.m_Gang, 15);

    // A loaded event of id 40 keeps later events from reusing its id.
    CCrimeEvent saved;
    // Writing the field leaves the counter alone. The ids handed out since the reset are 0, 1 and,
    // for the loaded event, 2, so without the raise on load the next event would get 3 instead of
    // 41.
    saved.m_Id = 40;
    CBuffer s;
    ASSERT_EQ(saved.Save(s), 1);
    // Saving leaves the position at the end of the written bytes, so the buffer is rewound before
    // it is read.
    s.Seek(0);
    CCrimeEvent loaded;
    ASSERT_EQ(loaded.Load(s), 1);
    CCrimeEvent next;
    EXPECT_EQ(next.m_Id, 41);
}

TEST_F(CrimeEventTest, KindSetsEvidenceAndWeeks) {
    // The kind's row is filled before the event is built, since the constructor takes its evidence
    // and weeks from there.
    m_City->m_CrimeKinds[26].m_bEventWeight = 90;
    m_City->m_CrimeKinds[26].m_bEventStage = 4;
    CCrimeEvent e(26);
    EXPECT_EQ(e.m_Kind, 26);
    EXPECT_EQ(e.m_Evidence, 90);
    EXPECT_EQ(e.m_WeeksLeft, 4);
    e.m_WeeksLeft = 0;
    e.ResetWeeksLeft();
    EXPECT_EQ(e.m_WeeksLeft, 4);
}

TEST_F(CrimeEventTest, WitnessesRaiseAndLowerTheEvidenceAndCarryTheirMark) {
    CCrimeEvent e;
    e.m_Evidence = 10;
    CPerson* a = Citizen(501);
    CPerson* b = Citizen(502);
    // The expected values fit a gain of a quarter and a loss of a fifth, both rounded down: 10 +
    // 10/4 = 12, 12 + 12/4 = 15, and on removal 15 - 15/5 = 12.
    e.AddWitness(a);
    EXPECT_EQ(e.m_Evidence, 12);
    e.AddWitness(b);
    EXPECT_EQ(e.m_Evidence, 15);
    EXPECT_EQ(a->m_dwPersonFlags.m_bWitness, 1u);
    // A gang other than 0 is set first, otherwise the later check that removal clears the field
    // would prove nothing.
    b->SetGang(2);
    e.RemoveWitness(b);
    EXPECT_EQ(e.m_Evidence, 12);
    EXPECT_EQ(b->m_dwPersonFlags.m_bWitness, 0u);
    EXPECT_EQ(b->m_dwPersonFlags.m_nGang, 0u) << "the gang field goes with the mark";
    ASSERT_EQ(e.m_WitnessCount, 1);
    EXPECT_EQ(e.GetWitness(0), a);
    // One witness is still listed, so five of these eight find room and the list stops at six.
    for (int i = 0; i < 8; ++i) e.AddWitness(Citizen(510 + i));
    EXPECT_EQ(e.m_WitnessCount, 6);
}

TEST_F(CrimeEventTest, PerpetratorsAreCappedAtTenAndTheFirstSetsTheGang) {
    CCrimeEvent e;
    CGangMember* first = MemberOfGang(2, 601);
    e.AddPerpetrator(first);
    EXPECT_EQ(e.m_Gang, 2);
    // One member of gang 2 and nine of gang 1 fill the ten places. The event's gang then reads 1,
    // so it is not fixed by the first entry.
    for (int i = 0; i < 9; ++i) e.AddPerpetrator(MemberOfGang(1, 610 + i));
    ASSERT_EQ(e.m_PerpCount, 10);
    EXPECT_EQ(e.m_Gang, 1);
    e.AddPerpetrator(MemberOfGang(3, 650));
    EXPECT_EQ(e.m_PerpCount, 10) << "a full list changes nothing";
    EXPECT_EQ(e.m_Gang, 1);
    EXPECT_TRUE(e.HasPerpetratorOfGang(2));
    EXPECT_FALSE(e.HasPerpetratorOfGang(3));
    e.RemovePerpetrator(first);
    EXPECT_EQ(e.m_PerpCount, 9);
    EXPECT_EQ(e.GetPerp(0)->m_Id, 610) << "the later ones move down";
    EXPECT_FALSE(e.HasPerpetratorOfGang(2));
}

// The entity's word against a gang weighs by the case that names it as a witness, the police
// chief's cases before the FBI head's; a case against another gang, or no flag, weighs plainly.
TEST_F(CrimeEventTest, AWitnessFlaggedEntityWeighsByTheCaseAgainstTheGang) {
    // The bases 1000 and 7 lie far apart, so the result shows which branch was taken: 1000 plus
    // half of evidence and hostility for a matching case, 7 plus the full hostility otherwise.
    SetGameConstant(91, 1000);
    SetGameConstant(92, 255);
    SetGameConstant(93, 7);
    SetGameConstant(94, 255);
    CPerson* witness = Citizen(801);
    Bytes(*witness, 1, 200, 0);
    const int net = witness->GetNetHostility(1);
    // Both events are on the heap because the officials' lists keep pointers to them after the
    // test body ends, when a local would already be gone.
    auto* police = new CCrimeEvent(3);
    police->AddPerpetrator(MemberOfGang(1, 802));
    police->m_Evidence = 40;
    auto* fbi = new CCrimeEvent(3);
    fbi->AddPerpetrator(MemberOfGang(1, 803));
    // Adding the witness below raises this value, which is why the expectations read the field
    // again and do not use 90.
    fbi->m_Evidence = 90;
    fbi->AddWitness(witness);
    m_City->m_pFbiHead->m_CrimeEvents.AddUnique(fbi);
    // The qualified name calls the entity's own version directly, past any override in a derived
    // class.
    const auto weight = [&] { return witness->CEntity::GetWitnessWeight(1); };

    EXPECT_EQ(weight(), 7 + net) << "without the flag no case is looked up";
    // This status bit is separate from the witness mark that joining the event has already set.
    // The weight stays plain until the bit is on as well.
    witness->m_Status |= 1u << 15;
    EXPECT_EQ(weight(), 1000 + (fbi->m_Evidence + net) / 2) << "the FBI's case when the police have none";
    police->AddWitness(witness);
    m_City->m_pPoliceChief->m_CrimeEvents.AddUnique(police);
    EXPECT_EQ(weight(), 1000 + (police->m_Evidence + net) / 2) << "the police chief's case comes first";
    EXPECT_EQ(witness->CEntity::GetWitnessWeight(2), 7 + witness->GetNetHostility(2))
        << "the case names no member of gang 2";
    // The sum becomes -3, and -3 / 2 gives -1, hence 999. A right shift in place of the division
    // would round down to -2 and give 998.
    police->m_Evidence = -net - 3;
    EXPECT_EQ(weight(), 1000 - 1) << "a negative sum truncates towards zero";
}

TEST_F(CrimeEventTest, CopyCarriesNoPeopleAndKeepsItsOwnGang) {
    CCrimeEvent source(5);
    for (int i = 0; i < 3; ++i) source.AddPerpetrator(MemberOfGang(1, 700 + i));
    source.AddWitness(Citizen(710));
    CPerson* victim = Citizen(711);
    source.SetTarget(victim);
    source.m_Spare = 0;
    source.SetInNewspaper(1);
    CCrimeEvent copy;
    // The source's gang is 1 by now, so a copy that took the gang over would show 1 here and not
    // 3.
    copy.m_Gang = 3;
    copy.CopyFrom(source);
    EXPECT_EQ(copy.m_Id, source.m_Id);
    EXPECT_EQ(copy.m_Kind, 5);
    EXPECT_EQ(copy.m_StatusWord, source.m_StatusWord);
    EXPECT_EQ(copy.m_PerpCount + copy.m_WitnessCount + copy.m_JurorCount, 0);
    EXPECT_EQ(copy.m_pPerps, nullptr);
    EXPECT_EQ(copy.m_Gang, 3);
    EXPECT_EQ(copy.GetTarget(), victim);
    EXPECT_EQ(victim->m_CaseCount, 2) << "each event holds one case on its target";
    // Both events are destroyed by hand so that the count can be read while the victim is still at
    // hand; each gives back the one case it held.
    copy.Destroy();
    source.Destroy();
    EXPECT_EQ(victim->m_CaseCount, 0);
}

TEST_F(CrimeEventTest, LeastBusyOfficerIsTheFirstOfTheSmallestSum) {
    struct Case {
        std::vector<int32_t> sums;
        int expected;  // index, -1 none
    };
    // Equal sums go to the earlier officer, so 3, 1, 1 picks index 1. A lone officer with 9999 is
    // passed over as if the list were empty.
    const Case cases[] = {{{3, 1, 1}, 1}, {{0, 0, 5}, 0}, {{}, -1}, {{9999}, -1}, {{7, 2}, 1}};
    for (const Case& c : cases) {
        // Officers of the previous row would still compete with their own sums, so both lists
        // start empty for each row.
        m_City->m_Judges.RemoveAll();
        m_City->m_Attorneys.RemoveAll();
        std::vector<CJudge*> judges;
        std::vector<CAttorney*> attorneys;
        for (size_t i = 0; i < c.sums.size(); ++i) {
            judges.push_back(Official(m_City->m_Judges, 800 + static_cast<int>(i), c.sums[i]));
            attorneys.push_back(Official(m_City->m_Attorneys, 850 + static_cast<int>(i), c.sums[i]));
        }
        EXPECT_EQ(CCrimeEvent::FindLeastBusyJudge(), c.expected < 0 ? nullptr : judges[c.expected]);
        EXPECT_EQ(CCrimeEvent::FindLeastBusyAttorney(), c.expected < 0 ? nullptr : attorneys[c.expected]);
    }
    m_City->m_Attorneys.RemoveAll();
}

TEST_F(CrimeEventTest, RevalidateDropsTheGoneAndFollowsReplacements) {
    CCrimeEvent e;
    CGangMember* alive = MemberOfGang(1, 1901);
    CGangMember* dead = MemberOfGang(1, 1902);
    CGangMember* replaced = MemberOfGang(1, 1903);
    e.AddPerpetrator(alive);
    e.AddPerpetrator(dead);
    e.AddPerpetrator(replaced);
    dead->SetStatus(kDead);
    replaced->SetStatus(kDeleted);
    // The old holder is taken out of the registry before the successor is registered under the
    // same id, 1903, so that a lookup by that id finds the successor.
    UnregisterObject(*m_City, replaced);
    CGangMember* successor = MemberOfGang(1, 1903);
    CPerson* witness = Citizen(910);
    CPerson* gone = Citizen(911);
    e.m_Evidence = 100;
    e.AddWitness(witness);
    e.AddWitness(gone);
    gone->SetStatus(kDead);
    CPerson* juror = Citizen(920);
    CPerson* deadJuror = Citizen(921);
    e.AddJuror(juror);
    e.AddJuror(deadJuror);
    // Dying is enough to lose a juror's seat, just as death is for the others.
    deadJuror->SetStatus(kDying);
    auto* investigator = Make<CPoliceLieutenant>(m_Home);
    investigator->SetStatus(kDead);
    e.m_pInvestigator = investigator;
    e.SetStatus(BeingInvestigated);
    // Read after both witnesses have raised it, so the later check measures the loss for the one
    // witness who is gone.
    const int32_t evidence = e.m_Evidence;

    // Re-validation drops the dead, swaps the deleted member for the holder of his id and keeps
    // the order of the rest. With the investigator dead, the case also falls back from being
    // investigated to pending.
    e.Revalidate();
    ASSERT_EQ(e.m_PerpCount, 2);
    EXPECT_EQ(e.GetPerp(0), alive);
    EXPECT_EQ(e.GetPerp(1), successor);
    ASSERT_EQ(e.m_WitnessCount, 1);
    EXPECT_EQ(e.m_Evidence, evidence - evidence / 5);
    EXPECT_EQ(gone->m_dwPersonFlags.m_bWitness, 0u);
    ASSERT_EQ(e.m_JurorCount, 1);
    EXPECT_EQ(deadJuror->m_Status & kJurorMark, 0u);
    EXPECT_NE(juror->m_Status & kJurorMark, 0u);
    EXPECT_EQ(e.m_pInvestigator, nullptr);
    EXPECT_EQ(e.GetStatus(), Pending);

    // Release lets everyone go: marks cleared, bits cleared, counts 0.
    alive->m_dwMemberFlags.m_bWanted = 1;
    CJudge* judge = Official(m_City->m_Judges, 930, 0);
    // Release lowers the judge's count in the slot of the event's gang, so slot 1 is raised here
    // to match the gang set below.
    judge->m_CaseCount[1] = 1;
    e.m_pJudge = judge;
    e.m_Gang = 1;
    e.Release();
    EXPECT_EQ(judge->m_CaseCount[1], 0);
    EXPECT_EQ(alive->m_dwMemberFlags.m_bWanted, 0u);
    EXPECT_EQ(witness->m_dwPersonFlags.m_bWitness, 0u);
    EXPECT_EQ(juror->m_Status & kJurorMark, 0u);
    EXPECT_EQ(e.m_PerpCount + e.m_WitnessCount + e.m_JurorCount, 0);
}

TEST_F(CrimeEventTest, ReleaseOfAFinishedTrialTakesTheConvictedFromCustody) {
    CCrimeEvent e;
    CGangMember* convicted = MemberOfGang(2, 1940);
    CGangMember* free = MemberOfGang(2, 1941);
    // Both bits together, in an event waiting for deletion, lead to removal. The other member has
    // only the wanted bit and keeps it, whereas the release of the pending event in the previous
    // test clears that bit.
    convicted->m_dwMemberFlags.m_bWanted = convicted->m_dwMemberFlags.m_bHeld = 1;
    free->m_dwMemberFlags.m_bWanted = 1;
    e.AddPerpetrator(convicted);
    e.AddPerpetrator(free);
    m_City->m_Prisoners.AddUnique(convicted);
    e.SetStatus(WaitingDeletion);
    // A judge with no gang's event keeps his counts: only gangs 0..3 have one.
    CJudge* judge = Official(m_City->m_Judges, 942, 2);
    e.m_pJudge = judge;
    // Adding the two members set the gang to 2, so it is put back to 15, the value a new event
    // starts with.
    e.m_Gang = 15;
    e.Release();
    EXPECT_EQ(judge->m_CaseCount[0], 2);
    EXPECT_EQ(m_City->m_Prisoners.m_Count, 0);
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, static_cast<CMapObject*>(convicted))) << "removed from the world";
    EXPECT_EQ(e.m_pPerps[0], nullptr) << "his entry is cleared";
    EXPECT_EQ(free->m_dwMemberFlags.m_bWanted, 1u) << "one without both bits is left as he is";
    m_City->m_DeleteQueue.Remove(convicted);
}

TEST_F(CrimeEventTest, DestroyClearsTheInvestigatorsCaseOnlyWhenItIsThisOne) {
    auto* investigator = Make<CPoliceLieutenant>(m_Home);
    CCrimeEvent mine, other;
    mine.m_pInvestigator = other.m_pInvestigator = investigator;
    investigator->m_pCrimeEvent = &mine;
    // The event he is not working on goes first. In the other order his pointer would already be
    // null and the check would prove nothing.
    other.Destroy();
    EXPECT_EQ(investigator->m_pCrimeEvent, &mine);
    mine.Destroy();
    EXPECT_EQ(investigator->m_pCrimeEvent, nullptr);
}

TEST_F(CrimeEventTest, SavedFormKeepsEveryFieldAndLeavesTheGameAsItIs) {
    CGangMember* perp = MemberOfGang(3, 1001);
    CPerson* witness = Citizen(1002);
    CPerson* deadWitness = Citizen(1003);
    CPerson* juror = Citizen(1004);
    CPerson* victim = Citizen(1005);
    CJudge* judge = Official(m_City->m_Judges, 1006, 0);
    CCrimeEvent e(7);
    e.m_Pos = CMapPos(10, 20, 30, 40);
    e.m_Evidence = 50;
    e.AddPerpetrator(perp);
    e.AddWitness(witness);
    e.AddWitness(deadWitness);
    e.AddJuror(juror);
    e.SetTarget(victim);
    e.m_pJudge = judge;
    e.SetStatus(Solved);
    e.SetNewsAge(1);
    e.SetInNewspaper(1);
    e.m_Spare = 9;
    e.m_WeeksLeft = 3;
    e.m_Agency = 1;
    // He dies after joining, so a save that re-validated would drop him, lower the evidence and
    // write one witness fewer.
    deadWitness->SetStatus(kDead);
    const int32_t evidence = e.m_Evidence;

    CBuffer s;
    ASSERT_EQ(e.Save(s), 1);
    ASSERT_EQ(e.SaveRefs(s), 1);
    EXPECT_EQ(e.m_WitnessCount, 2) << "saving re-validates nothing";
    EXPECT_EQ(e.m_Evidence, evidence);
    // The two passes together take 83 bytes with one perpetrator, two witnesses and one juror. A
    // change of layout made alike in saving and loading would pass the round trip but fail here.
    EXPECT_EQ(s.GetSize(), 25u + 4 + 8 + 4 + 1 + 9 + 8 + 1 + 4 + 1 + 18);

    s.Seek(0);
    CCrimeEvent back;
    // The passes are read in the order they were written, the event's own fields first and the
    // references after them, since both share one buffer.
    ASSERT_EQ(back.Load(s), 1);
    ASSERT_EQ(back.LoadRefs(s), 1);
    EXPECT_EQ(back.m_Pos, e.m_Pos);
    EXPECT_EQ(back.m_Kind, 7);
    EXPECT_EQ(back.m_Id, e.m_Id);
    EXPECT_EQ(back.m_StatusWord, e.m_StatusWord);
    EXPECT_EQ(back.GetNewsAge(), 1);
    EXPECT_EQ(back.IsInNewspaper(), 1);
    EXPECT_EQ(back.m_Spare, 9);
    EXPECT_EQ(back.m_Evidence, evidence);
    EXPECT_EQ(back.m_WeeksLeft, 3);
    EXPECT_EQ(back.m_Agency, 1);
    EXPECT_EQ(back.m_Gang, 3);
    EXPECT_EQ(back.m_pJudge, judge);
    EXPECT_EQ(back.GetPerp(0), perp);
    EXPECT_EQ(back.m_WitnessCount, 2);
    EXPECT_EQ(back.m_JurorCount, 1);
    EXPECT_EQ(back.GetTarget(), victim);
    EXPECT_EQ(victim->m_CaseCount, 2) << "the load raises the target's case count";
    back.Destroy();
    e.Destroy();
}

TEST_F(CrimeEventTest, LoadedReferencesAreCompactedAndBoundedByTheArrays) {
    CGangMember* kept = MemberOfGang(1, 1101);
    CGangMember* lost = MemberOfGang(1, 1102);
    CPerson* witness = Citizen(1103);
    CCrimeEvent e;
    // The member who will be lost goes first, so his gap lies in front of the kept one and must be
    // closed for index 0 to hold him.
    e.AddPerpetrator(lost);
    e.AddPerpetrator(kept);
    e.AddWitness(witness);
    CBuffer s;
    ASSERT_EQ(e.SaveRefs(s), 1);
    UnregisterObject(*m_City, lost);
    s.Seek(0);
    CCrimeEvent back;
    ASSERT_EQ(back.LoadRefs(s), 1);
    ASSERT_EQ(back.m_PerpCount, 1) << "an id nobody holds leaves no null entry";
    EXPECT_EQ(back.GetPerp(0), kept);

    // Counts beyond the arrays fail the load: jurors, perpetrators, witnesses in turn.
    for (int list = 0; list < 3; ++list) {
        CBuffer bad;
        // This builds the reference pass by hand: three integers, the juror count, another
        // integer, the perpetrator count and the witness count. Each round puts one count too
        // high, 13, 11 or 7, and leaves the earlier ones at zero so that the load reaches it.
        for (int i = 0; i < 3; ++i) mapio::PutI32(bad, 0);
        mapio::PutU8(bad, list == 0 ? 13 : 0);
        if (list > 0) {
            mapio::PutI32(bad, 0);
            mapio::PutU8(bad, list == 1 ? 11 : 0);
            if (list == 2) mapio::PutU8(bad, 7);
        }
        // Zero bytes follow so that the buffer does not end right after the bad count, which could
        // make the load fail for another reason.
        for (int i = 0; i < 64; ++i) mapio::PutU8(bad, 0);
        bad.Seek(0);
        CCrimeEvent target;
        EXPECT_EQ(target.LoadRefs(bad), 0) << "list " << list;
    }
}

}  // namespace
