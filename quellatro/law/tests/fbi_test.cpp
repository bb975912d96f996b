// The FBI: the agent's set-up, territory record and saved form, its street rules, the
// investigator's making, succession and week, the head's set-up, staff and replacement, the
// weekly suspicion, the weekly pass over custody and events, and the raid pass.
#include "law/fbi.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "datakit/quellatro/constants.h"
#include "datakit/quellatro/world_tables.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "foundation/tests/temp_folder.h"
#include "host/files.h"
#include "known_objects.h"
#include "law/lawyer.h"
#include "law/lawyer_payroll.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/list_walk.h"
#include "map/premises.h"
#include "movement/vehicle_kinds.h"
#include "people/action.h"
#include "people/tests/officials_fixture.h"
#include "shell/session.h"
#include "shell/tests/loaded_sound_stage.h"

namespace {

// Drives the FBI's head, his investigators and their agents through single ticks, weekly steps and
// raids in the fixture's city. Staff sit on two levels: the head lists pool agents and
// investigators, and an investigator lists his own team, so Agent and Investigator fill different
// lists. Where a draw decides the outcome, a test seeds the generator, peeks at the coming value
// and works out the expected result from it. Staff hang on the head while their targets, prisoners
// and cases belong to the test, so those links must be cut before the base class clears up.
class FbiTest : public OfficialsTest {
protected:
    void SetUp() override {
        OfficialsTest::SetUp();
        m_Folder.emplace();  // the trace file of this process alone
        // Staff made by the helpers stand at m_Home, so with this they are at the headquarters
        // from the start.
        Head().m_HeadquartersPos = m_Home;
        // This value is the head's zeal in the sums below; fixing it makes limits such as 255 -
        // 200 = 55 hold whatever was drawn when he was made.
        Head().m_OwnerFlag = 200;
    }
    void TearDown() override {
        CFbiHead& h = Head();
        // The prisoners are persons of the test, so the list is emptied without deleting them.
        h.m_Prisoners.RemoveAll();
        // The staff's targets, tasks and events name the tests' own persons.
        h.ForEachStaff([](CPerson* p) {
            p->SetTargetCount(0);
            p->m_pPendingSource = nullptr;
            p->m_pGroup = nullptr;
            // Orders and steps can point at a test's gangster or car, so the task goes as a whole
            // and the pointer is cleared after it.
            delete p->m_pTask;
            p->m_pTask = nullptr;
            // The walk hands out plain persons; the casts find those who also have waiting tasks
            // and, for investigators, events, a case and a prisoner.
            if (auto* cop = dynamic_cast<CPoliceman*>(p)) cop->m_SuspendedTasks.DeleteAll();
            if (auto* l = dynamic_cast<CPoliceLieutenant*>(p)) {
                l->m_PendingEvents.RemoveAll();
                l->m_pCrimeEvent = nullptr;
                l->m_pPrisoner = nullptr;
            }
        });
        for (CGangLeader* g : m_City->m_Gangs)
            if (g) g->m_pLawyer = nullptr;
        DiagnosticSwitch = 0;
        m_Folder.reset();
        OfficialsTest::TearDown();
    }
    std::optional<TempInstallFolder> m_Folder;
    // Looks the head up at each call, so after a replacement it returns the successor; a test that
    // needs the old one keeps its own pointer.
    CFbiHead& Head() { return *m_City->m_pFbiHead; }
    /// A pool agent of the head at home.
    CFbiAgent* Agent(int32_t id) {
        // Made with plain new and handed to the head's pool, unlike the persons from Make, which
        // the test owns.
        auto* a = new CFbiAgent;
        a->Initialise();
        a->m_Id = id;
        a->m_pHead = &Head();
        a->SetPosition(m_Home);
        RegisterObject(*m_City, a);
        Head().m_Agents.AddUnique(a);
        return a;
    }
    /// An investigator of the head with a team of `team` agents, all at home.
    CFbiLieutenant* Investigator(int32_t id, int team) {
        auto* l = new CFbiLieutenant;
        l->Initialise();
        l->m_Id = id;
        l->m_pHead = &Head();
        // The qualified call runs CPerson's own SetPosition and passes over any override in the
        // derived classes.
        l->CPerson::SetPosition(m_Home);
        RegisterObject(*m_City, l);
        for (int i = 0; i < team; ++i) {
            auto* a = new CFbiAgent;
            a->Initialise();
            // The team takes the ids right after the leader's: 520 with three agents uses 521 to
            // 523. Investigators in one test therefore need ids spaced wider than their teams.
            a->m_Id = id + 1 + i;
            a->m_pHead = &Head();
            // The agent's link to his leader and the leader's squad list must agree: reports go up
            // by the one, succession and the staff walk go down by the other.
            a->m_pLeader = l;
            a->SetPosition(m_Home);
            RegisterObject(*m_City, a);
            l->m_Squad.AddUnique(a);
        }
        Head().m_Investigators.AddUnique(l);
        return l;
    }
    /// An investigating task and the case, worked by the investigator.
    CCrimeEvent* Case(CFbiLieutenant* l, int kind, int evidence, int weeks) {
        CCrimeEvent* e = Head().CreateCrimeEvent(kind);
        e->m_Evidence = evidence;
        e->m_WeeksLeft = static_cast<uint8_t>(weeks);
        e->SetStatus(BeingInvestigated);
        // The link is made in both directions, as the week reads the case from the investigator
        // and the evaluation reads the investigator from the case.
        e->m_pInvestigator = l;
        l->m_pCrimeEvent = e;
        l->m_pTask = new CTask;
        // Type 33 is the order to investigate, the same that OpenInvestigation leaves for a
        // promoted agent.
        l->m_pTask->m_Order.m_Type = 33;
        return e;
    }
    static std::string Log() {
        std::vector<uint8_t> bytes;
        host::readWholeFile("EventLog.txt", bytes);
        return std::string(bytes.begin(), bytes.end());
    }
};

// ---- the generated data ----

TEST(FbiData, TheGeneratedTablesGiveTheFbiItsAgentsDivisorsAndARaidForAProsecution) {
    const std::vector<int32_t> v = datakit::quellatro::defaultConstants();
    // Constants are numbered from 1 and the vector from 0, hence the - 1 here and in the loop
    // below.
    EXPECT_GE(v[10 - 1], 8) << "FbiAgentCount";
    // The ranges drawn from: agents' favour and hostility, the head's favour and hostility.
    for (int n : {23, 25, 45, 51}) EXPECT_GT(v[static_cast<size_t>(n - 1)], 0) << n;
    // A zero here would make the raid pass skip the prosecution of a gang leader, as the raid test
    // for gang 3 shows.
    EXPECT_GT(datakit::quellatro::defaultCrimeKinds()[18].seriousness, 0) << "kind 18's raid byte";
}

// ---- the agent ----

TEST_F(FbiTest, AgentSkillFollowsTheSetUpLevelAndChoosesTheWeapon) {
    // The three spans are equally wide, 128 values; the set-up level only moves their start to 80,
    // 100 or 128.
    for (const auto& [level, least, most] : {std::tuple{0, 80, 207}, {2, 128, 255}, {1, 100, 227}}) {
        m_City->m_SetupLevel = static_cast<uint8_t>(level);
        int low = 255, high = 0;
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            // Seeded before Initialise, which draws the skill, so that a failure comes back with
            // the same seed.
            GameRandomSeed(seed);
            CFbiAgent a;
            a.Initialise();
            EXPECT_EQ(a.m_Kind, 19);
            EXPECT_EQ(a.GetSex(), 0);
            EXPECT_EQ(a.m_WeaponKind, CFbiAgent::WeaponForSkill(a.m_Skill));
            EXPECT_GE(a.m_Aim, 20);
            EXPECT_LE(a.m_Aim, 55);
            low = std::min<int>(low, a.m_Skill);
            high = std::max<int>(high, a.m_Skill);
        }
        EXPECT_GE(low, least) << "level " << level;
        EXPECT_LE(high, most) << "level " << level;
    }
    // The pairs sit on both sides of the limits: weapon 9 up to 169, weapon 2 from 170 to 209,
    // weapon 3 from 210.
    for (const auto& [skill, weapon] : {std::pair{0, 9}, {169, 9}, {170, 2}, {209, 2}, {210, 3}, {255, 3}})
        EXPECT_EQ(CFbiAgent::WeaponForSkill(skill), weapon) << skill;
}

