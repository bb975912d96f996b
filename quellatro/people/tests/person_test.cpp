// The person base class: construction and first set-up, placing, the week's reset, leaving
// the world, errands, attitudes and witness weight, rides and shots, the base answers of its
// slots and the saved-game fields.
#include <gtest/gtest.h>

#include <vector>

#include "law/officials.h"
#include "map/people.h"
#include "map/street_tile.h"
#include "people/person.h"
#include "people/person_group.h"
#include "people/task.h"
#include "shell/game_constants.h"
#include "walk_city.h"

namespace {

class PersonTest : public WalkCityTest {
protected:
    // The pairs are an index and the value stored for it. They are written after the base set-up
    // so that nothing it does can replace them.
    void SetUp() override {
        WalkCityTest::SetUp();
        const int constants[][2] = {{13, 30}, {14, 5}, {39, 40}, {40, 60}, {107, 100}, {108, 510}, {109, 10}, {110, 255}};
        for (const auto& c : constants) SetGameConstant(c[0], c[1]);
    }
    // The people are deleted while the base fixture still stands, and the list is emptied so that
    // no pointer to them remains.
    void TearDown() override {
        for (CPerson* p : m_Made) delete p;
        m_Made.clear();
        WalkCityTest::TearDown();
    }
    // The fixture owns what this returns and deletes it in TearDown. A test that hands a person
    // over to another owner must create it with plain new instead, or it would be deleted twice.
    CPerson* Make() {
        m_Made.push_back(new CPerson);
        return m_Made.back();
    }
    std::vector<CPerson*> m_Made;
};

// Nothing but the constructor has run here. Ground 54 is the same value SetPosition gives for a
// place off the map, so a new person counts as standing nowhere until it is placed. There is no
// task either; Initialise brings one.
TEST_F(PersonTest, ANewPersonStandsNowhereWithItsInitialFlags) {
    CPerson p;
    EXPECT_EQ(p.m_Kind, 16);
    EXPECT_EQ(p.m_bGround, 54);
    EXPECT_EQ(p.m_pGroup, nullptr);
    EXPECT_EQ(p.m_bSpriteVariant, 0);
    EXPECT_EQ(p.m_dwPersonFlags.m_iLaneOffset, 6);
    EXPECT_EQ(p.m_dwPersonFlags.m_bOuterTick, 1u);
    // Or-ing the fields together gives 0 only if each of them is 0, so one line checks the whole
    // set.
    EXPECT_EQ(p.m_dwPersonFlags.m_nGang | p.m_dwPersonFlags.m_bWitness | p.m_dwPersonFlags.m_nKnockDown | p.m_dwPersonFlags.m_bFleeing, 0u);
    EXPECT_EQ(p.m_pTask, nullptr);
}

TEST_F(PersonTest, InitialiseDrawsLooksHomePlaceAndAttitudes) {
    GameRandomSeed(77);
    CPerson* p = Make();
    // A negative start value shows the rounding: -7 / 4 is -1 in C++, times 4 is -4, and the
    // variant 0 to 3 is added to that. Rounding down would give a base of -8 instead.
    p->m_AnimSet = -7;
    p->Initialise();
    ASSERT_NE(p->m_pTask, nullptr);
    EXPECT_LE(p->m_bSpriteVariant, 3);
    EXPECT_EQ(p->m_AnimSet, -4 + p->m_bSpriteVariant) << "the base is rounded towards zero";
    EXPECT_EQ(p->m_Frame, 0);
    EXPECT_EQ(p->m_Anim, 0);
    // The home and the present position are separate draws: the home must be a civilian tile with
    // a street door, while the position only has to be on a building. For seed 77 they come out as
    // (152, 93) and (86, 43).
    EXPECT_EQ(KindAt(p->m_HomeX, p->m_HomeY), kTileCivilian);
    EXPECT_EQ(CMapPos(p->m_HomeX, p->m_HomeY, 48, 48).HasStreetDoor(), 1);
    EXPECT_TRUE(p->m_Pos.IsOnBuildingTile());
    EXPECT_EQ(p->m_Pos.m_SubX, 48);
    EXPECT_EQ(p->m_bGround, 41);
    // Hostility lies in 60 to 99 and favour is drawn 5 to 34 above it, so a new person favours a
    // gang more than it is hostile to it. The attitude starts level with its goal.
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(p->m_abSeenBy[g], 0);
        EXPECT_GE(p->GetHostility(g), 60);
        EXPECT_LT(p->GetHostility(g), 100);
        EXPECT_GE(p->GetFavour(g), p->GetHostility(g) + 5);
        EXPECT_LT(p->GetFavour(g), p->GetHostility(g) + 35);
        EXPECT_EQ(p->GetAttitude(g), p->GetAttitudeGoal(g));
    }
    // The same seed draws the same person.
    GameRandomSeed(77);
    CPerson* q = Make();
    q->m_AnimSet = -7;
    q->Initialise();
    EXPECT_EQ(q->m_Pos, p->m_Pos);
    EXPECT_EQ(q->m_HomeX, p->m_HomeX);
    EXPECT_EQ(q->m_bSpriteVariant, p->m_bSpriteVariant);
    EXPECT_EQ(q->GetFavour(3), p->GetFavour(3));
    // Recorded from this build: the draws in their written order give this person for seed 77.
    EXPECT_EQ(p->m_bSpriteVariant, 0);
    // These values pin the number and order of the random draws: a draw added, removed or moved
    // inside Initialise shifts the later ones. They also respect the ranges above; for gang 0
    // favour 107 is 9 above hostility 98, for gang 1 it is 25 above.
    EXPECT_EQ(p->m_HomeX, 152);
    EXPECT_EQ(p->m_HomeY, 93);
    EXPECT_EQ(p->m_Pos, At(86, 43, 48, 48));
    const int hostility[4] = {98, 62, 91, 72}, favour[4] = {107, 87, 116, 91};
    for (int g = 0; g < 4; ++g) {
        EXPECT_EQ(p->GetHostility(g), hostility[g]) << g;
        EXPECT_EQ(p->GetFavour(g), favour[g]) << g;
    }
}

