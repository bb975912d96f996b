// The end of the week: its steps in order, and the weekly operations it runs on the city's
// people, informants, hire pool, gangs and deletion queue.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/random.h"
#include "foundation/tests/query_city.h"
#include "foundation/tests/temp_folder.h"
#include "gang/hood.h"
#include "map/civic.h"
#include "people/accountant.h"
#include "people/city_officials.h"
#include "people/informant.h"
#include "people/newspaper_editor.h"
#include "shell/game_constants.h"
#include "shell/session_trace.h"
#include "ui/mouse_pointer.h"

namespace {

// Compares addresses and never follows p, so a test may still ask about an object that the
// clean-up has deleted.
template <class T>
bool Listed(CList<T>& list, const void* p) {
    for (T* e : list)
        if (static_cast<const void*>(e) == p) return true;
    return false;
}

// Saves the game constants and sets them all to 0, so a test meets only the values it sets itself.
// Constants are numbered from 1, the saved array from 0.
class WeekEndTest : public QueryCityTest {
protected:
    void SetUp() override {
        QueryCityTest::SetUp();
        for (int n = 1; n <= kGameConstantCount; ++n) m_Saved[n - 1] = GameConstant(n);
        for (int n = 1; n <= kGameConstantCount; ++n) SetGameConstant(n, 0);
    }
    void TearDown() override {
        // The constants are global and outlast the city, so without this the zeros would reach
        // later tests.
        for (int n = 1; n <= kGameConstantCount; ++n) SetGameConstant(n, m_Saved[n - 1]);
        QueryCityTest::TearDown();
    }
    city& C() { return *m_City; }
    // The new person is in no list; the test either hands him to one or deletes him itself.
    CPerson* Citizen(uint32_t status = kAlive) {
        auto* p = new CPerson;
        p->SetStatus(status);
        return p;
    }
    int32_t m_Saved[kGameConstantCount] = {};
    TempInstallFolder m_Install;
};

// The steps ----------------------------------------------------------------------------------

TEST_F(WeekEndTest, TheWeekEndRunsItsStepsInOrderAndResetsThePace) {
    MakeMap(1, 1);
    city& c = C();
    // The three pace fields start away from their resting values 1, 1 and 0, so the checks below
    // can tell a reset from a field that was never touched.
    c.m_TickStep = 8;
    c.m_SpeedLatch = 4;
    c.m_bListTick = 1;
    // Shape -1 stands for no selection, which the week's end turns into shape 8. The second week
    // end starts from shape 3 to show that a real selection is kept.
    PublishCursorFrame(-1);
    // Constants 1, 2 and 3 are the targets for citizens, judges and attorneys; the checks below
    // expect 4, 3 and 2 of them.
    SetGameConstant(1, 4);
    SetGameConstant(2, 3);
    SetGameConstant(3, 2);
    CPerson* leaver = Citizen();
    // Kind 15 is the lowest that the clean-up ages instead of removing at once. With a lower kind
    // the leaver would already be gone from the delete queue when it is checked.
    leaver->m_Kind = 15;
    c.m_LeavingPersons.AddUnique(leaver);
    CPerson* extra = Citizen();
    // This person sits in two lists, so emptying the extra-tick list can be seen to leave him
    // among the citizens. He also counts as one of the four that the target asks for.
    c.m_Civilians.AddUnique(extra);
    c.m_ExtraTickPersons.AddUnique(extra);
    c.m_MessageLogs[1]->AddDeadMessage(extra);
    c.m_pCurrentLog = c.m_MessageLogs[0];

    // Recording has to be on before the week ends, and the trace is taken before it is switched
    // off.
    SessionTraceRecord(true);
    c.EndOfWeek();
    std::vector<std::string> steps;
    // The search starts and ends at position 0, so it is a prefix test. It drops trace lines of
    // other functions and leaves the order of the week's own steps.
    for (const std::string& s : SessionTraceTake())
        if (s.rfind("city::EndOfWeek", 0) == 0) steps.push_back(s);
    SessionTraceRecord(false);

    EXPECT_EQ(steps, (std::vector<std::string>{"city::EndOfWeek 1", "city::EndOfWeek notice", "city::EndOfWeek people",
                                               "city::EndOfWeek cleanup", "city::EndOfWeek recorded",
                                               "city::EndOfWeek judged 0"}));
    EXPECT_EQ(c.m_WeekNumber, 1);
    EXPECT_EQ(c.m_TickStep, 1);
    EXPECT_EQ(c.m_SpeedLatch, 1);
    EXPECT_EQ(c.m_bListTick, 0);
    EXPECT_EQ(GetCursorFrame(), 8) << "shape 8 when none was selected";
    EXPECT_EQ(c.m_ExtraTickPersons.m_Count, 0);
    EXPECT_TRUE(Listed(c.m_Civilians, extra)) << "the extra-tick list only drops its nodes";
    for (const CMessageLog* log : c.m_MessageLogs)
        for (const auto& category : log->m_Categories) EXPECT_EQ(category.m_Count, 0);
    EXPECT_EQ(c.m_MessageLogs[0]->m_bSilent, 0) << "the local player's log may sound";
    EXPECT_EQ(c.m_MessageLogs[1]->m_bSilent, 1);
    EXPECT_EQ(c.m_LeavingPersons.m_Count, 0);
    EXPECT_TRUE(Listed(c.m_DeleteQueue, leaver));
    EXPECT_EQ(leaver->GetPurgeCounter(), 1u) << "queued at step 10, aged once by the clean-up";
    EXPECT_EQ(c.m_Civilians.m_Count, 4) << "topped up to the citizen target";
    EXPECT_EQ(c.m_Judges.m_Count, 3);
    EXPECT_EQ(c.m_Attorneys.m_Count, 2);
    EXPECT_EQ(c.m_Election.m_Week, 0) << "no election runs";
    EXPECT_EQ(c.m_WeeklyCases.GetCount(), 0);
    for (const CAiEconomy& e : c.m_AiEconomies) EXPECT_EQ(e.m_Weeks, 1);

    PublishCursorFrame(3);
    // The citizens already meet their target here, so the second week end adds nobody.
    c.EndOfWeek();
    EXPECT_EQ(c.m_WeekNumber, 2);
    EXPECT_EQ(GetCursorFrame(), 3) << "a selected shape stays";
    EXPECT_EQ(c.m_Civilians.m_Count, 4);
}

TEST_F(WeekEndTest, MarkLevelsScaleByTheLargestCounter) {
    MakeMap(3, 1);
    city& c = C();
    // The largest counter, 10, maps to 255 and the others in proportion: 5 * 255 / 10 is 127.5,
    // cut to 127.
    const uint16_t counts[3] = {10, 5, 0};
    for (int i = 0; i < 3; ++i) c.GetCell(i, 0)->m_MarkCount = counts[i];
    c.NormaliseMarkLevels();
    EXPECT_EQ(c.GetCell(0, 0)->m_MarkLevel, 255);
    EXPECT_EQ(c.GetCell(1, 0)->m_MarkLevel, 127);
    EXPECT_EQ(c.GetCell(2, 0)->m_MarkLevel, 0);
    for (int i = 0; i < 3; ++i) c.GetCell(i, 0)->m_MarkCount = 0;
    // With every counter at 0 there is no largest one to divide by. The leftover 9 shows that the
    // levels are still written in that case and not just skipped.
    c.GetCell(1, 0)->m_MarkLevel = 9;
    c.NormaliseMarkLevels();
    EXPECT_EQ(c.GetCell(1, 0)->m_MarkLevel, 0) << "all zero: every level 0";
}

// Lost leaders -------------------------------------------------------------------------------

TEST_F(WeekEndTest, LostLeadersOfComputerGangsFaceSuccessionFirstAndThePlayersAfterTheJudgement) {
    city& c = C();
    c.m_PlayerSlot = 0;
    CGangLeader* player = Leader(0);
    CGangLeader* dead = Leader(1);
    CGangLeader* broke = Leader(2);
    CGangLeader* fine = Leader(3);
    c.m_pPlayerGang = player;
    // Three ways to be lost are covered, one for each leader: jailed, dead, and in debt with cash
    // of -1. The fourth, free and with cash of 100, must be passed over.
    player->m_StatusFlags |= 0x80;  // jailed
    dead->SetStatus(kDead);
    broke->m_Cash = -1;
    fine->m_Cash = 100;
    c.EndOfWeek();
    EXPECT_EQ(dead->m_WeekSteps[2], 1) << "the computer's gangs at step 13";
    EXPECT_EQ(broke->m_WeekSteps[2], 1);
    EXPECT_EQ(fine->m_WeekSteps[2], 0);
    EXPECT_EQ(player->m_WeekSteps[2], 1) << "the player's gang at step 27";
    // The stand-in succession finds no successor: each slot goes out of play and stays out.
    EXPECT_EQ(c.m_GangActive[0], 0);
    EXPECT_EQ(c.m_GangActive[1], 0);
    EXPECT_EQ(c.m_GangActive[2], 0);
    EXPECT_EQ(c.m_GangActive[3], 1);
    // Lost leaders are included on purpose: their gangs still go through both of these steps
    // exactly once in the week in which they fall.
    for (CGangLeader* l : {player, dead, broke, fine}) {
        EXPECT_EQ(l->m_WeekSteps[0], 1) << "site lists";
        EXPECT_EQ(l->m_WeekSteps[1], 1) << "weekly update";
    }
    // The causes of the loss still hold in the second week, so only the inactive slots keep the
    // succession counters at 1.
    c.EndOfWeek();
    EXPECT_EQ(dead->m_WeekSteps[2], 1) << "a slot out of play is not reviewed again";
    EXPECT_EQ(player->m_WeekSteps[2], 1);
}

TEST_F(WeekEndTest, ATutorialEndsAtItsFirstOrSecondWeekEnd) {
    city& c = C();
    c.m_bTutorial = 1;
    c.EndOfWeek();
    EXPECT_EQ(c.m_GameOver, 1);
    EXPECT_EQ(c.m_EndPage, 6);
    // Both results are cleared by hand, so a 1 seen after the next call can only come from that
    // call.
    c.m_GameOver = 0;
    c.m_EndPage = 0;
    // The call raises the number from 1 to 2, the last week at which a tutorial ends by itself.
    c.m_WeekNumber = 1;
    c.EndOfWeek();
    EXPECT_EQ(c.m_GameOver, 1) << "week 2";
    c.m_GameOver = 0;
    c.EndOfWeek();
    EXPECT_EQ(c.m_GameOver, 0) << "week 3 is judged as any other";
}

// The reference pass and the persons' week ---------------------------------------------------

TEST_F(WeekEndTest, TheReferencePassCompactsTheNotorietyListAndForgetsADeadMayor) {
    city& c = C();
    // Living persons stand at 0 and 2, a dead and a dying one at 1 and 3. The pass keeps the order
    // of the living, so the person at 2 moves to 1, and a dying person counts as gone.
    CPerson* p[4] = {Citizen(), Citizen(kDead), Citizen(), Citizen(kDying)};
    for (int i = 0; i < 4; ++i) c.m_Scratch[i] = p[i];
    c.m_ScratchCount = 4;
    auto* mayor = new CMayor;
    mayor->SetStatus(kDead);
    c.m_pMayor = mayor;
    c.ResolveReferences();
    EXPECT_EQ(c.m_ScratchCount, 2);
    EXPECT_EQ(c.m_Scratch[0], p[0]);
    EXPECT_EQ(c.m_Scratch[1], p[2]);
    // Slots 2 and 3 held pointers before the pass and must be emptied, not merely left beyond the
    // new count.
    for (int i = 2; i < 6; ++i) EXPECT_EQ(c.m_Scratch[i], nullptr);
    EXPECT_EQ(c.m_pMayor, nullptr);
    // The city must hold no pointer to these persons when they are deleted. The pass only forgot
    // the dead mayor, so the test deletes him too.
    c.m_Scratch[0] = c.m_Scratch[1] = nullptr;
    c.m_ScratchCount = 0;
    for (CPerson* q : p) delete q;
    delete mayor;
}

TEST_F(WeekEndTest, AnEditorStaysOnlyAtHisNewspaperBuilding) {
    MakeMap(2, 1);
    city& c = C();
    // Types 139 and 138 differ by one, so an editor is kept only if the building at his home has
    // exactly the newspaper's type.
    Building(1, 1, AllDoors(), 139);
    Building(6, 1, AllDoors(), 138);
    auto* stays = new CNewspaperEditor;
    stays->m_HomeX = stays->m_HomeY = 1;
    auto* goes = new CNewspaperEditor;
    goes->m_HomeX = 6;
    goes->m_HomeY = 1;
    // The reporter is reachable only through the editor who goes, so he has to leave that editor's
    // list and enter the delete queue along with him.
    auto* reporter = new CReporter;
    goes->m_Reporters.AddUnique(reporter);
    c.m_Editors.AddUnique(stays);
    c.m_Editors.AddUnique(goes);
    CPerson* dead = Citizen(kDead);
    c.m_Civilians.AddUnique(dead);
    c.m_DeleteQueue.AddUnique(dead);
    c.WeeklyPersons();
    EXPECT_TRUE(Listed(c.m_Editors, stays));
    EXPECT_FALSE(Listed(c.m_Editors, goes));
    EXPECT_EQ(goes->m_Reporters.m_Count, 0);
    EXPECT_TRUE(Listed(c.m_DeleteQueue, goes));
    EXPECT_TRUE(Listed(c.m_DeleteQueue, reporter));
    EXPECT_FALSE(Listed(c.m_Civilians, dead)) << "a dead citizen leaves the list";
}

// Informants ---------------------------------------------------------------------------------

TEST_F(WeekEndTest, InformantsComeAllAtOnceInTheFirstWeekAndLaterOneAtATime) {
    city& c = C();
    // In week 0 nobody has to be waited for: one call creates all three, numbered in order.
    c.CheckInformants();
    ASSERT_EQ(c.m_Informants.m_Count, 3);
    std::vector<int> numbers;
    for (CInformant* i : c.m_Informants) numbers.push_back(i->m_nNumber);
    EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2}));
    for (CInformant* i : c.m_Informants) {
        EXPECT_GE(i->m_bKnowledge, 1);
        EXPECT_LE(i->m_bKnowledge, 3);
    }
    // The knowledge is the draw that follows the informant's own set-up.
    c.m_Informants.DeleteAll();
    for (uint32_t seed : {3u, 40u, 512u}) {
        GameRandomSeed(seed);
        // The probe makes the same set-up draws as the informant the city creates, so the next
        // draw is the expected knowledge and the one after it must still be unused. Seeding again
        // puts the city at the same starting point.
        CInformant probe;
        probe.InitialiseAs(0);
        const int expect = 1 + GameRandom() % 3;
        const int after = GameRandom();
        GameRandomSeed(seed);
        c.CreateInformant();
        ASSERT_EQ(c.m_Informants.m_Count, 1);
        EXPECT_EQ(c.m_Informants.m_Head->m_Element->m_bKnowledge, expect) << seed;
        EXPECT_EQ(GameRandom(), after) << "one draw for the knowledge";
        c.m_Informants.DeleteAll();
    }
    // All three lost in week 5: one comes back at each of the waits 2, 4 and 8.
    c.m_Informants.DeleteAll();
    // Any week but the first brings the waiting in. The first call notes three owed and starts the
    // wait at 0, so waits 2, 4 and 8 are reached in calls 3, 5 and 9, which is where the counts
    // rise.
    c.m_WeekNumber = 5;
    std::vector<int> counts;
    for (int week = 0; week < 10; ++week) {
        c.CheckInformants();
        counts.push_back(c.m_Informants.m_Count);
    }
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 2, 2, 2, 2, 3, 3}));

    // A further loss while one is owed raises the owed count only when more are missing.
    c.m_Informants.DeleteAll();
    // With nothing owed, the three missing count as a new loss and start a new wait.
    c.m_InformantsOwed = 0;
    c.CheckInformants();  // 3 missing: 3 owed, waiting from 0
    c.CheckInformants();
    c.CheckInformants();  // wait 2: one comes, 2 owed and 2 missing
    ASSERT_EQ(c.m_Informants.m_Count, 1);
    EXPECT_EQ(c.m_InformantsOwed, 2);
    EXPECT_EQ(c.m_InformantWait, 2);
    c.CheckInformants();
    EXPECT_EQ(c.m_InformantWait, 3) << "as many missing as owed: the wait goes on";
    // Removing him from the list does not free him, so the test does. Now three are missing
    // against two owed, which raises the debt and starts the wait again from 0.
    CInformant* lost = c.m_Informants.m_Head->m_Element;
    c.m_Informants.Remove(lost);
    delete lost;
    c.CheckInformants();
    EXPECT_EQ(c.m_InformantsOwed, 3) << "more missing than owed";
    EXPECT_EQ(c.m_InformantWait, 0);
}