TEST_F(FbiTest, TerritoryHeatNeedsTwoWeeksRunningAndCoolsByOne) {
    CGangLeader* g = Gang(1);
    g->m_Territory.Resize(40, 32);
    // The territory map works in blocks of 5 tiles: tile (5, 10) falls in block (1, 2), and so
    // does (9, 14), while (4, 10) falls in block (0, 2), which is not the gang's.
    g->m_Territory.SetBit(1, 2);
    CFbiAgent a;
    // Tile x 4 lies in block 0, x 5 in block 1.
    a.NoteTerritory(CMapPos(4, 10, 48, 48));
    EXPECT_EQ(a.TerritoryWeek(), 0);
    a.NoteTerritory(CMapPos(5, 10, 48, 48));
    EXPECT_EQ(a.TerritoryWeek(), 2);
    // Closing the week moves this week's mark to last week's place; heat rises only if both weeks
    // carry the gang's mark.
    a.EndTerritoryWeek();
    EXPECT_EQ(a.Heat(1), 0) << "one week alone raises nothing";
    EXPECT_EQ(a.TerritoryLastWeek(), 2);
    a.NoteTerritory(CMapPos(9, 14, 48, 48));
    a.EndTerritoryWeek();
    EXPECT_EQ(a.Heat(1), 10);
    std::vector<int> heats;
    // Twelve quiet weeks are two more than the 10 points need, so the tail of zeros shows that
    // cooling stops at 0 and does not wrap.
    for (int week = 0; week < 12; ++week) {
        a.EndTerritoryWeek();
        heats.push_back(a.Heat(1));
    }
    EXPECT_EQ(heats, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0}));
    EXPECT_EQ(a.Heat(0) + a.Heat(2) + a.Heat(3), 0);
    // The record fills the low 24 bits; anything above them would mean that a count had spilled
    // over.
    EXPECT_EQ(a.m_Territory >> 24, 0u);
}

TEST_F(FbiTest, ASavedAgentComesBackWithItsRecordAndTasks) {
    CFbiAgent a;
    a.Initialise();
    // Sets weeks and heats together to a pattern that a fresh agent would not have, so the
    // comparison after loading means something.
    a.m_Territory = 0x31u | 0x0A9u << 8;
    a.m_ShotsFired = 5;
    auto* t = new CTask;
    t->m_Order.m_Type = 14;
    a.m_SuspendedTasks.PushBack(t);
    CBuffer s;
    ASSERT_EQ(a.Save(s), 1);
    // Saving leaves the buffer at its end, so it is wound back before reading.
    s.Seek(0);
    CFbiAgent b;
    // b is not initialised first: what the checks find in it must come from the buffer.
    ASSERT_EQ(b.Load(s), 1);
    EXPECT_EQ(b.m_Territory, a.m_Territory);
    EXPECT_EQ(b.m_Skill, a.m_Skill);
    EXPECT_EQ(b.m_WeaponKind, a.m_WeaponKind);
    // The shots fired do not survive: a had 5, the loaded agent starts at 0.
    EXPECT_EQ(b.m_ShotsFired, 0);
    ASSERT_EQ(b.m_SuspendedTasks.GetCount(), 1);
    EXPECT_EQ(b.m_SuspendedTasks.m_pHead->m_Order.m_Type, 14);
}

TEST_F(FbiTest, AgentsTargetEveryGangAndHeldMembersOnlyWhileFighting) {
    CFbiAgent* a = Agent(300);
    a->SetOnPayroll(1);  // a policeman's payroll would spare gang 1
    CGangster* free = Member<CGangster>(310);
    a->ConsiderTarget(free);
    EXPECT_EQ(a->GetTargetCount(), 1) << "no payroll test for the FBI";
    CGangster* held = Member<CGangster>(311);
    held->m_dwMemberFlags.m_bHeld = 1;
    a->ConsiderTarget(held);
    EXPECT_EQ(a->GetTargetCount(), 1);
    // A shooting step at the front is what makes the held man count as fighting, and so as a
    // target.
    held->m_pTask->m_Steps.PushFrontShoot(free);
    a->ConsiderTarget(held);
    EXPECT_EQ(a->GetTargetCount(), 2) << "fighting";
    a->ConsiderTarget(held);
    EXPECT_EQ(a->GetTargetCount(), 2) << "never twice";
}

TEST_F(FbiTest, ShotAtInATeamTheAgentTellsItsLeaderInsteadOfPursuing) {
    CFbiLieutenant* l = Investigator(400, 1);
    auto* a = dynamic_cast<CFbiAgent*>(l->m_Squad.m_Head->m_Element);
    // The task has to exist, or the missing front step below would prove nothing about pursuit.
    ASSERT_NE(a->m_pTask, nullptr);
    CGangster* shooter = Member<CGangster>(410);
    a->React(shooter, 4);
    EXPECT_EQ(a->FrontStep(), nullptr) << "no pursuit of its own";
    ASSERT_NE(l->m_pTask, nullptr);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 26) << "the leader hunts the shooter";
    EXPECT_EQ(l->m_pTask->m_Order.m_pTarget, shooter);
}

TEST_F(FbiTest, WalkingAgentsHandleTheirEventsEvery18Ticks) {
    // 36 and 54 are multiples of 18 and let the event through; 32 is not, and the event waits.
    for (const auto& [phase, handled] : {std::pair{36, true}, {32, false}, {54, true}}) {
        CFbiAgent* a = Agent(320 + phase);
        a->m_pTask->m_Order.m_Type = 14;
        Walk(a, 1, 0, m_Home);
        a->m_TickPhase = static_cast<uint32_t>(phase);
        CGangster* m = Member<CGangster>(330 + phase);
        a->m_pPendingSource = m;
        a->m_PendingCode = 1;
        a->Tick();
        EXPECT_EQ(a->m_pPendingSource == nullptr, handled) << phase;
        // At phase 32 the event is still pending, so its source is cleared by hand before the next
        // round.
        a->m_pPendingSource = nullptr;
    }
}

TEST_F(FbiTest, PuttingTheGunAwayWithNoTargetTheAgentStandsInItsIdleRow) {
    for (const bool alt : {true, false}) {
        CFbiAgent* a = Agent(alt ? 340 : 341);
        a->m_dwPersonFlags.m_bAltRow = alt ? 1 : 0;
        a->m_pTask->m_Steps.PushFrontShoot(nullptr);
        a->FrontStep()->m_Data.m_Shoot.m_Phase = SHOOT_PUT_AWAY;
        // The loop stops as soon as the shooting step is gone; 200 ticks are a bound, and the
        // assertion after it tells finishing from running out of ticks.
        for (int i = 0; i < 200 && a->FrontStep() && a->FrontStep()->m_Kind == GOAL_SHOOT; ++i) a->Tick();
        ASSERT_TRUE(!a->FrontStep() || a->FrontStep()->m_Kind != GOAL_SHOOT);
        EXPECT_EQ(a->m_AnimRow, alt ? 7 : 0);
    }
}

TEST_F(FbiTest, ARiderFollowsItsLeadersCar) {
    CFbiLieutenant* l = Investigator(350, 1);
    auto* a = dynamic_cast<CFbiAgent*>(l->m_Squad.m_Head->m_Element);
    auto* car = new CCar;
    car->m_Pos = StreetOfPiece(2);
    l->m_pCar = car;
    auto* ride = new CAction(GOAL_VEHICLE);
    ride->m_Data.m_Vehicle.m_pVehicle = car;
    ride->m_Data.m_Vehicle.m_Phase = 2;
    a->m_pTask->m_Steps.PushFront(ride);
    a->Tick();
    EXPECT_EQ(a->m_Pos, car->m_Pos);
    // The riding step points at the car, so the steps and the leader's link go before the car is
    // deleted.
    a->m_pTask->m_Steps.Clear();
    l->m_pCar = nullptr;
    delete car;
}

// ---- the investigator ----

TEST_F(FbiTest, OpeningAnInvestigationPromotesAPoolAgent) {
    // The only agent in the pool: promoting him empties it, which gives the second case below
    // nobody to work it.
    Agent(500);
    CCrimeEvent* e = Head().CreateCrimeEvent(10);
    Head().OpenInvestigation(e);
    EXPECT_EQ(Head().m_Agents.m_Count, 0);
    ASSERT_EQ(Head().m_Investigators.m_Count, 1);
    CFbiLieutenant* l = Head().m_Investigators.m_Head->m_Element;
    EXPECT_EQ(l->m_Kind, 20);
    EXPECT_EQ(l->m_pHead, &Head());
    EXPECT_EQ(l->m_pCrimeEvent, e);
    EXPECT_EQ(e->m_pInvestigator, l);
    EXPECT_EQ(e->GetStatus(), BeingInvestigated);
    // The order waits among the suspended tasks until the investigator takes it up.
    ASSERT_EQ(l->m_SuspendedTasks.GetCount(), 1);
    EXPECT_EQ(l->m_SuspendedTasks.m_pHead->m_Order.m_Type, 33);
    // Without agents nothing happens and the event waits.
    CCrimeEvent* later = Head().CreateCrimeEvent(10);
    Head().OpenInvestigation(later);
    EXPECT_EQ(later->GetStatus(), Pending);
    EXPECT_EQ(Head().m_Investigators.m_Count, 1);
}