TEST_F(PersonTest, SetPositionTakesTheGroundUnderfoot) {
    CPerson* p = Make();
    struct Case {
        CMapPos at;
        int result, ground;
    };
    const CMapPos street = At(11, 9, 48, 24), building = At(6, 6);
    const int piece = static_cast<CStreetTile*>(m_City->GetTile(11, 9))->m_Piece;
    // The cases share one person and their order matters. The two good places come first, so the
    // two refused ones must leave the person on the building tile, which the last check of the
    // test relies on. A refusal still sets the ground to 54 although the position stays.
    for (const Case& c : {Case{street, 1, piece}, Case{building, 1, 41}, Case{At(-1, 5), 0, 54}, Case{At(250, 5), 0, 54}}) {
        const CMapPos before = p->m_Pos;
        EXPECT_EQ(p->SetPosition(c.at), c.result);
        EXPECT_EQ(p->m_bGround, c.ground);
        EXPECT_EQ(p->m_Pos, c.result ? c.at : before);
    }
    // A deleted person cannot be placed at all, even on a street that was accepted a moment ago.
    p->SetStatus(kDeleted);
    EXPECT_EQ(p->SetPosition(street), 0);
    EXPECT_EQ(p->m_Pos, building);
}

TEST_F(PersonTest, TheWeekSendsThePersonHomeStandingAndAlive) {
    CPerson* p = Make();
    p->Initialise();
    p->m_pTask->m_Order.m_Type = 0;
    p->m_pTask->m_Steps.PushFrontWait(0, 100);
    // The group is a local while the person lives until TearDown, so NewWeek must clear the
    // pointer before the test ends. Only the person's side of the link is set and checked.
    CPersonGroup group;
    p->m_pGroup = &group;
    p->m_dwPersonFlags.m_bFleeing = 1;
    p->m_dwPersonFlags.m_bAltRow = 1;
    // A dying person in the middle of an animation shows that the reset brings back both the
    // status and the standing pose from frame 0.
    p->SetStatus(kDying);
    p->m_Frame = 5;
    p->NewWeek();
    EXPECT_EQ(p->m_pGroup, nullptr);
    EXPECT_EQ(p->m_dwPersonFlags.m_bFleeing | p->m_dwPersonFlags.m_bAltRow, 0u);
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 0);
    // Stage 3 is the week's start: the tick test at the end of person_tick_test.cpp shows the next
    // tick putting a citizen in this stage on a building and moving it to stage 0.
    EXPECT_EQ(p->m_pTask->m_Order.GetStage(), 3);
    EXPECT_EQ(p->m_Pos, CMapPos(p->m_HomeX, p->m_HomeY, 48, 48));
    EXPECT_EQ(p->GetStatus(), kAlive);
    EXPECT_EQ(p->m_Variant, ACTION_STAND);
    EXPECT_EQ(p->m_Frame, 0);

    // A home without a door onto the street is drawn anew.
    CPerson* q = Make();
    // This person was never initialised, so it has no task, and NewWeek has to cope with that as
    // well as with the unusable home.
    q->m_HomeX = 1;
    q->m_HomeY = 1;
    q->NewWeek();
    EXPECT_EQ(KindAt(q->m_HomeX, q->m_HomeY), kTileCivilian);
}