// Power --------------------------------------------------------------------------------------

TEST_F(WeekEndTest, PowerIsEachLiveGangsShareOfTheTotal) {
    city& c = C();
    CGangLeader* g[4] = {Leader(0), Leader(1), Leader(2), Leader(3)};
    c.UpdatePowerPercent();
    // Without cash or territory each gang's strength is 1 for its leader, and 1 of 4 is 25
    // percent.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(c.m_PowerPercent[i], 25) << "each the leader alone";

    // Cash counts in thousands, cut to whole ones, up to the cap. Gang 1 comes to 5 for cash, 3
    // for territory and 1 for its leader, 9 in all.
    g[0]->m_Cash = 30000000;  // capped at 20,000
    g[1]->m_Cash = 5999;      // 5
    for (int b = 0; b < 9; ++b) g[1]->m_Territory.SetBit(b, 0);  // 9 blocks: 3
    g[2]->m_Cash = 12000000;  // 12,000
    g[3]->m_Cash = 90000000;
    // His 90,000,000 must count neither for his own gang nor in the total that the others are
    // measured against.
    g[3]->SetStatus(kDead);
    c.UpdatePowerPercent();
    // Each live gang's manpower is its leader.
    const int64_t total = 20001 + 9 + 12001;
    EXPECT_EQ(c.m_PowerPercent[0], 20001 * 100 / total);
    EXPECT_EQ(c.m_PowerPercent[1], 9 * 100 / total);
    EXPECT_EQ(c.m_PowerPercent[2], 12001 * 100 / total);
    EXPECT_EQ(c.m_PowerPercent[3], 0) << "a gang without a live leader";
}