TEST_F(FbiTest, AReturnOrderHeadsForTheHeadquartersAndUnknownTypesAreRefused) {
    CFbiLieutenant* l = Investigator(510, 0);
    COrder back(0, 1);
    back.m_Type = 16;
    // A made-up target that must not survive: AddOrder replaces it with the headquarters, here
    // m_Home.
    back.m_TargetPos = CMapPos(3, 3, 10, 10);
    EXPECT_EQ(l->AddOrder(&back), 1);
    EXPECT_EQ(l->m_SuspendedTasks.m_pTail->m_Order.m_TargetPos, m_Home);
    COrder guard(0, 1);
    guard.m_Type = 1;
    // A refused order returns 0 and leaves the list as it was, so the count below is still 1.
    EXPECT_EQ(l->AddOrder(&guard), 0);
    EXPECT_EQ(l->m_SuspendedTasks.GetCount(), 1);
}

TEST_F(FbiTest, TheFirstLivingAgentSucceedsWithTeamCarAndPrisoner) {
    CFbiLieutenant* l = Investigator(520, 3);
    CCrimeEvent* e = Case(l, 10, 0, 3);
    auto* car = new CCar;
    l->m_pCar = car;
    CGangster* prisoner = Member<CGangster>(530);
    l->m_pPrisoner = prisoner;
    auto* first = l->m_Squad.m_Head->m_Element;
    // Only his status is set, so he remains in the squad list and the succession has to pass over
    // him to reach 522.
    first->SetStatus(kDead);
    l->Die();
    // The dead investigator is still listed, and his successor is added at the tail.
    ASSERT_EQ(Head().m_Investigators.m_Count, 2);
    CFbiLieutenant* next = Head().m_Investigators.m_Tail->m_Element;
    EXPECT_NE(next, l);
    EXPECT_EQ(next->m_Id, 522) << "the first living agent";
    EXPECT_EQ(next->m_Squad.m_Count, 2) << "the two others; the dead one leaves at the next tick";
    EXPECT_EQ(next->m_pCar, car);
    EXPECT_EQ(next->m_pPrisoner, prisoner);
    EXPECT_EQ(prisoner->m_pCustodian, next);
    EXPECT_EQ(next->m_pCrimeEvent, nullptr) << "the case does not pass";
    EXPECT_EQ(l->m_pCar, nullptr);
    // The case names a dead investigator: the evaluation puts it back to Pending.
    e->m_pInvestigator = nullptr;
    l->Tick();
}

TEST_F(FbiTest, AloneTheInvestigatorsTeamHitIsHisOwn) {
    CFbiLieutenant* l = Investigator(540, 0);
    // Both positions are compared with the man's own answer instead of a fixed one: with an empty
    // squad the team test must add nothing, near or 30 tiles away.
    CMapPos near = m_Home;
    EXPECT_EQ(l->PartyCanHitFrom(near), l->CanHitFrom(near));
    CMapPos far = m_Home;
    far.m_X = static_cast<int16_t>(far.m_X + 30);
    EXPECT_EQ(l->PartyCanHitFrom(far), l->CanHitFrom(far));
}

// ---- the investigation week ----

TEST_F(FbiTest, ACaseIsSolvedByTheRemainderOfTheDrawSkillAndEvidence) {
    const CMapPos home = EntranceTile();
    int solved = 0, unsolved = 0;
    for (uint32_t seed = 1; seed <= 48; ++seed) {
        CFbiLieutenant* l = Investigator(1000 + static_cast<int32_t>(seed) * 10, 0);
        l->m_HomeX = static_cast<uint8_t>(home.m_X);
        l->m_HomeY = static_cast<uint8_t>(home.m_Y);
        // The case is solved when skill, evidence and a draw from 0 to 31 exceed 255. Here 200 +
        // 30 + 25 = 255 fails and a draw of 26 gives 256.
        l->m_Skill = 200;
        CCrimeEvent* e = Case(l, 10, 30, 3);
        // The person's own week may draw (a new home): the draw of the test is the one after.
        GameRandomSeed(seed);
        // These two calls use up the draws that come before the one deciding the case; the peek
        // then reads that one without consuming it.
        l->CPerson::NewWeek();
        l->CPerson::NewWeek();
        const bool expected = GameRandomPeek() % 32 > 25;
        // The rehearsal may have given him a new home, so the home is put back before the same
        // seed is played again for real.
        l->m_HomeX = static_cast<uint8_t>(home.m_X);
        l->m_HomeY = static_cast<uint8_t>(home.m_Y);
        GameRandomSeed(seed);
        l->NewWeek();
        EXPECT_EQ(e->GetStatus() == Solved, expected) << seed;
        (expected ? solved : unsolved)++;
    }
    // Both outcomes must have come up among the 48 seeds, or the comparison would have tested one
    // side alone.
    EXPECT_GT(solved, 0);
    EXPECT_GT(unsolved, 0);
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        CFbiLieutenant* l = Investigator(2000 + static_cast<int32_t>(seed) * 10, 0);
        l->m_Skill = 200;
        // 200 + 56 is already 256, so even a draw of 0 solves the case.
        CCrimeEvent* e = Case(l, 10, 56, 3);
        GameRandomSeed(seed);
        l->NewWeek();
        EXPECT_EQ(e->GetStatus(), Solved) << "evidence 56 always";
    }
}

TEST_F(FbiTest, OutOfTimeTheCaseIsDroppedAndTheInvestigatorRetiresThatWeek) {
    for (const auto& [weeks, keeps] : {std::pair{0, false}, {1, true}}) {
        CFbiLieutenant* l = Investigator(600 + weeks * 10, 2);
        // With skill and evidence at 0 the sum cannot exceed 31, so the case is never solved here
        // and the weeks alone decide.
        l->m_Skill = 0;
        CCrimeEvent* e = Case(l, 10, 0, weeks);
        auto* car = new CCar;
        l->m_pCar = car;
        const int agents = Head().m_Agents.m_Count;
        l->NewWeek();
        EXPECT_EQ(e->GetStatus() == Dropped, !keeps) << weeks;
        EXPECT_EQ(ListContains(Head().m_Investigators, l), keeps) << weeks;
        // The team goes back to the pool either way; a retired investigator joins it too.
        EXPECT_EQ(Head().m_Agents.m_Count, agents + 2 + (keeps ? 0 : 1));
        if (!keeps) {
            EXPECT_EQ(l->m_pCar, nullptr) << "no car left behind";
        }
        // The investigator who stays keeps his car, so it is unhooked from him before it leaves
        // the world.
        if (keeps) l->m_pCar = nullptr, car->RemoveFromWorld();
    }
}

TEST_F(FbiTest, ABusinessCaseRunByAHoodOrNobodyIsNeverSolved) {
    const CMapPos at = EntranceTile();
    auto* premises = ReplaceTile<CBusinessPremises>(at.m_X, at.m_Y);
    premises->SetKind(kTilePremises);
    for (int runner = 0; runner < 2; ++runner) {
        premises->SetRunner(runner ? static_cast<CEntity*>(Member<CHood>(700)) : nullptr);
        CFbiLieutenant* l = Investigator(710 + runner * 10, 0);
        // Skill 255 and evidence 255 would pass the limit with any draw, so only the check on the
        // runner can keep the case open.
        l->m_Skill = 255;
        CCrimeEvent* e = Case(l, 45, 255, 2);
        // The case must lie on the premises' tile, as its runner is found through the position.
        e->m_Pos = at;
        l->NewWeek();
        EXPECT_NE(e->GetStatus(), Solved) << runner;
    }
    premises->SetRunner(nullptr);
}

TEST_F(FbiTest, AGangsterPrisonerBringsHisHoodsIntoCustodyAsPerpetrators) {
    CFbiLieutenant* l = Investigator(800, 0);
    // Skill 0 with evidence 0 keeps the case open through the week, so the prisoners have a case
    // to be added to.
    l->m_Skill = 0;
    CCrimeEvent* e = Case(l, 10, 0, 3);
    CGangster* boss = Member<CGangster>(810);
    std::vector<CHood*> hoods;
    for (int i = 0; i < 3; ++i) {
        hoods.push_back(Member<CHood>(820 + i));
        boss->m_Followers.AddUnique(hoods.back());
    }
    l->m_pPrisoner = boss;
    l->NewWeek();
    // The boss and his three hoods make 4, both in custody and on the case.
    EXPECT_EQ(Head().m_Prisoners.m_Count, 4);
    EXPECT_EQ(e->m_PerpCount, 4);
    EXPECT_TRUE(ListContains(Head().m_Prisoners, static_cast<CPerson*>(boss)));
    for (CHood* h : hoods) EXPECT_EQ(h->m_Pos.m_X, m_Home.m_X);
    EXPECT_EQ(l->m_pPrisoner, nullptr);
    boss->m_Followers.RemoveAll();
    // Without a case anywhere nobody is jailed.
    CFbiLieutenant* other = Investigator(850, 0);
    // He has a task but no case, so his prisoner does not reach the head's list and the count
    // stays 4.
    other->m_pTask = new CTask;
    other->m_pPrisoner = Member<CGangster>(860);
    other->NewWeek();
    EXPECT_EQ(Head().m_Prisoners.m_Count, 4);
}