TEST_F(PersonTest, LeavingTheWorldLeavesTheGroupAndDropsTheTask) {
    // Created without Make, because TearDown would otherwise delete a person that the deletion
    // queue already owns.
    CPerson* p = new CPerson;
    p->Initialise();
    CPersonGroup group;
    // Both sides of the link are put in place, the group's member list and the person's pointer,
    // since leaving the world has to undo both.
    group.AddMember(p);
    p->m_pGroup = &group;
    p->RemoveFromWorld();
    EXPECT_EQ(group.Contains(p), 0);
    EXPECT_EQ(p->m_pGroup, nullptr);
    EXPECT_EQ(p->m_pTask, nullptr);
    EXPECT_EQ(p->GetStatus(), kDeleted);
    // The city's deletion queue owns it now.
}

TEST_F(PersonTest, ReferencesAreResolvedAfterALoad) {
    CPerson* p = Make();
    p->Initialise();
    CPersonGroup gone;
    // The group carries the id -1 and the order aims at a dead person. Resolving drops the group
    // pointer, and it drops the whole task, not just the target inside it.
    gone.m_Id = -1;
    p->m_pGroup = &gone;
    CPerson* target = Make();
    target->m_Id = 990100;
    target->SetStatus(kDead);
    p->m_pTask->m_Order.m_pTarget = target;
    p->ResolveReferences();
    EXPECT_EQ(p->m_pGroup, nullptr);
    EXPECT_EQ(p->m_pTask, nullptr);
}

TEST_F(PersonTest, ReplanGivesAWalkingErrandToABuilding) {
    CPerson* p = Make();
    p->Initialise();
    p->SetPosition(At(11, 9, 48, 24));
    int running = 0;
    // At 1 in 64, 640 draws give about 10 running errands. The bounds are wide on purpose: the
    // chance of none at all is about e to the power -10, or 1 in 20,000.
    for (int i = 0; i < 640; ++i) {
        p->Replan();
        const COrder& o = p->m_pTask->m_Order;
        ASSERT_EQ(o.m_Type, 0);
        ASSERT_EQ(o.GetStage(), 1);
        ASSERT_TRUE(o.m_TargetPos.IsOnBuildingTile());
        running += (o.m_Flags & ORDER_RUN) != 0;
    }
    EXPECT_GT(running, 0);
    EXPECT_LT(running, 30) << "about 1 in 64";
    EXPECT_GT(p->m_pTask->m_Steps.GetCount(), 0);
}