// The hire pool ------------------------------------------------------------------------------

TEST_F(WeekEndTest, HireHoodsComeFromARandomRecordOnAndStopWhenAllAreUsed) {
    city& c = C();
    c.m_Hoods.resize(4);
    // Byte 1 of a record becomes the hood's intelligence, so 10 to 13 tell which record a hood was
    // made from. Byte 0 marks a record as used.
    for (int i = 0; i < 4; ++i) c.m_Hoods[static_cast<size_t>(i)].m_Bytes[1] = static_cast<uint8_t>(10 + i);
    c.m_Hoods[2].m_Bytes[0] = 1;  // used
    // A first draw of 3 mod 4 starts at the last record; the next free ones wrap round.
    GameRandomSeed(1);
    while (GameRandomPeek() % 4 != 3) GameRandom();
    c.RenewHirePool();
    std::vector<int> made;
    for (CHood* h : c.m_HireHoods) made.push_back(h->m_bIntelligence);
    ASSERT_GE(made.size(), 1u);
    EXPECT_EQ(made[0], 13);
    // Only the first hood's place is checked; sorting makes the rest a test of which records were
    // used, not of their order.
    std::sort(made.begin(), made.end());
    EXPECT_EQ(made, (std::vector<int>{10, 11, 13})) << "every record once, the used one never";
    for (const CHoodRecord& r : c.m_Hoods) EXPECT_TRUE(r.IsUsed());
    c.RenewHirePool();
    EXPECT_EQ(c.m_HireHoods.m_Count, 3) << "with every record used nothing is added";

    // Without any record there is nothing to draw from.
    c.m_HireHoods.DeleteAll();
    c.m_Hoods.clear();
    // An empty record list gives no size to take a remainder by, so the generator must stay where
    // it was.
    const int32_t next = GameRandomPeek();
    c.RenewHirePool();
    EXPECT_EQ(c.m_HireHoods.m_Count, 0);
    EXPECT_EQ(GameRandomPeek(), next) << "no hood record, no draw";
}