// ---- the investigator at work ----

TEST_F(FbiTest, TwoSightingsInOneTickBothReachReactAndTheSecondFindsAPrisoner) {
    CFbiLieutenant* l = Investigator(900, 2);
    l->m_pTask = new CTask;
    l->m_pTask->m_Order.m_Type = 14;
    CGangster* first = Member<CGangster>(910);
    CGangster* second = Member<CGangster>(911);
    auto* a = l->m_Squad.m_Head->m_Element;
    auto* b = l->m_Squad.m_Tail->m_Element;
    a->ReportSighting(first);
    b->ReportSighting(second);
    // Reports queue up: two in one tick must not overwrite each other.
    EXPECT_EQ(l->m_PendingEvents.GetCount(), 2);
    // One call empties the whole queue. The first sighting yields the prisoner; the second then
    // finds one held and does not replace him.
    l->ProcessPendingEvent();
    EXPECT_EQ(l->m_PendingEvents.GetCount(), 0);
    ASSERT_NE(l->m_pPrisoner, nullptr);
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 32) << "the first sighting became an arrest";
    EXPECT_EQ(l->ReportSighting(second), 0) << "one prisoner at a time";
    EXPECT_EQ(l->ReportSighting(first), 0);
}

// The investigator's "Freeze" on sighting a member and "Raid2" at a raid's door are heard
// whichever gang is concerned, the local one or not.
TEST_F(FbiTest, TheFreezeAndRaidLinesAreSpokenForEveryGang) {
    for (int g = 0; g < 4; ++g) {
        SCOPED_TRACE(g);
        // A new stage for each gang, so that the pending line in slot 0 comes from this round and
        // not from an earlier one.
        LoadedSoundStage stage;
        ASSERT_TRUE(stage.loaded);
        CFbiLieutenant* l = Investigator(960 + 10 * g, 0);
        // Member puts its people into gang 1, so a member of gang g is built, attached and listed
        // by hand.
        auto* m = Make<CGangster>(m_Home);
        m->m_Id = 965 + 10 * g;
        RegisterObject(*m_City, m);
        Gang(g)->AttachMember(m);
        m->m_pTask = new CTask;
        Gang(g)->m_Members.AddUnique(m);
        l->ReportSighting(m);
        ASSERT_NE(stage.manager.PendingSpeech(0), nullptr);
        EXPECT_STREQ(stage.manager.PendingSpeech(0), "Freeze");
    }
    LoadedSoundStage stage;
    CFbiLieutenant* l = Investigator(1000, 0);
    l->m_pTask = new CTask;
    COrder& o = l->m_pTask->m_Order;
    o.m_Type = 21;
    o.m_TargetPos = EntranceTile();
    ASSERT_TRUE(o.m_TargetPos.HasStreetDoor());
    // Stage 1 is still on the way; the single tick below must notice the door, speak and move the
    // order on to stage 3.
    o.SetStage(1);
    l->Tick();
    EXPECT_EQ(o.GetStage(), 3) << "at the door";
    ASSERT_NE(stage.manager.PendingSpeech(0), nullptr);
    EXPECT_STREQ(stage.manager.PendingSpeech(0), "Raid2");
}

TEST_F(FbiTest, AHoodGivingUpMakesHisBossThePrisoner) {
    CFbiLieutenant* l = Investigator(920, 0);
    CGangster* boss = Member<CGangster>(930);
    CHood* hood = Member<CHood>(931);
    hood->m_pCrewLeader = boss;
    // Whether the hood gives up is not forced here, so the prisoner is checked only when the
    // report did turn into an arrest order.
    if (l->ReportSighting(hood) && l->m_pTask && l->m_pTask->m_Order.m_Type == 32) {
        EXPECT_EQ(l->m_pPrisoner, boss);
    }
    // Boss and hood are both the test's, so the link between them is undone before they go.
    hood->m_pCrewLeader = nullptr;
}

TEST_F(FbiTest, AStreetCrimesWitnessesAreVisitedAtOnceABuildingsAfterTheSearch) {
    const CMapPos building = EntranceTile();
    CPerson* witness = Make<CPerson>(m_Home);
    witness->m_HomeX = static_cast<uint8_t>(building.m_X);
    witness->m_HomeY = static_cast<uint8_t>(building.m_Y);
    for (bool street : {true, false}) {
        CFbiLieutenant* l = Investigator(street ? 940 : 950, 0);
        CCrimeEvent* e = Case(l, 10, 0, 3);
        e->m_Pos = street ? m_Home : building;
        e->AddWitness(witness);
        // The search time is set to a small known number, since it is copied into the order and
        // decides how many ticks the building case needs.
        m_City->m_SearchTime = 3;
        l->Tick();
        const COrder& o = l->m_pTask->m_Order;
        // A crime in the street skips the search and goes straight to stage 2, the witnesses; a
        // building starts at stage 1, the search.
        EXPECT_EQ(o.GetStage(), street ? 2 : 1);
        if (!street) {
            EXPECT_EQ(o.m_nParamA, 3) << "the search time";
            for (int i = 0; i < 3; ++i) {
                // Clearing the steps stands for having finished them, so each tick counts one off
                // the search: three rounds use up the 3.
                l->m_pTask->m_Steps.Clear();
                l->Tick();
            }
        }
        l->m_pTask->m_Steps.Clear();
        l->Tick();
        EXPECT_EQ(o.m_TargetPos.m_X, building.m_X) << "at the witness's home, street " << street;
        EXPECT_EQ(o.m_nSeenBy, 1);
        l->m_pCrimeEvent = nullptr;
        // The same witness serves both rounds, so he is taken off this case before the next one
        // begins.
        e->RemoveWitness(witness);
    }
}

// ---- the head ----

TEST_F(FbiTest, TheHeadStartsAtTheHeadquartersWithHisAgents) {
    const CMapPos hq = EntranceTile();
    auto* hall = ReplaceTile<CMunicipalBuilding>(hq.m_X, hq.m_Y);
    // The head looks for his headquarters in slot 1 of the civic sites, so it has to be set before
    // Initialise.
    m_City->m_CivicSites[1] = hq;
    for (int count : {8, 0}) {
        // Constant 10 is the number of agents Initialise creates; 0 covers a head with nobody
        // under him.
        SetGameConstant(10, count);
        CFbiHead head;
        head.Initialise();
        EXPECT_EQ(head.m_Kind, 34);
        EXPECT_EQ(head.m_HeadquartersPos, hq);
        EXPECT_EQ(hall->GetRunner(), static_cast<CEntity*>(static_cast<COfficial*>(&head)));
        EXPECT_GE(head.Zeal(), 128);
        EXPECT_LE(head.Zeal(), 207);
        ASSERT_EQ(head.m_Agents.m_Count, count);
        for (CFbiAgent* a : head.m_Agents) {
            EXPECT_EQ(a->m_pHead, &head);
            EXPECT_EQ(a->m_Pos, hq);
            EXPECT_EQ(a->m_Kind, 19);
        }
        // The head counts himself, while the staff walk leaves him out: with no agents the count
        // is 1 and FirstStaff returns 0.
        EXPECT_EQ(head.CountStaff(), 1 + count);
        EXPECT_EQ(head.FirstStaff(), count ? 1 : 0);
        if (!count) {
            EXPECT_EQ(head.GetStaff(), nullptr);
        }
        hall->SetRunner(nullptr);
        // This head is a local object that ends with the round, so the hall and the tiles must let
        // go of him and his agents first.
        head.ForEachStaff([](CPerson* p) { p->RemoveFromTile(); });
        head.RemoveFromTile();
    }
}