TEST_F(PersonTest, AttitudeGoalAndGangFieldKeepToGangsZeroToThree) {
    CPerson* p = Make();
    p->SetPosition(At(11, 9, 48, 24));
    p->SetHostility(1, 200);
    p->SetFavour(1, 50);
    // The goal is hostility less favour with two fixed terms: 200 - 50 - 76 + 20 = 94.
    // ResetAttitudes then copies the goal into the attitude, which is why 94 comes back below.
    EXPECT_EQ(p->GetAttitudeGoal(1), 200 - 50 - 76 + 20) << "outside the gang's territory";
    EXPECT_EQ(p->GetAttitudeGoal(5), 0);
    EXPECT_EQ(p->GetAttitudeGoal(-1), 0);
    p->ResetAttitudes();
    EXPECT_EQ(p->GetAttitude(1), 94);

    // The field holds the gang number plus one, and 0 means no gang, so SetGang(2) stores 3.
    // SetGang(7) is out of range and changes nothing, which leaves the 3 to be read.
    p->SetGang(2);
    EXPECT_EQ(p->BelongsToGang(2), 1);
    EXPECT_EQ(p->BelongsToGang(4), 0);
    p->SetGang(7);
    EXPECT_EQ(p->m_dwPersonFlags.m_nGang, 3u);
    // Written directly, 5 would stand for gang 4. BelongsToGang still refuses it, because it
    // checks the range of its argument and does not just compare.
    p->m_dwPersonFlags.m_nGang = 5;
    EXPECT_EQ(p->BelongsToGang(4), 0);
    p->ClearGang();
    EXPECT_EQ(p->m_dwPersonFlags.m_nGang, 0u);

    // The witness weight: without a case naming the person, the plain word.
    p->SetHostility(0, 255);
    p->SetFavour(0, 1);
    const int net = p->GetNetHostility(0);
    EXPECT_EQ(p->GetWitnessWeight(0), 10 + net);
    p->m_dwPersonFlags.m_bWitness = 1;
    EXPECT_EQ(p->GetWitnessWeight(0), 10 + net);
}

TEST_F(PersonTest, TheSlotsAnswerAsThePlainPersonDoes) {
    CPerson* p = Make();
    EXPECT_EQ(p->FindTargetNear(p), nullptr);
    EXPECT_EQ(p->CanHitFrom(At(1, 1)), 0);
    EXPECT_EQ(p->PartyCanHitFrom(At(1, 1)), 0);
    EXPECT_EQ(p->IsPartyReady(), 1);
    EXPECT_EQ(p->PartyWithinOneTile(At(1, 1)), 0);
    EXPECT_EQ(p->CanRecruitAt(At(1, 2), nullptr), 0);
    EXPECT_EQ(p->HasCar(), 0);
    EXPECT_EQ(p->IsInCloseCombat(), 0);
    EXPECT_EQ(p->IsInInteraction(), 0);
    EXPECT_EQ(p->GetCar(), nullptr);
    EXPECT_EQ(p->GetShootingTargetGang(), -1);
    EXPECT_EQ(p->SetSeenByGang(2), 2);
    EXPECT_EQ(p->m_abSeenBy[2], 166);
    p->SetPosition(At(11, 9, 48, 24));
    // Without anyone to approach, the answer is the person's own position, so the person has to be
    // placed first.
    EXPECT_EQ(p->GetApproachPoint(nullptr), p->m_Pos);
    EXPECT_EQ(p->PartyOnStreetOrInside(), 1);
    // A tile is 96 sub-units wide. The first point is 32 sub-units away on the same tile, the
    // second is two whole tiles, or 192 sub-units, away.
    EXPECT_EQ(p->IsWithinOneTile(At(11, 9, 80, 24)), 1);
    EXPECT_EQ(p->IsWithinOneTile(At(13, 9, 48, 24)), 0);

    struct Name {
        int kind, female;
        const char* text;
    };
    // Only kind 16 is asked for with both values of the second argument, and there the name
    // changes with it.
    const Name names[] = {{16, 0, "Man"},         {16, 1, "Woman"},     {17, 0, "Policeman"}, {18, 0, "Policeman"},
                          {19, 0, "FBI agent"},   {20, 0, "FBI agent"}, {21, 0, "Judge"},     {22, 0, "Attorney"},
                          {23, 1, "Business woman"}, {24, 0, "Priest"}, {25, 0, "Reporter"},  {26, 0, "Accountant"},
                          {27, 0, "Lawyer"},      {28, 0, "Gangster"},  {29, 0, "Gangster"},  {30, 0, "Gang leader"},
                          {31, 0, "Gangster"},    {32, 0, "Mayor"},     {33, 0, "Police chief"},
                          {34, 0, "FBI director"}, {35, 0, "Editor"},   {36, 0, "Informant"}};
    for (const Name& n : names) EXPECT_STREQ(CPerson::KindName(n.kind, n.female), n.text) << n.kind;
}

