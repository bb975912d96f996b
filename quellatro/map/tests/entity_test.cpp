// Entities: relations to the gangs, random set-up, targets, reactions, death and records;
// the moving entity's task.
#include "map/entity.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "datakit/quellatro/people_tables.h"
#include "foundation/tests/temp_folder.h"
#include "known_objects.h"
#include "law/officials.h"
#include "map/plot.h"
#include "map/stream_io.h"
#include "map_fixture.h"
#include "screens/face_set.h"
#include "shell/game_constants.h"
#include "shell/sound_events.h"
#include "shell/tests/loaded_sound_stage.h"
#include "weekly/message_log.h"

namespace dq = datakit::quellatro;

namespace {

// Checks how entities hold their relations to the gangs, draw a random identity, watch and report
// intruders, die, and pass through copies and save records. Bare entities do where their fields
// suffice; where an entity must reach others through the map or the gang table, the test puts
// plots, gangsters and leaders into the fixture's city. Packed words such as m_Status and
// m_TargetGangs are written as raw bits, so the tests also pin the layout of those bits. Leaders
// that live on the stack are taken out of the gang table before their test ends, because the
// tear-down clears only the gangs made through Make.
class EntityTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        SetGameConstant(37, 50);
        SetGameConstant(38, 100);
        SetGameConstant(11, 20);
        SetGameConstant(12, 5);
        SetGameConstant(64, 10);
    }
};

TEST_F(EntityTest, HostilityFavourAndAttitudeAreClampedOrWrapped) {
    CEntity e;
    // SetHostility stores the low byte, so 300 becomes 300 - 256 = 44. AddHostility clamps
    // instead: 10 + 300 stops at 255 and 10 - 20 stops at 0.
    e.SetHostility(1, 300);
    EXPECT_EQ(e.GetHostility(1), 44);
    e.SetHostility(1, 10);
    e.AddHostility(1, 300);
    EXPECT_EQ(e.GetHostility(1), 255);
    e.SetHostility(1, 10);
    e.AddHostility(1, -20);
    EXPECT_EQ(e.GetHostility(1), 0);
    // SetFavour clamps where SetHostility wraps: 400 gives 255, not 144.
    e.SetFavour(2, 400);
    EXPECT_EQ(e.GetFavour(2), 255);
    e.AddFavour(2, -300);
    EXPECT_EQ(e.GetFavour(2), 0);
    e.SetAttitude(0, -5);
    EXPECT_EQ(e.GetAttitude(0), 0);
    // Gangs outside 0..3 are ignored.
    e.SetHostility(4, 9);
    e.SetFavour(-1, 9);
    EXPECT_EQ(e.GetHostility(4), 0);
    // For a gang outside the table the net value is the middle one, 128, while the plain getter
    // answers 0.
    EXPECT_EQ(e.GetNetHostility(7), 128);
}

TEST_F(EntityTest, NetHostilityAndAttitudeGoal) {
    CEntity e;
    // The two extremes of the scale: full favour without hostility nets 0, the reverse nets 255.
    e.m_Hostility[0] = 0;
    e.m_Favour[0] = 255;
    EXPECT_EQ(e.GetNetHostility(0), 0);
    e.m_Hostility[0] = 255;
    e.m_Favour[0] = 0;
    EXPECT_EQ(e.GetNetHostility(0), 255);
    // 250 is high enough to push the sum past a byte: 280 - 256 = 24. The goal wraps and is not
    // clamped, so a very hostile entity can end up with a low goal.
    e.m_Hostility[1] = 250;
    EXPECT_EQ(e.GetAttitudeGoal(1), 24);  // 250 + 10 + 20 outside the territory, mod 256
    EXPECT_EQ(e.GetAttitudeGoal(4), 0);
}

TEST_F(EntityTest, AttitudesMoveAQuarterOfTheWay) {
    struct Case {
        int hostility, attitude, expect;
    } cases[] = {{73, 100, 100}, {66, 100, 99}, {230, 0, 65}};  // goals 103, 96, 260 -> 4
    for (const Case& c : cases) {
        CEntity e;
        e.m_Hostility[0] = static_cast<uint8_t>(c.hostility);
        e.m_Attitude[0] = static_cast<uint8_t>(c.attitude);
        // The step is a quarter of the distance to the goal, cut towards zero. From 100 to 103 it
        // is 3 / 4 = 0, so the attitude stays; from 100 to 96 it is -1, giving 99; from 0 to the
        // wrapped goal 4 it is 1.
        e.UpdateAttitudes();
        if (c.hostility == 230) EXPECT_EQ(e.GetAttitude(0), 1);
        else EXPECT_EQ(e.GetAttitude(0), c.expect) << c.hostility;
    }
}