TEST_F(FbiTest, TheStaffWalkVisitsInvestigatorsTheirTeamsAndThenThePool) {
    Investigator(100, 2);
    Investigator(110, 0);
    Agent(120);
    Agent(121);
    std::vector<int32_t> ids;
    // The limit of 20 ends the loop if the walk should never report its end.
    for (int more = Head().FirstStaff(); more && ids.size() < 20; more = Head().NextStaff())
        ids.push_back(Head().GetStaff() ? Head().GetStaff()->m_Id : -1);
    EXPECT_EQ(ids, (std::vector<int32_t>{100, 101, 102, 110, 120, 121}));
    // The six persons of the walk and the head himself.
    EXPECT_EQ(Head().CountStaff(), 7);
    for (int32_t id : ids) EXPECT_NE(Head().FindById(id), nullptr) << id;
    auto* car = new CCar;
    car->m_Id = 130;
    Head().m_Investigators.m_Head->m_Element->m_pCar = car;
    // Cars share the id lookup with persons, so an investigator's car is found by its own id.
    EXPECT_EQ(Head().FindById(130), car) << "an investigator's car";
    EXPECT_EQ(Head().FindById(101), Head().m_Investigators.m_Head->m_Element->m_Squad.m_Head->m_Element);
}

TEST_F(FbiTest, AReplacementTakesEverythingAndStartsTheSuspicionAfresh) {
    CFbiHead* old = &Head();
    Investigator(140, 1);
    Agent(150);
    // The countdown is handed on, whereas the prosecution record, the pending purge and the gangs'
    // suspicion set below must be gone under the successor.
    old->m_AlertCountdown[2] = 4;
    old->m_Prosecutions[1] = {18, 60};
    old->m_PurgePending = 1;
    for (CGangLeader* g : m_City->m_Gangs) g->m_nSuspicion = 150;
    old->Die();
    CFbiHead* next = m_City->m_pFbiHead;
    ASSERT_NE(next, old);
    EXPECT_EQ(next->m_Investigators.m_Count, 1);
    EXPECT_EQ(next->m_Agents.m_Count, 1);
    EXPECT_EQ(next->m_Agents.m_Head->m_Element->m_pHead, next);
    // The squad list holds plain policemen, so a cast is needed to read the agent's link to his
    // head. Team members must be moved to the new head as well as pool agents.
    EXPECT_EQ(dynamic_cast<CFbiAgent*>(next->m_Investigators.m_Head->m_Element->m_Squad.m_Head->m_Element)->m_pHead, next);
    EXPECT_EQ(next->m_AlertCountdown[2], 4);
    EXPECT_EQ(next->m_Prosecutions[1].m_CrimeKind, 0) << "no raid pending";
    EXPECT_EQ(next->m_PurgePending, 0u);
    for (CGangLeader* g : m_City->m_Gangs) EXPECT_EQ(g->m_nSuspicion, 0);
    // New entries go to the end of the report, so the walk to the tail finds the one about this
    // death.
    const CReportEntry* last = m_Report.GetHead();
    while (last && last->m_pNext) last = last->m_pNext;
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->m_Type, 11);
    EXPECT_NE(old->GetStatus(), kAlive);
    const int32_t entries = m_Report.GetEntryCount();
    // He is no longer the city's head, so dying again must neither replace the successor nor add a
    // report entry.
    old->Die();
    EXPECT_EQ(m_City->m_pFbiHead, next) << "a second death does nothing";
    EXPECT_EQ(m_Report.GetEntryCount(), entries);
    // The successor gets the fixture's headquarters, as SetUp gave it to his predecessor.
    next->m_HeadquartersPos = m_Home;
}

// ---- suspicion and the weekly pass ----

TEST_F(FbiTest, SuspicionRisesWithTheIllegalShareOfIncome) {
    struct Case {
        bool human;
        int strictness;
        int32_t legal, illegal;
        int intelligence;
        int before, rise, after;
    };
    // In the notes the rise is twice the difference between q and an offset that grows with a: (50
    // - 10) x 2 = 80 at a 1, and (50 - 21.88) x 2 = 56.24, cut to 56, at a 100. A negative result
    // becomes 0, and the total stops at 255.
    const Case cases[] = {
        {true, 1, 0, 5000, 0, 0, 80, 80},      // h 100, q 50, a 1
        {true, 1, 0, 900, 0, 0, 0, 0},         // (9 - 10.0) x 2 = -2, clamped
        {false, 0, 1000, 160000, 0, 0, 180, 180},  // h 1600: q 100
        {true, 1, 0, 2000, 0, 250, 20, 255},   // 250 + 20 stops at 255
        {true, 2, 1000, 14000, 0, 0, 0, 0},    // h 1400: q 10
        {false, 1, 0, 5000, 150, 0, 56, 56},   // a = 100: (50 - 21.88) x 2
        {true, 1, 0, -5, 0, 40, 0, 40},        // a loss leaves the suspicion
    };
    for (const Case& c : cases) {
        m_Net.SetComputerGang(2, !c.human);
        m_City->m_PoliceStrictness = static_cast<uint8_t>(c.strictness);
        CGangLeader* g = Gang(2);
        g->m_nSuspicion = static_cast<int16_t>(c.before);
        g->m_anIncome[kLegalIncome] = c.legal;
        g->m_anIncome[kIllegalIncome] = c.illegal;
        if (c.intelligence && !g->m_pAccountant) g->m_pAccountant = Make<CAccountant>(m_Home);
        if (g->m_pAccountant) g->m_pAccountant->m_bIntelligence = static_cast<uint8_t>(c.intelligence);
        Head().UpdateSuspicion(g);
        EXPECT_EQ(Head().m_SuspicionRise[2], c.rise) << c.illegal << " " << c.legal;
        EXPECT_EQ(g->m_nSuspicion, c.after) << c.illegal << " " << c.legal;
        // The accountant is the test's and belongs to this row alone, so the next row starts
        // without one.
        g->m_pAccountant = nullptr;
    }
    // The first row again, through the bare function, with illegal income, h and a passed
    // directly.
    EXPECT_EQ(FbiSuspicionRise(5000, 100, 1), 80);
    // A missing gang leader is allowed and must simply do nothing.
    Head().UpdateSuspicion(nullptr);
}

TEST_F(FbiTest, AboveTwoHundredOneProsecutionRecordWaitsPerGangAndTheTraceSaysSo) {
    TempInstallFolder folder;  // the trace goes to the installation's folder
    DiagnosticSwitch = 1;
    host::deleteFile("EventLog.txt");
    m_City->m_CrimeKinds[18].m_bEventWeight = 40;
    m_Net.SetComputerGang(1, false);
    CGangLeader* g = Gang(1);
    // 190 + 80 is 270, held at 255. That is above 200, so a prosecution record is made with the
    // weight of kind 18 as its evidence.
    g->m_nSuspicion = 190;
    g->m_anIncome[kIllegalIncome] = 5000;
    Head().UpdateSuspicion(g);
    EXPECT_EQ(Head().m_Prosecutions[1].m_CrimeKind, 18);
    EXPECT_EQ(Head().m_Prosecutions[1].m_Evidence, 40);
    // The trace numbers gangs from 1, so index 1 prints as gang 2, and the prosecution line comes
    // before the increase.
    EXPECT_EQ(Log(), "FBI suspicion high enough for prosecution of gang 2 = 255\r\nFBI suspicion increase for gang 2 = 80\r\n");
    // Evidence 50 outweighs the 40 that a new record would bring, so kind 41 must not be
    // overwritten.
    Head().m_Prosecutions[1].m_Evidence = 50;
    Head().m_Prosecutions[1].m_CrimeKind = 41;
    Head().UpdateSuspicion(g);
    EXPECT_EQ(Head().m_Prosecutions[1].m_CrimeKind, 41) << "a weightier record stays";
    DiagnosticSwitch = 0;
    host::deleteFile("EventLog.txt");
    Head().UpdateSuspicion(g);
    EXPECT_FALSE(host::fileExists("EventLog.txt"));
}

TEST_F(FbiTest, TheWeeklyPassKeepsEventsOfOtherSitesAndDeletesDroppedOnesInTheSecondPass) {
    SetGameConstant(10, 0);
    CCrimeEvent* a = Head().CreateCrimeEvent(5);
    CCrimeEvent* b = Head().CreateCrimeEvent(5);
    a->m_Pos = m_Home;
    // The same tile as a, but another point inside it: the comparison of sites has to look at the
    // full position.
    b->m_Pos = CMapPos(m_Home.m_X, m_Home.m_Y, 10, 10);
    CCrimeEvent* dropped = Head().CreateCrimeEvent(5);
    dropped->SetStatus(Dropped);
    dropped->m_WeeksLeft = 1;
    // The pass may delete the events, so their ids are noted beforehand and looked up again
    // instead of reading the pointers.
    const int32_t ia = a->m_Id, ib = b->m_Id, id = dropped->m_Id;
    Head().NewWeek();
    EXPECT_NE(Head().FindCrimeEvent(ia), nullptr);
    EXPECT_NE(Head().FindCrimeEvent(ib), nullptr) << "another site is another event";
    EXPECT_NE(Head().FindCrimeEvent(id), nullptr) << "one week left";
    Head().NewWeek();
    EXPECT_EQ(Head().FindCrimeEvent(id), nullptr);
}