// One block ringed by street, with the building under test at tile 1, 2. The doors of a building
// there can open on the street, which candidates depend on.
class HirePoolTest : public WeekEndTest {
protected:
    void SetUp() override {
        WeekEndTest::SetUp();
        MakeMap(1, 1);
        StreetRing(0, 0);
    }
    // The candidates' building: beside the street ring, off the block's centre.
    int Candidates(int kind) {
        int n = 0;
        CMapObject* o = nullptr;
        CMapTile* t = C().GetTile(1, 2);
        // The object is handed back through the pointer argument, and the result only says whether
        // there was one, so the loop ends before a stale pointer is counted.
        for (int more = t->FirstObject(&o); more; more = t->NextObject(&o))
            if (o->m_Kind == kind) ++n;
        return n;
    }
};

TEST_F(HirePoolTest, EachSiteFillsItsQuotaOfItsKindPoolFirst) {
    // Business and municipal types are numbered separately, so a type needs the flag beside it. A
    // quota of 0 means that the site offers nobody, and its kind is then not looked at.
    struct Case {
        bool municipal;
        int type, kind, quota;
    } cases[] = {{false, 0, 26, 1},  {false, 57, 29, 2}, {false, 91, 29, 2},  {false, 67, 26, 5}, {false, 70, 27, 1},
                 {false, 124, 29, 5}, {true, 1, 27, 5},   {true, 2, 29, 5},    {false, 3, 0, 0},   {true, 3, 0, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << (k.municipal ? "municipal " : "business ") << k.type);
        // The candidates leave the tile before it is replaced.
        for (CGangMember* m : C().m_HirePool) m->RemoveFromTile();
        // Each row has to start from an empty pool, or candidates left from the row before could
        // be moved in and counted.
        C().m_HirePool.DeleteAll();
        if (k.municipal) {
            auto* m = Put(1, 2, new CMunicipalBuilding);
            m->m_Graphics.m_Location = AllDoors();
            m->SetSubType(k.type);
        } else {
            Building(1, 2, AllDoors(), k.type);
        }
        C().RenewHirePool();
        EXPECT_EQ(C().m_HirePool.m_Count, k.quota);
        if (k.quota) {
            EXPECT_EQ(Candidates(k.kind), k.quota);
        }
        for (CGangMember* m : C().m_HirePool) {
            // Pool members carry gang number 15, and their home is the tile of the site that
            // offers them.
            EXPECT_EQ(m->GetGang(), 15);
            EXPECT_EQ(m->m_HomeX, 1);
            EXPECT_EQ(m->m_HomeY, 2);
        }
    }
}