TEST_F(PersonTest, RidesShotsAndFightsAreReadFromTheFrontStep) {
    CPerson* p = Make();
    p->Initialise();
    // This reference stays good only while the person keeps the same task, so nothing in this test
    // may replace m_pTask.
    CActionQueue& q = p->m_pTask->m_Steps;
    CPerson* vehicleStandIn = Make();  // any object serves as the ride's reference here
    CAction* ride = new CAction(GOAL_VEHICLE);
    ride->m_Data.m_Vehicle.m_pVehicle = vehicleStandIn;
    q.PushFront(ride);
    EXPECT_EQ(p->IsInInteraction(), 1);
    EXPECT_EQ(p->GetCar(), vehicleStandIn);
    // A ride in phase 3 no longer counts as an interaction, even though the step is still at the
    // front and still names its vehicle.
    ride->m_Data.m_Vehicle.m_Phase = 3;
    EXPECT_EQ(p->IsInInteraction(), 0);
    q.Clear();

    // The tail step carries a queue of its own, and the ride is put in there. IsInInteraction has
    // to look through the tail to find it.
    q.PushFrontSubQueue(nullptr, CMapPos(), 1, 3);
    CActionQueue& nested = *q.Front()->m_Data.m_Tail.m_pSubQueue;
    nested.PushFront(new CAction(GOAL_VEHICLE));
    nested.Front()->m_Data.m_Vehicle.m_pVehicle = vehicleStandIn;
    EXPECT_EQ(p->IsInInteraction(), 1);
    // A ride in a tail's list that lost its vehicle in a load is ended, not ridden.
    nested.Front()->m_Data.m_Vehicle.m_pVehicle = nullptr;
    EXPECT_EQ(p->IsInInteraction(), 0);
    // The question has a side effect: asking it removed the ride without a vehicle from the nested
    // list. Callers must not hold on to that step across the call.
    EXPECT_EQ(nested.GetCount(), 0);
    q.Clear();

    CGangster* rival = new CGangster;
    rival->m_dwMemberFlags.m_nMemberGang = 2;
    q.PushFrontShoot(rival);
    EXPECT_EQ(p->GetShootingTargetGang(), 2);
    q.Front()->m_Data.m_Shoot.m_pTarget = vehicleStandIn;
    // 15 stands for a target that belongs to no gang, while -1, seen in the test above, means
    // there is no shooting at all.
    EXPECT_EQ(p->GetShootingTargetGang(), 15);
    // The step is cleared before the rival is deleted, so no queue is left pointing at it.
    q.Clear();
    delete rival;

    q.PushFront(new CAction(GOAL_CLOSE_COMBAT));
    EXPECT_EQ(p->IsInCloseCombat(), 1);
    q.Clear();

    // Hurry drops the stop in front of the walk, sets the walk's speed to 1, changes the action
    // from walking to running and marks the order, so later legs can be run too.
    q.PushBack(new CAction(GOAL_STOP));
    q.PushBack(new CAction(GOAL_WALK));
    p->SetAction(ACTION_WALK);
    p->Hurry();
    EXPECT_EQ(q.GetCount(), 1);
    EXPECT_EQ(q.Front()->m_Data.m_Walk.m_Speed, 1);
    EXPECT_EQ(p->m_Variant, ACTION_RUN);
    EXPECT_NE(p->m_pTask->m_Order.m_Flags & ORDER_RUN, 0u);

    p->SetPosition(At(11, 9, 48, 24));
    q.Clear();
    q.PushFrontSubQueue(nullptr, CMapPos(), 1, 3);
    p->WalkTo(At(31, 9, 48, 24));
    EXPECT_EQ(q.GetCount(), 1) << "the walk goes into the tail's list";
    EXPECT_GT(q.Front()->m_Data.m_Tail.m_pSubQueue->GetCount(), 0);
}