TEST_F(FbiTest, PrisonersStayWithACaseAndGoHomeWithout) {
    SetGameConstant(10, 0);
    CGangster* kept = Member<CGangster>(160);
    CGangster* freed = Member<CGangster>(161);
    for (CGangster* g : {kept, freed}) {
        g->m_dwMemberFlags.m_bWanted = 1;
        g->m_dwMemberFlags.m_bHeld = 1;
        Head().m_Prisoners.AddUnique(g);
    }
    CCrimeEvent* e = Head().CreateCrimeEvent(5);
    e->AddPerpetrator(kept);
    // Being in court with a record among the weekly cases is what keeps this man in custody; the
    // other has no case at all.
    e->SetStatus(InCourt);
    m_City->m_WeeklyCases.AddForCrimeEvent(e);
    // The base gets a known place, so that the freed man's return there can be seen in his
    // position.
    Gang(1)->m_BasePos = StreetOfPiece(2);
    Head().NewWeek();
    EXPECT_TRUE(ListContains(Head().m_Prisoners, static_cast<CPerson*>(kept)));
    EXPECT_FALSE(ListContains(Head().m_Prisoners, static_cast<CPerson*>(freed)));
    EXPECT_EQ(freed->m_dwMemberFlags.m_bWanted, 0u);
    EXPECT_EQ(freed->m_dwMemberFlags.m_bHeld, 0u);
    EXPECT_EQ(freed->m_Pos.m_X, Gang(1)->m_BasePos.m_X);
    m_City->m_WeeklyCases.Reset();
}

TEST_F(FbiTest, BusinessCrimesAreReportedByTypeOnceForEachPremisesAndRunner) {
    const CMapPos at = EntranceTile();
    auto* premises = ReplaceTile<CBusinessPremises>(at.m_X, at.m_Y);
    premises->SetKind(kTilePremises);
    CGangster* runner = Member<CGangster>(170);
    premises->SetRunner(runner);
    premises->m_Heat = 33;
    // Type 10 has no crime kind and must yield no event; the others map to the kind named beside
    // them.
    for (const auto& [type, kind] : {std::pair{0, 45}, {8, 49}, {13, 58}, {14, 55}, {10, -1}}) {
        premises->m_BusinessType = static_cast<uint8_t>(type);
        CCrimeEvent* e = Head().ReportBusinessCrime(premises);
        if (kind < 0) {
            EXPECT_EQ(e, nullptr) << type;
            continue;
        }
        ASSERT_NE(e, nullptr) << type;
        EXPECT_EQ(e->m_Kind, kind);
        EXPECT_EQ(e->m_Agency, 1);
        EXPECT_EQ(e->GetPerp(0), runner);
        // The heat of the premises, 33, becomes the evidence of the case.
        EXPECT_EQ(e->m_Evidence, 33);
        EXPECT_EQ(e->m_Pos.m_X, at.m_X);
        EXPECT_EQ(Head().ReportBusinessCrime(premises), nullptr) << "not twice";
        // Dropped, so that this case does not stand in the way of the report for the next type.
        e->SetStatus(Dropped);
    }
    EXPECT_EQ(Head().ReportBusinessCrime(nullptr), nullptr);
    premises->SetRunner(nullptr);
}

TEST_F(FbiTest, TheWeekOfAnOpenIllegalBusinessAGangMemberRunsGivesTheFbiOneCase) {
    const CMapPos at = EntranceTile();
    auto* premises = ReplaceTile<CBusinessPremises>(at.m_X, at.m_Y);
    premises->SetKind(kTilePremises);
    premises->m_BusinessType = 3;
    CGangster* runner = Member<CGangster>(171);
    // Counts the cases of kind 48, the one reported for business type 3.
    auto cases = [this] {
        int n = 0;
        for (CCrimeEvent* e : Head().m_CrimeEvents) n += e->m_Kind == 48;
        return n;
    };
    struct Case {
        const char* what;
        bool gangRunner, open;
        int damage, expected;
    };
    // The first three rows each break one condition and the last meets them all. The count is a
    // running total, so a case made too early would also spoil the later rows.
    for (const Case& c : {Case{"closed", true, false, 0, 0}, Case{"damaged", true, true, 2, 0},
                          Case{"nobody's", false, true, 0, 0}, Case{"open and run", true, true, 0, 1}}) {
        SCOPED_TRACE(c.what);
        premises->SetRunner(c.gangRunner ? runner : nullptr);
        premises->SetPlotFlag(kPlotOpen, c.open);
        premises->SetDamageLevel(c.damage);
        premises->Tick();
        EXPECT_EQ(cases(), c.expected);
    }
    premises->Tick();
    EXPECT_EQ(cases(), 1) << "the next week's step finds the case it gave";
    CCrimeEvent* e = Head().m_CrimeEvents.m_Head ? Head().m_CrimeEvents.m_Tail->m_Element : nullptr;
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetPerp(0), runner);
    EXPECT_EQ(e->m_Evidence, premises->m_Heat);
    premises->SetRunner(nullptr);
}

TEST_F(FbiTest, TheAlertStepCountsDownAndRunsTheTerritoryWeek) {
    CFbiAgent* a = Agent(180);
    // Gang 0's mark stands in both week fields, so closing the week counts as two weeks running
    // and lifts its heat to 10.
    a->m_Territory = 1 | 1 << 4;
    Head().m_AlertsLastWeek[0] = 2;
    Head().m_AlertsThisWeek[0] = 3;
    Head().m_AlertCountdown[1] = 1;
    Head().UpdateAlerts();
    // The countdown becomes the alerts of both weeks, 2 + 3 = 5; without new alerts gang 1's
    // merely drops from 1 to 0.
    EXPECT_EQ(Head().m_AlertCountdown[0], 5);
    EXPECT_EQ(Head().m_AlertCountdown[1], 0);
    EXPECT_EQ(Head().m_AlertsLastWeek[0], 3);
    EXPECT_EQ(Head().m_AlertsThisWeek[0], 0);
    EXPECT_EQ(a->Heat(0), 10);
}

// ---- raids ----

TEST_F(FbiTest, AnInvestigationOpensWhenDrawZealAndEvidencePass255) {
    Head().m_OwnerFlag = 200;
    // The limit is 255 less zeal 200 less evidence: at evidence 0 a draw of 56 would be needed, at
    // 30 it is 26 (200 + 30 + 26 = 256), at 56 any draw will do.
    for (const auto& [evidence, least] : {std::pair{0, 56}, {30, 26}, {56, 0}}) {
        int opened = 0, tried = 0;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            // Opening a case promotes one agent, so one is added for each seed to keep the pool
            // from running dry.
            Agent(3000 + static_cast<int32_t>(seed));
            CCrimeEvent* e = Head().CreateCrimeEvent(10);
            e->m_Evidence = evidence;
            GameRandomSeed(seed);
            const int draw = GameRandomPeek() % 32;
            Head().PlanRaids();
            EXPECT_EQ(e->GetStatus() == BeingInvestigated, draw >= least) << evidence << " " << draw;
            opened += e->GetStatus() == BeingInvestigated;
            ++tried;
            // Links to the event are cut before it is deleted, and it leaves the head's list, so
            // that the next seed's pass meets a single event.
            for (CFbiLieutenant* l : Head().m_Investigators) l->m_pCrimeEvent = nullptr;
            e->m_pInvestigator = nullptr;
            m_City->m_pFbiHead->m_CrimeEvents.Remove(e);
            e->Destroy();
            delete e;
        }
        // A draw stays below 32, so evidence 0 never opens a case and evidence 56 opens one each
        // time. For 30 the check per seed does the work.
        EXPECT_EQ(opened, evidence == 0 ? 0 : evidence == 56 ? tried : opened);
    }
}