TEST_F(HirePoolTest, AQuarterOfTheIdleCandidatesLeaveAndTheQuotaHoldsAtFive) {
    // Type 67 has a quota of five, of kind 26. The pool is not emptied between rounds, so
    // candidates carry over from one week to the next.
    Building(1, 2, AllDoors(), 67);
    int left = 0, weeks = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        GameRandomSeed(seed);
        C().RenewHirePool();
        const int before = C().m_DeleteQueue.m_Count;
        ASSERT_EQ(C().CountCandidatesAt(1, 2) + (C().m_DeleteQueue.m_Count - before), 5);
        left += C().m_DeleteQueue.m_Count - before;
        ++weeks;
        EXPECT_LE(Candidates(26), 5);
    }
    // Forty weeks of five candidates make 200 chances to leave. A quarter would be 50; the bounds
    // accept 21 to 79, and the fixed seeds keep the result the same in every run.
    const double share = static_cast<double>(left) / (5.0 * weeks);
    EXPECT_GT(share, 0.1);
    EXPECT_LT(share, 0.4);
}

TEST_F(HirePoolTest, APoolMemberWhoFitsIsMovedBeforeAnyoneIsCreated) {
    // Type 57 wants two hoods. The free one fills the first place and a new one the second; with
    // the held hood, who does not count, the pool comes to three.
    Building(1, 2, AllDoors(), 57);
    auto* held = new CHood;
    held->m_dwMemberFlags.m_bHeld = 1;
    auto* free = new CHood;
    free->m_HomeX = free->m_HomeY = 0;  // a street: not a hood site
    for (CHood* h : {held, free}) {
        h->m_dwMemberFlags.m_nMemberGang = 15;
        C().m_HirePool.AddUnique(h);
    }
    C().RenewHirePool();
    EXPECT_EQ(C().m_HirePool.m_Count, 3) << "the free hood moved, one more created";
    EXPECT_EQ(free->m_HomeX, 1);
    EXPECT_EQ(free->m_HomeY, 2);
    EXPECT_EQ(held->m_HomeX, 0) << "an arrested hood stays where he was";
    EXPECT_EQ(Candidates(29), 2);
}