TEST_F(EntityTest, CaseCountStaysWithinAByte) {
    CEntity e;
    // Removing from an empty count must leave 0; a byte that wrapped would read 255.
    e.RemoveCase();
    EXPECT_EQ(e.m_CaseCount, 0);
    // 300 additions stop at 255. With wrapping the count would end at 300 - 256 = 44.
    for (int i = 0; i < 300; ++i) e.AddCase();
    EXPECT_EQ(e.m_CaseCount, 255);
    EXPECT_EQ(e.HasCases(), 1);
}

// A witness weighs by the case that names him; without one (and a plain citizen is never
// named) the weight is the plain witness's, the crime-witness flag or not.
TEST_F(EntityTest, AWitnessWithoutACaseWeighsAsAPlainOne) {
    SetGameConstant(91, 1000);
    SetGameConstant(92, 510);
    SetGameConstant(93, 7);
    SetGameConstant(94, 255);
    CEntity e;
    e.m_Hostility[1] = 200;
    e.m_Favour[1] = 0;
    // The net hostility is read back from the entity, so the expected sums depend only on constant
    // 93, set to 7 above.
    const int net = e.GetNetHostility(1);
    EXPECT_EQ(e.GetWitnessWeight(1), 7 + net);
    // Bit 15 is the crime-witness flag. Setting it alone must not change the weight, as no case
    // names this entity.
    e.m_Status |= 1u << 15;
    EXPECT_EQ(e.GetWitnessWeight(1), 7 + net);
    g_pCity->m_pPoliceChief = new CPoliceChief;
    g_pCity->m_pFbiHead = new CFbiHead;
    EXPECT_EQ(e.GetWitnessWeight(1), 7 + net) << "the officials' cases name no such witness";
    // The fixture's sweep does not know these two officials, so the test deletes them and clears
    // the pointers before the city is torn down.
    delete g_pCity->m_pPoliceChief;
    delete g_pCity->m_pFbiHead;
    g_pCity->m_pPoliceChief = nullptr;
    g_pCity->m_pFbiHead = nullptr;
}

TEST_F(EntityTest, PendingEventsFromSelfOrToTheGoneAreIgnored) {
    CEntity e, other;
    e.PostEvent(&e, 9);
    EXPECT_EQ(e.m_pPendingSource, nullptr);
    e.PostEvent(&other, 9);
    EXPECT_EQ(e.m_pPendingSource, &other);
    CEntity dead;
    // Here the receiver is at fault, not the source: the same `other` was accepted above, but a
    // dead entity keeps no pending event.
    dead.SetStatus(kDead);
    dead.PostEvent(&other, 22);
    EXPECT_EQ(dead.m_pPendingSource, nullptr);
}