TEST_F(PersonTest, CopiesTakeTheFieldsAClassChangeKeeps) {
    CPerson* from = Make();
    from->Initialise();
    from->m_abSeenBy[1] = 9;
    from->m_dwPersonFlags.m_nGang = 3;
    from->m_dwPersonFlags.m_bWitness = 1;
    from->m_dwPersonFlags.m_bResumeWalk = 1;
    from->m_dwPersonFlags.m_bAltRow = 1;
    from->m_Kind = 28;
    CPersonGroup group;
    from->m_pGroup = &group;
    CPerson* to = Make();
    // A value other than the constructor's 6 shows that the target's own offset survives the copy.
    to->m_dwPersonFlags.m_iLaneOffset = -3;
    to->CopyFrom(*from);
    // The source was turned into kind 28, but the kind is not copied: it belongs to the class of
    // the new object.
    EXPECT_EQ(to->m_Kind, 16);
    EXPECT_EQ(to->m_Id, from->m_Id);
    EXPECT_EQ(to->m_abSeenBy[1], 9);
    EXPECT_EQ(to->m_dwPersonFlags.m_nGang, 3u);
    EXPECT_EQ(to->m_dwPersonFlags.m_bWitness, 1u);
    EXPECT_EQ(to->m_dwPersonFlags.m_bResumeWalk, 1u);
    EXPECT_EQ(to->m_dwPersonFlags.m_bAltRow, 0u) << "the other flags keep the target's values";
    EXPECT_EQ(to->m_dwPersonFlags.m_iLaneOffset, -3);
    EXPECT_EQ(to->m_pGroup, &group);
    ASSERT_NE(to->m_pTask, nullptr);
    // The copy gets a task object of its own, so the two people never work through one shared step
    // list.
    EXPECT_NE(to->m_pTask, from->m_pTask);

    CEntity citizen;
    citizen.m_Id = 4242;
    CPerson* walker = Make();
    walker->CopyFromEntity(citizen);
    EXPECT_EQ(walker->m_Kind, 16);
    EXPECT_EQ(walker->m_Id, 4242);
}