TEST_F(HirePoolTest, ABuildingWithoutAStreetDoorOffersNobody) {
    // Type 67 would offer five candidates if it had a street door, so the empty pool is due to the
    // layout alone.
    Building(1, 2, Layout(255, 255, 255, 255), 67);
    C().RenewHirePool();
    EXPECT_EQ(C().m_HirePool.m_Count, 0);
}

// Market shares ------------------------------------------------------------------------------

TEST_F(WeekEndTest, SitesAreCountedForTheirOwnerAndTheirRunnersGang) {
    MakeMap(1, 1);
    city& c = C();
    // Four records make index 3 valid for the building of type 3 below, and the separate count has
    // to agree with the size of the list.
    c.m_Economy.m_Records.resize(4);
    c.m_Economy.m_nRecordCount = 4;
    c.m_Economy.m_Records[3].m_anGangCounts[0] = 7;
    CGangLeader* owner = Leader(0);
    CGangLeader* runnerGang = Leader(1);
    auto* crewLeader = new CGangster;
    // The runner himself is no leader; his gang is found through his boss.
    crewLeader->m_pBoss = runnerGang;
    CBuilding* b = Building(2, 2, AllDoors(), 3);
    b->SetOwner(owner);
    b->m_pRunner = crewLeader;
    c.CountSitesByGang();
    EXPECT_EQ(c.m_Economy.m_Records[3].m_anGangCounts[0], 0) << "counters start from 0";
    // Each record keeps two sets of counters: the gang's own number for sites it runs, and 4 plus
    // that number for sites it owns. One building therefore raises index 4 for gang 0 and index 1
    // for gang 1.
    EXPECT_EQ(c.m_Economy.m_Records[3].m_anGangCounts[4], 1) << "owned by gang 0";
    EXPECT_EQ(c.m_Economy.m_Records[3].m_anGangCounts[1], 1) << "run by gang 1's crew leader";
    EXPECT_EQ(c.m_Economy.m_GangOwnedTotals[0], 1);
    EXPECT_EQ(c.m_Economy.m_GangRunTotals[1], 1);
    EXPECT_EQ(c.m_Economy.m_GangRunTotals[0], 0);
    // The building must let go of its runner before he is deleted, or it would keep a pointer to
    // freed memory.
    b->m_pRunner = nullptr;
    b->SetOwner(nullptr);
    delete crewLeader;
}