TEST_F(EntityTest, InitialiseDrawsInItsOrder) {
    MakeMap();
    // The default names and face database, as a game start reads them.
    TempInstallFolder install;
    ASSERT_TRUE(dq::writeNames(install.path(), dq::defaultNames()));
    ASSERT_TRUE(dq::writeHeads(install.path(), dq::defaultHeads()));
    ASSERT_EQ(m_City->m_Names.Load(), 1);
    CFaceSet faces(nullptr);
    ASSERT_EQ(faces.Load("graphics\\Interface\\640\\Heads.dat", "graphics\\Interface\\640\\", 64, 64), 1);
    // Initialise reaches the heads through this global. It points at a local, so it is cleared
    // straight after the call.
    g_pFaceSet = &faces;

    // Seeded only after the files are loaded, so that nothing drawn before this point can shift
    // the pinned values.
    GameRandomSeed(12345);
    m_City->m_NextObjectId = 70;
    CEntity e;
    // A recycled object: a witness of a crime, marked by every gang, with a status of its own.
    e.m_Status = 0xFFFFFFFFu & ~(7u << 27);
    e.Initialise();
    g_pFaceSet = nullptr;
    EXPECT_EQ(e.m_Status & 0x000F8000u, 0u) << "crime-witness flag and gang marks are cleared";
    EXPECT_EQ(e.m_Status & 0xFFF00000u, 0xFFF00000u & ~(7u << 27)) << "the higher bits are not Initialise's";
    EXPECT_EQ(e.m_Id, 70);
    EXPECT_EQ(m_City->m_NextObjectId, 71);
    // Pinned from a run with seed 12345: tick phase, the four hostilities and favours, sex,
    // group, names, face.
    const int hostility[4] = {e.m_Hostility[0], e.m_Hostility[1], e.m_Hostility[2], e.m_Hostility[3]};
    // The ranges behind the pinned values: hostility is drawn from 100 to 149 and favour lies at
    // least 5 above it, as in 125/138 for gang 1.
    for (int g = 0; g < 4; ++g) {
        EXPECT_GE(hostility[g], 100);
        EXPECT_LT(hostility[g], 150);
        EXPECT_GE(e.m_Favour[g], hostility[g] + 5);
    }
    // The last number is the face, the low 15 bits of the status. 175 splits into head 175 & 63 =
    // 47, hair (175 >> 6) & 3 = 2, and mouth (175 >> 12) & 7 = 0.
    std::string golden;
    golden += std::to_string(e.m_TickPhase);
    for (int g = 0; g < 4; ++g) golden += "," + std::to_string(e.m_Hostility[g]) + "/" + std::to_string(e.m_Favour[g]);
    golden += "," + std::to_string(e.GetSex()) + "," + std::to_string(e.GetEthnicGroup()) + "," +
              std::to_string(e.m_FirstName) + "," + std::to_string(e.m_Surname) + "," + std::to_string(e.m_Status & 0x7FFF);
    EXPECT_EQ(golden, "160,114/134,125/138,105/127,113/130,1,4,4,3,175");
    // Pins where the random sequence stands afterwards, so a draw too many or too few shows even
    // when the fields agree.
    EXPECT_EQ(GameRandomPeek(), 26075);
    // The head is one of the group's for the sex, the features within its option counts.
    const int head = int(e.m_Status & 63);
    const std::vector<int32_t>& heads = faces.GetHeadGroup(e.GetEthnicGroup())->m_Heads[e.GetSex()];
    EXPECT_NE(std::find(heads.begin(), heads.end(), head), heads.end());
    EXPECT_LT(int((e.m_Status >> 6) & 3), faces.GetHead(head)->OptionCount(kLayerHair));
    EXPECT_LT(int((e.m_Status >> 12) & 7), faces.GetHead(head)->OptionCount(kLayerMouth));
    EXPECT_STREQ(e.GetFirstName(), m_City->m_Names.GetName(e.m_FirstName, e.GetEthnicGroup(), 1, e.GetSex()));

    // Without names and heads there is nothing to draw: only the relations, sex and group.
    m_City->m_Names.Free();
    // The same seed as before, but the names are freed and the face set pointer is already null,
    // so the face bits and the first name must stay 0.
    GameRandomSeed(12345);
    CEntity bare;
    bare.Initialise();
    EXPECT_EQ(bare.m_Status & 0x7FFF, 0u);
    EXPECT_EQ(bare.m_FirstName, 0);
}

TEST_F(EntityTest, TargetsThatLeaveTheAreaAreDroppedAndToldOnce) {
    MakeMap();
    CEntity e;
    e.m_Pos = At(50, 50);
    CGangster* near = Make<CGangster>();
    CGangster* far = Make<CGangster>();
    // The edge of the watched area: 3 tiles away on both axes is still inside, 4 tiles on one axis
    // is outside.
    near->m_Pos = At(53, 47);
    far->m_Pos = At(54, 50);
    CGangLeader watching, other;
    watching.m_nSeenMembers = 1;
    other.m_nSeenMembers = 1;
    m_City->m_Gangs[2] = &watching;
    m_City->m_Gangs[1] = &other;
    e.m_Targets[0] = far;
    e.m_Targets[1] = near;
    // Two bits for each target hold the gang that watches it: slot 0 has gang 2, slot 1 has gang
    // 1, together 2 + 4 = 6. When slot 0 is dropped, the bits must move down along with the
    // pointer, so GetTargetGang(0) becomes 1.
    e.m_TargetGangs = 2 | (1 << 2);
    e.SetTargetCount(2);
    e.PruneTargets();
    EXPECT_EQ(e.GetTargetCount(), 1);
    EXPECT_EQ(e.m_Targets[0], near);
    EXPECT_EQ(e.GetTargetGang(0), 1);
    EXPECT_EQ(watching.m_nSeenMembers, 0) << "gang 2 counts the far one out";
    // The dropped target is no longer in the list, so a second pass must not lower gang 2's count
    // again.
    e.PruneTargets();
    EXPECT_EQ(watching.m_nSeenMembers, 0) << "once";
    EXPECT_EQ(other.m_nSeenMembers, 1);
    // Both leaders are locals. Left in the table, their addresses would outlive them into the
    // tear-down.
    m_City->m_Gangs[1] = m_City->m_Gangs[2] = nullptr;
}

