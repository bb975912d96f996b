// Reactions and death: the events the base person answers, flight, dying only once, the fire
// that kills at once, falls turned away from walls, the lying actions after an attack, the
// knock-down and breaking off a ride.
#include <gtest/gtest.h>

#include "movement/vehicle_kinds.h"
#include "person_fixture.h"
#include "shell/system_startup.h"

namespace {

// Exercises how a person answers events, fire, attacks and his own death. The calls act on his
// status, his action and the front step of his task, and the tests read the effect there, so an
// ignored event shows as a queue that is still empty. Status acts as the gate: a person already
// dying, dead or deleted cannot die again. Persons start out alive and standing with an empty
// task, as Make leaves them.
class ReactionsTest : public PeopleTest {};

TEST_F(ReactionsTest, EventsFromItselfOrWhileFleeingOrNotAliveChangeNothing) {
    CPerson* p = Make(StreetOfPiece(0));
    CPerson* other = Make(StreetOfPiece(0));
    p->React(p, 0);
    EXPECT_EQ(p->FrontStep(), nullptr);
    p->SetStatus(kDying);
    p->React(other, 0);
    EXPECT_EQ(p->FrontStep(), nullptr);
    p->SetStatus(kAlive);
    p->m_dwPersonFlags.m_bFleeing = 1;
    p->React(other, 4);
    EXPECT_EQ(p->FrontStep(), nullptr);
    // With the flag cleared the next calls are judged on their code alone: 7 gets no answer, 10
    // puts GOAL_FLEE in front.
    p->m_dwPersonFlags.m_bFleeing = 0;
    p->React(other, 7);
    EXPECT_EQ(p->FrontStep(), nullptr) << "an event the base does not answer";
    p->React(other, 10);
    ASSERT_NE(p->FrontStep(), nullptr);
    EXPECT_EQ(p->FrontStep()->m_Kind, GOAL_FLEE);
    EXPECT_EQ(p->m_Variant, ACTION_FLEE);
    p->FleeFrom(other);
    EXPECT_EQ(p->m_pTask->m_Steps.GetCount(), 1) << "no double flight";
}

TEST_F(ReactionsTest, DyingHappensOnceAndOnlyToTheLivingOrBurning) {
    CPerson* p = Make(StreetOfPiece(0));
    for (uint32_t status : {kDying, kDead, kDeleted}) {
        p->SetStatus(status);
        p->Die();
        EXPECT_EQ(p->FrontStep(), nullptr) << status;
        EXPECT_EQ(p->GetStatus(), status);
    }
    // Burning does not count as dying yet, so Die still takes effect, unlike with the three
    // statuses above.
    p->SetStatus(kBurning);
    p->Die();
    EXPECT_EQ(p->GetStatus(), kDying);
    ASSERT_NE(p->FrontStep(), nullptr);
    EXPECT_EQ(p->FrontStep()->m_Kind, GOAL_DIE);
}

TEST_F(ReactionsTest, FireWithoutAWayOutOrInAGermanSystemKillsAtOnce) {
    CPerson* runner = Make(StreetOfPiece(0));
    runner->SetOnFire();
    EXPECT_EQ(runner->GetStatus(), kBurning);
    EXPECT_EQ(runner->FrontStep()->m_Kind, GOAL_FIRE);
    EXPECT_LE(runner->FrontStep()->m_Data.m_Fire.m_Count, 99);

    // A building tile with no door: a new layout of no doors for every building.
    CBuildingLayout none;
    for (uint8_t& d : none.m_Doors) d = 255;
    m_City->m_BuildingLayouts.assign(4096, none);
    CMapPos inside;
    // An unset position has m_X -1, which keeps both loops going until a tile is found.
    // MoveOutsideBuilding is tried on a copy, so the point stored in inside is still within the
    // building.
    for (int y = 5; y < 150 && inside.m_X < 0; ++y)
        for (int x = 5; x < 190 && inside.m_X < 0; ++x)
            if (At(x, y).IsOnBuildingTile() && !CMapPos(At(x, y)).MoveOutsideBuilding()) inside = At(x, y);
    ASSERT_NE(inside.m_X, -1);
    CPerson* trapped = Make(inside);
    trapped->SetOnFire();
    EXPECT_EQ(trapped->GetStatus(), kDying);

    // The language is a global, so the old value is put back after the check. 7 is the Windows
    // primary language id for German.
    const uint16_t language = PrimaryLanguage;
    PrimaryLanguage = 7;
    CPerson* german = Make(StreetOfPiece(0));
    german->SetOnFire();
    EXPECT_EQ(german->GetStatus(), kDying);
    PrimaryLanguage = language;
}

TEST_F(ReactionsTest, AFallAtTheWallOfPieceZeroNeverGoesTowardsMinusX) {
    const CMapPos at = StreetOfPiece(0);
    for (uint32_t seed = 1; seed < 120; ++seed) {
        GameRandomSeed(seed);
        // A person dies just once, so each of the 119 seeds needs a new one. He walks towards -x,
        // the very direction the fall must not take.
        CPerson* p = Make(at);
        Walk(p, -1, 0, At(at.m_X - 3, at.m_Y));
        p->Die();
        ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_DIE);
        EXPECT_NE(p->FrontStep()->m_Data.m_Die.m_dx, -1) << seed;
        p->SetStatus(kDead);
    }
}