TEST_F(FbiTest, AnArrestSquadTakesUpToSevenAgentsAndATruck) {
    for (int i = 0; i < 3; ++i) Agent(200 + i);
    CCrimeEvent* first = Head().CreateCrimeEvent(10);
    first->m_Pos = m_Home;
    CCrimeEvent* second = Head().CreateCrimeEvent(10);
    CGangster* there = Member<CGangster>(210);
    Head().OrganiseArrest(first);
    Head().OrganiseArrest(second);
    ASSERT_EQ(Head().m_Investigators.m_Count, 1) << "none left for the second";
    CFbiLieutenant* l = Head().m_Investigators.m_Head->m_Element;
    // One of the three agents becomes the leader, which leaves two for the squad.
    EXPECT_EQ(l->m_Squad.m_Count, 2);
    EXPECT_EQ(Head().m_Agents.m_Count, 0);
    ASSERT_NE(l->m_pCar, nullptr);
    EXPECT_EQ(l->m_pCar->m_Kind, 12);
    EXPECT_EQ(l->m_pCar->m_AnimSet, 17);
    EXPECT_EQ(l->m_pCar->m_Flags & 4, 4u);
    // The gangster shares the tile m_Home with the first event's site, which is enough to make him
    // wanted although he is no perpetrator of it.
    EXPECT_EQ(there->m_dwMemberFlags.m_bWanted, 1u) << "on the site's tile";
    ASSERT_EQ(l->m_SuspendedTasks.GetCount(), 1);
    EXPECT_EQ(l->m_SuspendedTasks.m_pHead->m_Order.m_Type, 21);
    // Twelve would give one leader and eleven followers; the squad stops at seven and the rest
    // stay in the pool.
    for (int i = 0; i < 12; ++i) Agent(220 + i);
    Head().OrganiseArrest(second);
    EXPECT_EQ(Head().m_Investigators.m_Tail->m_Element->m_Squad.m_Count, 7);
}

TEST_F(FbiTest, ARaidedLeaderIsWantedAndTheRecordIsUsedUp) {
    m_City->m_CrimeKinds[18].m_bSeriousness = 3;
    // The record turns into a case that is Solved at once and carries its evidence of 77, with no
    // investigation in between.
    Head().m_Prosecutions[2] = {18, 77};
    Head().PlanRaids();
    CCrimeEvent* e = Head().FindCaseOfPerson(Gang(2)->m_Id);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetStatus(), Solved);
    EXPECT_EQ(e->m_Evidence, 77);
    EXPECT_EQ(e->m_Agency, 1);
    EXPECT_EQ(Gang(2)->m_dwMemberFlags.m_bWanted, 1u);
    EXPECT_EQ(Head().m_Prosecutions[2].m_CrimeKind, 0);
    // With this byte at 0 the same record for gang 3 must lead to no case.
    m_City->m_CrimeKinds[18].m_bSeriousness = 0;
    Head().m_Prosecutions[3] = {18, 77};
    Head().PlanRaids();
    EXPECT_EQ(Head().FindCaseOfPerson(Gang(3)->m_Id), nullptr) << "a kind without a raid byte";
}

/// A record of the lawyer's payroll naming the person, as the lawyer's canvass leaves it.
void OnPayroll(CLawyer* lawyer, CPerson* person) {
    // The record belongs to the payroll: the purge test frees it there with DeleteAll, apart from
    // the policeman it names.
    auto* r = new CPayrollRecord;
    r->m_pPerson = person;
    lawyer->m_Payroll.AddUnique(r);
}

TEST_F(FbiTest, ThePurgeArmsAbove100PaidPoliceAndTakesZealTimesRecordsOver512) {
    CPoliceChief& chief = *m_City->m_pPoliceChief;
    for (const auto& [paid, armed] : {std::pair{100, false}, {101, true}}) {
        for (int i = 0; i < paid; ++i) {
            auto* p = new CPoliceman;
            // The men are spread over the four gangs, so the limit of 100 applies to their total
            // and not to a single gang.
            p->SetOnPayroll(i % 4);
            chief.m_Reserve.AddUnique(p);
        }
        Head().m_PurgePending = 0;
        Head().CheckPayroll();
        EXPECT_EQ(Head().m_PurgePending, armed ? 1u : 0u) << paid;
        chief.m_Reserve.DeleteAll();
    }
    for (const auto& [records, purged] : {std::pair{5, 2}, {2, 0}}) {
        CLawyer* lawyer = Member<CLawyer>(240);
        Gang(0)->m_pLawyer = lawyer;
        for (int i = 0; i < records; ++i) {
            auto* p = new CPoliceman;
            chief.m_Reserve.AddUnique(p);
            OnPayroll(lawyer, p);
        }
        // 207 x 5 / 512 is 2 in whole numbers, and 207 x 2 / 512 is 0. The pending flag is used up
        // in both cases.
        Head().m_OwnerFlag = 207;
        Head().m_PurgePending = 1;
        Head().CheckPayroll();
        EXPECT_EQ(lawyer->m_Payroll.m_Count, records - purged) << "the purged leave the lawyer's payroll";
        EXPECT_EQ(chief.m_Reserve.m_Count, records - purged);
        EXPECT_EQ(Head().m_PurgePending, 0u);
        // The policemen go first and the records naming them right after, so the next round starts
        // with both lists empty.
        chief.m_Reserve.DeleteAll();
        lawyer->m_Payroll.DeleteAll();
        Gang(0)->m_pLawyer = nullptr;
    }
}

TEST_F(FbiTest, APurgedInvestigatorLeavesWithHisCarAndHisCaseWaitsAgain) {
    CPoliceChief& chief = *m_City->m_pPoliceChief;
    auto* leader = new CPoliceLieutenant;
    leader->m_pChief = &chief;
    chief.m_Investigators.AddUnique(leader);
    CCrimeEvent* e = chief.CreateCrimeEvent(5);
    e->SetStatus(BeingInvestigated);
    e->m_pInvestigator = leader;
    leader->m_pCrimeEvent = e;
    leader->m_pCar = new CCar;
    CLawyer* lawyer = Member<CLawyer>(250);
    Gang(0)->m_pLawyer = lawyer;
    // Three records name the same man: the sum counts records, not persons, and with fewer than
    // three 200 x records / 512 would be 0.
    for (int i = 0; i < 3; ++i) OnPayroll(lawyer, leader);
    Head().m_OwnerFlag = 200;  // 200 x 3 / 512 = 1
    Head().m_PurgePending = 1;
    Head().CheckPayroll();
    EXPECT_EQ(chief.m_Investigators.m_Count, 0);
    EXPECT_EQ(leader->m_pCar, nullptr);
    EXPECT_EQ(e->m_pInvestigator, nullptr);
    // The case goes back to Pending with no investigator, so it is not left tied to a man who has
    // gone.
    EXPECT_EQ(e->GetStatus(), Pending);
}

TEST_F(FbiTest, SitesWithoutStockAreNeverRaided) {
    const CMapPos at = EntranceTile();
    auto* site = ReplaceTile<CBuilding>(at.m_X, at.m_Y);
    CGangster* runner = Member<CGangster>(260);
    site->SetRunner(runner);
    Gang(1)->m_Sites.AddUnique(site);
    Head().m_OwnerFlag = 207;
    // The pass may draw, so twenty seeds are tried before the empty event list is taken as the
    // rule.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        GameRandomSeed(seed);
        Head().RaidStockpiles();
    }
    EXPECT_EQ(Head().m_CrimeEvents.m_Count, 0);
    Gang(1)->m_Sites.RemoveAll();
    site->SetRunner(nullptr);
}

}  // namespace

// A raid squad set out from inside the headquarters walks out to its truck's doors, boards
// and is driven towards a site across the town.
TEST_F(FbiTest, ARaidSquadLeavesTheHeadquartersInItsTruck) {
    const CMapPos hq = EntranceTile();
    // A negative x means that no tile with an entrance was found, and the rest would run off the
    // map.
    ASSERT_GE(hq.m_X, 0);
    Head().m_HeadquartersPos = hq;
    for (int i = 0; i < 3; ++i) Agent(1200 + i)->SetPosition(hq);
    CCrimeEvent* e = Head().CreateCrimeEvent(10);
    // Thirty tiles off, far enough that the squad needs the truck.
    e->m_Pos = EntranceTile(hq.m_X + 30, 5);
    ASSERT_TRUE(e->m_Pos.HasStreetDoor());
    Head().OrganiseArrest(e);
    CFbiLieutenant* l = Head().m_Investigators.m_Tail->m_Element;
    CVehicle* truck = l->m_pCar;
    ASSERT_NE(truck, nullptr);
    const CMapPos parked = truck->m_Pos;
    bool rode = false;
    // Leader and truck are ticked by hand in turn, 600 times at most. Success needs both parts: he
    // is aboard and the truck has moved at least 3 tiles.
    for (int t = 0; t < 600 && !rode; ++t) {
        l->Tick();
        truck->Tick();
        rode = l->IsInInteraction() && std::abs(truck->m_Pos.m_X - parked.m_X) >= 3;
    }
    EXPECT_TRUE(rode) << "the truck at " << truck->m_Pos.m_X << "," << truck->m_Pos.m_Y << ", the leader at "
                      << l->m_Pos.m_X << "," << l->m_Pos.m_Y;
    for (CPoliceman* a : l->m_Squad) EXPECT_LE(std::abs(a->m_Pos.m_X - truck->m_Pos.m_X), 1) << "the agents ride along";
    // Passenger list and riding steps refer to each other's objects, so both sides are emptied
    // before the people and the truck go.
    truck->m_Passengers.RemoveAll();
    for (CPoliceman* a : l->m_Squad) a->m_pTask->m_Steps.Clear();
    l->m_pTask->m_Steps.Clear();
}