TEST_F(EntityTest, ASightingAtTheHomeBusinessAddsATarget) {
    MakeMap();
    CPlot* home = Put(22, 23, new CPlot);
    home->SetKind(kTileBusiness);
    CGangLeader* owner = Make<CGangLeader>();
    owner->m_GangNumber = 1;
    home->m_pOwner = owner;
    CEntity* e = Make<CEntity>();
    // The home coordinates tie the entity to the plot, whose owner decides which gang hears the
    // report: gang 1.
    e->m_HomeX = 22;
    e->m_HomeY = 23;
    e->m_Pos = At(22, 23);
    CGangster* intruder = Make<CGangster>();
    intruder->m_dwMemberFlags.m_nMemberGang = 2;
    intruder->m_Pos = At(22, 23);
    intruder->m_Skills[kStealth] = 0;
    // Draw until the stealth test passes (a draw mod 256 above 0).
    const int32_t serial = CMessageLog::PeekSerial();
    e->React(intruder, 9);
    // Seen on the home tile, then watched: the second report of the same person at the same
    // place is made and dropped as a repeat.
    EXPECT_EQ(CMessageLog::PeekSerial(), serial + 2);
    EXPECT_EQ(m_City->m_MessageLogs[1]->m_Categories[1].m_Count, 1);
    ASSERT_EQ(e->GetTargetCount(), 1);
    {
        EXPECT_EQ(e->m_Targets[0], intruder);
        EXPECT_EQ(e->GetTargetGang(0), 1);
        EXPECT_EQ(intruder->m_abSeenBy[1], 166) << "gang 1 now sees the intruder";
    }
    // Three targets held: code 9 is ignored entirely.
    CEntity* full = Make<CEntity>();
    full->m_HomeX = 22;
    full->m_HomeY = 23;
    // Only the count is set, not the slots; code 9 has to stop at the count, before a fourth
    // target is stored.
    full->SetTargetCount(3);
    const int32_t before = CMessageLog::PeekSerial();
    full->React(intruder, 9);
    EXPECT_EQ(CMessageLog::PeekSerial(), before);
    EXPECT_EQ(full->GetTargetCount(), 3);
    // A raid by a police lieutenant gives the police form.
    CPerson* police = Make<CPerson>();
    police->m_Kind = 18;
    // This goes to `e`, not to `full`. The new message is appended to the same category, so its
    // tail is the one to look at.
    e->React(police, 22);
    ASSERT_NE(m_City->m_MessageLogs[1]->m_Categories[1].m_Tail, nullptr);
    EXPECT_EQ(m_City->m_MessageLogs[1]->m_Categories[1].m_Tail->m_Element->m_Kind, 4);
    // The plot belongs to the map and the leader to the test, so the link between them is cut
    // before the two are taken apart.
    home->m_pOwner = nullptr;
}