TEST_F(ReactionsTest, AttackDeathsKeepTheFacingWithTheirLyingAction) {
    CPerson* p = Make(StreetOfPiece(0));
    p->m_Anim = 6;
    p->m_Anim2 = 2;
    // The action at the moment of the attack decides the outcome: attack 2 leads from action 25 to
    // ACTION_DEATH, but from ACTION_WALK to 22. Attack 1 on a standing person gives 18, and 5 does
    // not kill.
    p->SetAction(25);
    p->DieFromAttack(2);
    EXPECT_EQ(p->m_Variant, ACTION_DEATH);
    EXPECT_EQ(p->m_Anim, 6);
    CPerson* q = Make(StreetOfPiece(0));
    q->SetAction(ACTION_WALK);
    q->DieFromAttack(2);
    EXPECT_EQ(q->m_Variant, 22);
    CPerson* r = Make(StreetOfPiece(0));
    r->DieFromAttack(1);
    EXPECT_EQ(r->m_Variant, 18);
    CPerson* s = Make(StreetOfPiece(0));
    s->DieFromAttack(5);
    EXPECT_EQ(s->GetStatus(), kAlive);
}

TEST_F(ReactionsTest, AKnockDownLiesThenGetsUp) {
    CPerson* p = Make(StreetOfPiece(0));
    p->SetAction(17);
    p->Stagger();
    EXPECT_EQ(p->m_dwPersonFlags.m_nKnockDown, 3u);
    EXPECT_EQ(p->m_Variant, 20);
    ASSERT_EQ(p->FrontStep()->m_Kind, GOAL_STOP);
    const int wait = p->FrontStep()->m_Data.m_Stop.m_nDuration;
    EXPECT_GE(wait, 32 + 4);
    EXPECT_LE(wait, 63 + 4);
    int ticks = 0;
    // The longest wait is 63 + 4 = 67 ticks, so the cap of 200 leaves room for getting up and
    // still ends the loop if he never does.
    while (p->FrontStep() && ticks < 200) {
        p->Tick();
        ++ticks;
    }
    EXPECT_EQ(p->m_Variant, ACTION_STAND);
    EXPECT_GE(ticks, wait);
}

// Counts the requests instead of planning anything, so the test needs no route for the car.
class RecordingCar : public CCar {
public:
    void PlanArrival() override { ++m_Arrivals; }
    int m_Arrivals = 0;
};

TEST_F(ReactionsTest, BreakingOffARideAsksTheVehicleForItsNextStep) {
    CPerson* p = Make(StreetOfPiece(0));
    EXPECT_EQ(p->BreakOffInteraction(), 0);
    RecordingCar car;
    auto* ride = new CAction(GOAL_VEHICLE);
    ride->m_Data.m_Vehicle.m_pVehicle = &car;
    p->m_pTask->m_Steps.PushFront(ride);
    EXPECT_EQ(p->BreakOffInteraction(), 0) << "still getting in";
    // Phase 2 makes the difference: the same call now returns 1 and reaches the car. The count of
    // exactly 1 also shows that the refused calls did not ask it.
    ride->m_Data.m_Vehicle.m_Phase = 2;
    EXPECT_EQ(p->BreakOffInteraction(), 1);
    EXPECT_EQ(car.m_Arrivals, 1);
    // The car is a local and goes before TearDown destroys the person, so no step may keep
    // pointing to it.
    p->m_pTask->m_Steps.Clear();
}

TEST_F(ReactionsTest, ADyingPersonTellsThoseRoundAboutOnTheirNextPeriodicTick) {
    const CMapPos at = StreetOfPiece(0);
    CPerson* p = Make(at);
    CPerson* near = Make(at);
    p->Die();
    // The neighbour's Tick is not called here: Die leaves just a pending source and code with him,
    // and his answer is not part of this test.
    EXPECT_EQ(near->m_pPendingSource, p);
    EXPECT_EQ(near->m_PendingCode, 21);
}

}  // namespace