// A case the FBI has solved, its perpetrator a gangster across the town, is taken up by the
// week's raid pass: a squad of the pool's agents gets a truck at the headquarters, and with the
// next week's ticks the leader boards it and it drives off towards the hood.
TEST_F(FbiTest, TheRaidPassSendsASquadByTruckAfterTheSolvedCasesPerpetrator) {
    const CMapPos hq = EntranceTile();
    ASSERT_GE(hq.m_X, 0);
    Head().m_HeadquartersPos = hq;
    // One of the four will lead, which leaves the squad of three expected below.
    for (int i = 0; i < 4; ++i) Agent(1300 + i)->SetPosition(hq);
    const CMapPos away = EntranceTile(hq.m_X + 30, 5);
    ASSERT_TRUE(away.HasStreetDoor());
    CGangster* perp = Member<CGangster>(1310);
    perp->SetPosition(away);
    CCrimeEvent* e = Head().CreateCrimeEvent(10);
    e->AddPerpetrator(perp);
    e->m_Pos = away;
    // Evidence of 300 is above 255 by itself, so no draw can keep the pass from taking up the
    // case.
    e->m_Evidence = 300;
    e->SetStatus(Solved);
    // The week's last step, the raid pass (its court steps before need a city's jurors).
    Head().PlanRaids();
    CFbiLieutenant* l = nullptr;
    // The squad is found through its case, not by its place in the list.
    for (CFbiLieutenant* i : Head().m_Investigators)
        if (i->m_pCrimeEvent == e) l = i;
    ASSERT_NE(l, nullptr) << "the case taken up";
    EXPECT_EQ(l->m_Squad.m_Count, 3) << "the rest of the pool";
    CVehicle* truck = l->m_pCar;
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->m_AnimSet, 17);
    const CMapPos parked = truck->m_Pos;
    // The truck is parked near the headquarters, not on its tile, so up to 12 tiles over both axes
    // are allowed.
    EXPECT_LE(std::abs(parked.m_X - hq.m_X) + std::abs(parked.m_Y - hq.m_Y), 12) << "at the headquarters";
    bool rode = false;
    for (int t = 0; t < 600 && !rode; ++t) {
        l->Tick();
        truck->Tick();
        // Movement is summed over both axes, so leaving along either street counts.
        rode = l->IsInInteraction() &&
               std::abs(truck->m_Pos.m_X - parked.m_X) + std::abs(truck->m_Pos.m_Y - parked.m_Y) >= 3;
    }
    EXPECT_TRUE(rode) << "the truck at " << truck->m_Pos.m_X << "," << truck->m_Pos.m_Y << ", the leader at "
                      << l->m_Pos.m_X << "," << l->m_Pos.m_Y;
    truck->m_Passengers.RemoveAll();
    for (CPoliceman* a : l->m_Squad)
        if (a->m_pTask) a->m_pTask->m_Steps.Clear();
    if (l->m_pTask) l->m_pTask->m_Steps.Clear();
}

// ---- a raid carried out ----

// An investigator raids premises near the headquarters: the week's report keeps the raid, the
// premises are shut down and become land at the week's end, and the gangster running them is
// taken. A gang's base premises are searched but stay.
TEST_F(FbiTest, ARaidIsReportedShutsThePremisesAndTakesTheRunner) {
    for (const bool base : {false, true}) {
        SCOPED_TRACE(base ? "a gang's base" : "premises");
        // The second round uses another entrance 5 tiles on, so that it does not land on the tile
        // the first raid turned into land.
        const CMapPos site = EntranceTile(m_Home.m_X + (base ? 5 : 0), m_Home.m_Y);
        ASSERT_GE(site.m_X, 0);
        auto* premises = ReplaceTile<CBusinessPremises>(site.m_X, site.m_Y);
        premises->SetKind(kTilePremises);
        premises->m_BusinessType = base ? 10 : 3;
        CGangster* runner = Member<CGangster>(base ? 1460 : 1450);
        runner->SetPosition(site);
        premises->SetRunner(runner);
        CFbiLieutenant* l = Investigator(base ? 1410 : 1400, 2);
        COrder raid(0, 1);
        raid.m_Type = 21;
        raid.m_TargetPos = site;
        ASSERT_EQ(l->AddOrder(&raid), 1);
        // Counts raid entries, type 8, for this tile, so reports about other places do not end the
        // loop.
        const auto raids = [&] {
            int n = 0;
            for (const CReportEntry* e = m_Report.m_pHead; e; e = e->m_pNext)
                n += e->m_Type == 8 && e->m_X == site.m_X && e->m_Y == site.m_Y;
            return n;
        };
        const int before = raids();
        int t = 0;
        // The raid order runs through its normal stages; the report entry marks its end and 20000
        // ticks are the bound.
        for (; t < 20000 && raids() == before; ++t) l->Tick();
        ASSERT_EQ(raids(), before + 1) << "after " << t << " ticks the investigator is at " << l->m_Pos.m_X << ","
                              << l->m_Pos.m_Y;
        // Ordinary premises are marked abandoned by the raid, a base is not; that mark decides
        // what the week's end makes of the tile.
        EXPECT_EQ(premises->HasPlotFlag(kPlotAbandoned) != 0, !base);
        EXPECT_TRUE(runner->IsHeld()) << "the unarmed runner gives himself up";
        EXPECT_EQ(l->m_pPrisoner, static_cast<CPerson*>(runner));
        // The week's end turns the shut premises into land.
        premises->SetRunner(nullptr);
        // A cell covers 5 by 5 tiles, hence the division.
        m_City->GetCell(site.m_X / 5, site.m_Y / 5)->TickTiles();
        // The tile is fetched again because the change to land may have replaced the object behind
        // the old pointer.
        CMapTile* after = m_City->GetTile(site.m_X, site.m_Y);
        EXPECT_EQ(after->GetKind(), base ? kTilePremises : kTilePlot);
        l->m_pPrisoner = nullptr;
        runner->RemoveFromTile();
    }
}

// Holding a prisoner, an FBI raid takes only the gang's leader from the site, and records him
// with his case; the others on the site are left.
TEST_F(FbiTest, WithAPrisonerARaidTakesOnlyTheLeaderAndRecordsHisCase) {
    const CMapPos site = EntranceTile();
    ASSERT_GE(site.m_X, 0);
    CFbiLieutenant* l = Investigator(1500, 1);
    CGangster* held = Member<CGangster>(1510);
    // The prisoner is set directly: the raid must already find one when it starts.
    l->m_pPrisoner = held;
    CGangster* gangster = Member<CGangster>(1520);
    gangster->SetPosition(site);
    CGangLeader* boss = Gang(1);
    boss->SetPosition(site);
    CCrimeEvent* e = Head().CreateCrimeEvent(10);
    // The case against the leader has to exist before the raid, since its id goes into the arrest
    // entry.
    e->AddPerpetrator(boss);
    l->RaidTile(site);
    EXPECT_FALSE(gangster->IsHeld());
    EXPECT_TRUE(boss->IsHeld());
    int arrests = 0;
    for (const CReportEntry* r = m_Report.m_pHead; r; r = r->m_pNext)
        if (r->m_Type == 9 && r->m_OtherId == boss->m_Id) {
            ++arrests;
            EXPECT_EQ(r->m_CrimeEventId, e->m_Id);
        }
    EXPECT_EQ(arrests, 1);
    l->m_pPrisoner = nullptr;
    gangster->RemoveFromTile();
    boss->RemoveFromTile();
}

// Events above the investigator's own codes get an agent's answer: a bomber passing by is no
// reason to give up the task in hand.
TEST_F(FbiTest, AnInvestigatorAnswersTheHigherCodesAsAnAgent) {
    CFbiLieutenant* l = Investigator(1600, 0);
    COrder patrol(0, 1);
    patrol.m_Type = 14;
    l->m_pTask = new CTask;
    l->m_pTask->SetOrder(patrol);
    CGangster* bomber = Member<CGangster>(1610);
    // Type 25 marks him as the bomber; he stands on the investigator's own tile, so distance is
    // not what keeps the investigator from acting.
    bomber->m_pTask->m_Order.m_Type = 25;
    bomber->SetPosition(m_Home);
    l->React(bomber, 20);
    ASSERT_NE(l->m_pTask, nullptr);
    // The patrol order, type 14, is still the current one: neither a pursuit nor an arrest has
    // taken its place.
    EXPECT_EQ(l->m_pTask->m_Order.m_Type, 14);
    bomber->RemoveFromTile();
}