TEST_F(EntityTest, SaveRecordRoundTripsAndATruncatedOneFails) {
    CEntity e;
    e.m_Hostility[2] = 7;
    e.m_Favour[3] = 8;
    e.m_Id = 0x01020304;
    // Nearly all bits set, with 27 to 29 left clear for SetStatus, so that a bit lost in the
    // record shows up.
    e.m_Status = 0xFFFFFFFFu & ~(7u << 27);
    e.SetStatus(kBurning);
    e.m_FlagWord = 0x9Fu;
    e.m_PendingCode = 22;
    e.m_HomeX = 9;
    CBuffer s;
    ASSERT_EQ(e.Save(s), 1);
    // 49 bytes in all, the first 13 being the record of the map object underneath.
    EXPECT_EQ(s.GetSize(), 13u + 1 + 12 + 2 + 4 + 2 + 10 + 3 + 2);
    s.Seek(0);
    CEntity back;
    ASSERT_EQ(back.Load(s), 1);
    EXPECT_EQ(back.m_Status, e.m_Status);
    EXPECT_EQ(back.m_FlagWord & 0x9Fu, 0x9Fu);
    EXPECT_EQ(back.m_Id, e.m_Id);
    EXPECT_EQ(back.m_Favour[3], 8);
    EXPECT_EQ(back.m_PendingCode, 22);
    EXPECT_EQ(back.m_HomeX, 9);

    CBuffer cut;
    SetBytes(cut, Cut(BytesOf(s)));
    CEntity part;
    EXPECT_EQ(part.Load(cut), 0);
}

TEST_F(EntityTest, ReferencesNeverHoldMoreThanThreeTargets) {
    CEntity* t1 = Make<CEntity>();
    t1->m_Id = 11;
    // LoadRefs turns ids into pointers, so id 11 must be registered before it runs.
    RegisterObject(*m_City, t1);
    CBuffer ok;
    // The layout is a 32-bit flag, the source's id if the flag is 1, a byte with the number of
    // targets, and then their ids.
    mapio::PutU32(ok, 1);
    mapio::PutI32(ok, 11);
    mapio::PutU8(ok, 2);
    mapio::PutI32(ok, 11);
    // No object has id 999. It loads as null but still takes its slot, hence a count of 2.
    mapio::PutI32(ok, 999);
    ok.Seek(0);
    CEntity e;
    ASSERT_EQ(e.LoadRefs(ok), 1);
    EXPECT_EQ(e.m_pPendingSource, t1);
    EXPECT_EQ(e.GetTargetCount(), 2);
    EXPECT_EQ(e.m_Targets[0], t1);
    EXPECT_EQ(e.m_Targets[1], nullptr);

    CBuffer bad;
    mapio::PutU32(bad, 0);
    mapio::PutU8(bad, 200);
    // All 200 ids are really there, so the load fails because of the count and not because the
    // stream runs short. The entity must be left with no targets.
    for (int i = 0; i < 200; ++i) mapio::PutI32(bad, 11);
    bad.Seek(0);
    CEntity f;
    EXPECT_EQ(f.LoadRefs(bad), 0);
    EXPECT_EQ(f.GetTargetCount(), 0);
}

TEST_F(EntityTest, RemoveFromWorldEndsTheRunnersPlaceAndQueues) {
    MakeMap();
    CPlot* home = Put(40, 40, new CPlot);
    // Made with plain new and not with Make: it ends on the city's delete queue, and the test does
    // not delete it.
    CEntity* citizen = new CEntity;
    m_City->m_Owners.AddUnique(citizen);
    home->SetRunner(citizen);
    EXPECT_EQ(home->GetRunner(), citizen);
    citizen->RemoveFromWorld();
    EXPECT_EQ(home->GetRunner(), nullptr);
    EXPECT_EQ(citizen->GetStatus(), kDeleted);
    EXPECT_FALSE(ListContains(m_City->m_Owners, citizen));
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, citizen));
}