// The clean-up -------------------------------------------------------------------------------

TEST_F(WeekEndTest, TheDeletionQueueKeepsOpenCasesAndDeletesOnTheThirdPass) {
    MakeMap(1, 1);
    city& c = C();
    auto* effect = new CMapObject;
    effect->m_Kind = 7;
    auto* editor = new CNewspaperEditor;
    auto* withCases = Citizen();
    withCases->AddCase();
    auto* plain = Citizen(kDead);
    // The four pointers have different types, so the list has to name their common base.
    for (CMapObject* o : std::initializer_list<CMapObject*>{effect, editor, withCases, plain})
        c.m_DeleteQueue.AddUnique(o);
    c.WeeklyCleanup();
    EXPECT_FALSE(Listed(c.m_DeleteQueue, effect)) << "kinds below 15 go at once";
    EXPECT_FALSE(Listed(c.m_DeleteQueue, editor)) << "a living editor is only dequeued";
    EXPECT_TRUE(Listed(c.m_DeleteQueue, withCases));
    EXPECT_EQ(withCases->GetPurgeCounter(), 0u) << "no ageing while cases are open";
    EXPECT_EQ(plain->GetPurgeCounter(), 1u);
    c.WeeklyCleanup();
    EXPECT_EQ(plain->GetPurgeCounter(), 2u);
    EXPECT_TRUE(Listed(c.m_DeleteQueue, plain));
    c.WeeklyCleanup();
    // From here on the pointer may serve only as an address to look for. The passes took his
    // counter to 1 and 2, and the third deleted him.
    EXPECT_FALSE(Listed(c.m_DeleteQueue, plain)) << "deleted on the third pass";
    EXPECT_EQ(withCases->GetPurgeCounter(), 0u);
    withCases->RemoveCase();
    c.WeeklyCleanup();
    EXPECT_EQ(withCases->GetPurgeCounter(), 1u) << "ageing starts once the cases close";
    // The queue let go of the living editor without deleting him, so he is still the test's to
    // free.
    delete editor;
}

TEST_F(WeekEndTest, AQueuedEditorStillListedByTheCityIsNotDeleted) {
    city& c = C();
    auto* editor = new CNewspaperEditor;
    editor->SetStatus(kDead);
    // A counter of 2 makes this pass the one that would delete him, so only his place in the
    // city's list of editors can save him.
    editor->SetPurgeCounter(2);
    c.m_Editors.AddUnique(editor);
    c.m_DeleteQueue.AddUnique(editor);
    c.WeeklyCleanup();
    EXPECT_FALSE(Listed(c.m_DeleteQueue, editor));
    EXPECT_TRUE(Listed(c.m_Editors, editor)) << "the list still owns him";
}

TEST_F(WeekEndTest, ThePlotsKeepOnlyBitsSixToEightOfTheirMarkers) {
    MakeMap(1, 1);
    CPlot* plot = Plot(1, 1, AllDoors());
    // 0x7FF sets bits 0 to 10. Of these 0x40, 0x80 and 0x100 stay, which add up to 0x1C0.
    plot->SetPlotFlags(0x7FF);
    C().WeeklyCleanup();
    EXPECT_EQ(plot->GetPlotFlags(), 0x1C0);
}

}  // namespace