TEST_F(PersonTest, TheSavedFieldsFollowTheEntityOneByteEach) {
    CPerson* p = Make();
    p->SetPosition(At(11, 9, 48, 24));
    p->SetAction(ACTION_LOOK);
    for (int g = 0; g < 4; ++g) p->m_abSeenBy[g] = uint8_t(10 + g);
    p->m_bSpriteVariant = 2;
    p->m_dwPersonFlags.m_bGroundRun = 1;
    p->m_dwPersonFlags.m_iLaneOffset = -5;
    p->m_dwPersonFlags.m_nGroupCooldown = 6;
    p->m_dwPersonFlags.m_bFlag12 = 1;
    p->m_dwPersonFlags.m_nGang = 4;
    p->m_dwPersonFlags.m_bGestureCooldown = 1;
    p->m_dwPersonFlags.m_nKnockDown = 3;
    CBuffer entity;
    // The base class part is saved alone to learn its length, so the checks below can start at the
    // first byte that belongs to the person.
    ASSERT_EQ(p->CMobileEntity::Save(entity), 1);
    const size_t head = BytesOf(entity).size();
    CBuffer s;
    ASSERT_EQ(p->Save(s), 1);
    const auto b = BytesOf(s);
    ASSERT_EQ(b.size(), head + 18);
    // The tail starts with the four seen bytes, the ground and the sprite variant. Byte 6 is the
    // resume byte: bit 0 is clear, bit 1 holds the gesture cooldown, so it reads 2. The lane
    // offset -5 is stored as one byte, 256 - 5 = 0xFB.
    const std::vector<uint8_t> tail(b.begin() + long(head), b.end());
    // The gesture cooldown rides in bit 1 of the resume byte.
    EXPECT_EQ(tail, (std::vector<uint8_t>{10, 11, 12, 13, p->m_bGround, 2, 2, 1, 0xFB, 6, 0, 1, 4, 0, 0, 0, 1, 3}));
    s.Seek(0);
    CPerson* back = Make();
    ASSERT_EQ(back->Load(s), 1);
    EXPECT_EQ(back->m_dwPersonFlags.m_iLaneOffset, -5);
    EXPECT_EQ(back->m_dwPersonFlags.m_nGang, 4u);
    EXPECT_EQ(back->m_dwPersonFlags.m_bResumeWalk, 0u);
    EXPECT_EQ(back->m_dwPersonFlags.m_bGestureCooldown, 1u);
    EXPECT_EQ(back->m_Variant, ACTION_LOOK) << "the action travels in the object's record";
    // The world record keeps the resume byte as it was, without the cooldown.
    CBuffer world;
    ASSERT_EQ(p->SaveWorld(world), 1);
    const auto w = BytesOf(world);
    ASSERT_GE(w.size(), 18u);
    // Twelve from the end of an 18-byte tail is index 6, the resume byte again; here it stays 0
    // although the cooldown is set.
    EXPECT_EQ(w[w.size() - 12], 0);
    EXPECT_EQ(back->m_dwPersonFlags.m_nKnockDown, 3u);
    EXPECT_EQ(back->m_abSeenBy[3], 13);

    CBuffer r;
    CPersonGroup group;
    p->m_pGroup = &group;
    ASSERT_EQ(p->SaveRefs(r), 1);
    EXPECT_EQ(p->m_pGroup, &group) << "no group is saved, but the person stays in it";
    const auto refs = BytesOf(r);
    ASSERT_GE(refs.size(), 4u);
    EXPECT_EQ(std::vector<uint8_t>(refs.end() - 4, refs.end()), (std::vector<uint8_t>{0, 0, 0, 0}));
    // The group is a local and the person outlives it, so the pointer is taken back by hand.
    p->m_pGroup = nullptr;

    // Three bytes short, the record ends inside the person's own fields, and Load must report
    // failure.
    const std::vector<uint8_t> cut(b.begin(), b.end() - 3);
    CBuffer t;
    t.SetData(cut.data(), uint32_t(cut.size()));
    CPerson* partial = Make();
    EXPECT_EQ(partial->Load(t), 0);
}

TEST_F(PersonTest, ADeadPersonReloadsAsABodyOnItsTile) {
    for (int kind : {16, 30}) {
        SCOPED_TRACE(kind);
        CPerson* p = Make();
        p->m_Kind = uint8_t(kind);
        p->SetPosition(At(12, 9, 48, 24));
        p->SetStatus(kDead);
        CBuffer s;
        ASSERT_EQ(p->Save(s), 1);
        // The saved person leaves the tile first, so that only the loaded one is placed there.
        p->RemoveFromTile();
        s.Seek(0);
        CPerson* back = Make();
        ASSERT_EQ(back->Load(s), 1);
        CMapTile* t = m_City->GetTile(12, 9);
        bool object = false, occupant = false;
        CMapObject* o = nullptr;
        for (int more = t->FirstObject(&o); more; more = t->NextObject(&o)) object |= o == back;
        for (int more = t->FirstOccupant(&o); more; more = t->NextOccupant(&o)) occupant |= o == back;
        // A plain body lies among the occupants, but one of kind 30 is put in the tile's object
        // list instead.
        EXPECT_EQ(occupant, kind != 30);
        EXPECT_EQ(object, kind == 30);
        // TearDown deletes this person, so the tile must not keep a pointer to it.
        back->RemoveFromTile();
    }
}

}  // namespace