TEST_F(EntityTest, DieCuesMarksHomeAndUnwatches) {
    MakeMap();
    CPlot* home = Put(40, 41, new CPlot);
    home->SetKind(kTileBusiness);
    CEntity* e = new CEntity;
    e->m_FlagWord = 1;  // a woman
    e->m_HomeX = 40;
    e->m_HomeY = 41;
    // The entity dies away from its home at 40, 41, so the mark checked below must be found
    // through the home coordinates and not through the position.
    e->m_Pos = At(2, 3, 10, 20);
    CGangster* t = Make<CGangster>();
    t->m_Pos = At(2, 3);
    CGangLeader watching;
    watching.m_nSeenMembers = 1;
    m_City->m_Gangs[3] = &watching;
    e->m_Targets[0] = t;
    // The low two bits belong to slot 0, so 3 means that gang 3 watches the first target.
    e->m_TargetGangs = 3;
    e->SetTargetCount(1);
    // The stage has to stand before Die is called, or the cry would not be recorded.
    LoadedSoundStage sound;
    e->Die();
    ASSERT_EQ(sound.manager.EventCount(), 1);
    const CSoundEvent* cry = sound.manager.FirstEvent();
    EXPECT_TRUE(cry->m_SampleId == 57 || cry->m_SampleId == 58) << "a woman's cry";
    // A tile is 96 units wide, so the cry sounds at 2 * 96 + 10 = 202 across and 3 * 96 + 20 = 308
    // down.
    EXPECT_EQ(cry->m_X, 2 * 96 + 10);
    EXPECT_EQ(cry->m_Y, 3 * 96 + 20);
    EXPECT_EQ(home->GetMark() & 2, 2);
    EXPECT_EQ(watching.m_nSeenMembers, 0) << "gang 3 no longer watches its target";
    m_City->m_Gangs[3] = nullptr;
    EXPECT_EQ(e->GetTargetCount(), 0);
    EXPECT_EQ(e->GetStatus(), kDeleted);
    EXPECT_TRUE(ListContains(m_City->m_DeleteQueue, e));
}

TEST_F(EntityTest, AssignCopiesIdentityButNotCasesOrMarks) {
    CEntity a;
    a.m_Id = 5;
    a.m_Hostility[1] = 9;
    // The two top status bits are left behind by Assign while 0x1234 is copied; in the flag word
    // 0x80 is left behind and 0x7 copied.
    a.m_Status = 0xC0000000u | 0x1234u;
    a.m_FlagWord = 0x80u | 0x7u;
    a.m_CaseCount = 4;
    a.m_TargetGangs = 3;
    CEntity b;
    b.Assign(a);
    EXPECT_EQ(b.m_Id, 5);
    EXPECT_EQ(b.m_Hostility[1], 9);
    EXPECT_EQ(b.m_Status, 0x1234u);
    EXPECT_EQ(b.m_FlagWord, 0x7u);
    EXPECT_EQ(b.m_CaseCount, 0);
    EXPECT_EQ(b.m_TargetGangs, 0);
    EXPECT_EQ(b.m_Kind, 15);
}

TEST_F(EntityTest, MovingEntityTaskFollowsCopiesAndRecords) {
    CPerson withTask, without;
    withTask.Initialise();
    ASSERT_NE(withTask.m_pTask, nullptr);
    withTask.m_pTask->m_Order.m_Type = 26;
    withTask.m_AnimRow = 4;
    // `without` was never initialised, so Assign itself has to provide the task that takes over
    // order type 26.
    without.Assign(withTask);
    ASSERT_NE(without.m_pTask, nullptr);
    EXPECT_EQ(without.m_pTask->m_Order.m_Type, 26);
    EXPECT_EQ(without.m_Kind, 0);

    CPerson none;
    // Copying from a person without a task drops the one held. `without` keeps its own, which the
    // last record below still writes.
    withTask.Assign(none);
    EXPECT_EQ(withTask.m_pTask, nullptr);

    // The moving entity's part of the record ends with the task's presence flag.
    CBuffer s;
    // The qualified call writes only the moving entity's part, so the last four bytes are the
    // presence flag, 0 here.
    ASSERT_EQ(none.CMobileEntity::Save(s), 1);
    const auto& b = BytesOf(s);
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(b[b.size() - 4] | b[b.size() - 3] | b[b.size() - 2] | b[b.size() - 1], 0);
    s.Seek(0);
    CPerson back;
    // Initialise gives `back` a task first, so the load has to take it away and not merely leave a
    // null pointer alone.
    back.Initialise();
    ASSERT_EQ(back.CMobileEntity::Load(s), 1);
    EXPECT_EQ(back.m_pTask, nullptr);

    CBuffer t;
    ASSERT_EQ(without.Save(t), 1);
    t.Seek(0);
    // The opposite case: `back2` starts without Initialise, and the load must create the task that
    // the record announces.
    CPerson back2;
    ASSERT_EQ(back2.Load(t), 1);
    ASSERT_NE(back2.m_pTask, nullptr);
    EXPECT_EQ(back2.m_pTask->m_Order.m_Type, 26);
    EXPECT_EQ(back2.m_AnimRow, 4);
}

}  // namespace
