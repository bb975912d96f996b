// A gangster's party on the streets of a new game's city, ticked by the city: a party with a car
// drives to a far target, gets out there and carries its order on; a tail followed by car
// drives after the target.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ai/gang_leader.h"
#include "city/tests/new_city_fixture.h"
#include "datakit/quellatro/people_sprites.h"
#include "datakit/quellatro/vehicle_script.h"
#include "gang/followers.h"
#include "gang/gangster.h"
#include "gang/lieutenant.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "people/action.h"
#include "people/task.h"

namespace {

class GangsterRideTest : public NewCityFixture {
protected:
    /// The first gangster of gang 1 who leads a party of his own, the gang's car handed to him.
    CGangster* PartyWithCar() {
        CGangLeader* gang = C().m_Gangs[1];
        CGangster* g = nullptr;
        for (CLieutenant* l : gang->m_Lieutenants)
            if (!g) g = l;
        if (!g || gang->m_Vehicles.m_Count == 0) return nullptr;
        g->m_pCar = gang->m_Vehicles.m_Head->m_Element;
        // Two of the gang's free hoods follow him, as an order from a selection makes a crew.
        for (CGangMember* m : FollowersNow(gang->m_Members)) {
            CHood* h = AsHood(m);
            if (!h || h->m_Kind != 29 || g->m_Followers.m_Count >= 2) continue;
            gang->m_Members.Remove(m);
            h->m_pCrewLeader = g;
            g->m_Followers.AddUnique(m);
            h->SetPosition(g->m_Pos);
        }
        return g;
    }
    /// A street spot at least `tiles` tiles east or west of `from`.
    CMapPos FarStreet(const CMapPos& from, int tiles) {
        const int x = from.m_X + tiles < C().m_TilesWide ? from.m_X + tiles : from.m_X - tiles;
        CMapPos p(int16_t(x), from.m_Y, 48, 48);
        p.FindNearestStreet();
        return p;
    }
    /// The ride of a person's step, or of the first step of his tail's own list.
    static CAction* RideOf(CPerson* p) {
        CAction* a = p->FrontStep();
        if (a && a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue)
            a = a->m_Data.m_Tail.m_pSubQueue->Front();
        return a && a->m_Kind == GOAL_VEHICLE ? a : nullptr;
    }
    /// Person sprites and the cars' manoeuvres, without which nobody walks or drives.
    void LoadMovers() {
        ASSERT_TRUE(datakit::quellatro::writePeopleSprites(m_Install.path()));
        ASSERT_EQ(C().m_SpriteBank.Load("graphics\\PeopleSprites.dat"), 1);
        ASSERT_TRUE(datakit::quellatro::writeVehicleScript(m_Install.path(),
                                                           datakit::quellatro::defaultVehicleScript()));
        ASSERT_EQ(C().LoadVehicleScript(), 1);
    }
    /// The new game's city at a fast pace, in a week that does not end, and its party with a car.
    void Start(CGangster*& g) {
        ASSERT_EQ(Build(5), 1);
        ASSERT_NO_FATAL_FAILURE(LoadMovers());
        C().m_WeekLength = 0xFFFFFFFFu;
        C().m_WeekEnding = 0;
        C().m_TickStep = 10;
        g = PartyWithCar();
        ASSERT_NE(g, nullptr);
    }
    static bool Rides(CPerson* p) {
        CAction* front = p->FrontStep();
        return front && front->m_Kind == GOAL_VEHICLE;
    }
};

TEST_F(GangsterRideTest, APartyWithACarDrivesToAFarTargetGetsOutAndCarriesTheOrderOn) {
    CGangster* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(g));
    city& c = C();
    ASSERT_EQ(g->m_Followers.m_Count, 2);
    auto* car = static_cast<CVehicle*>(g->m_pCar);
    g->m_Tasks.DeleteAll();
    delete g->m_pTask;
    g->m_pTask = nullptr;
    const CMapPos target = FarStreet(g->m_Pos, 40);
    ASSERT_GT(std::abs(g->m_Pos.DeltaX(target)), 19 * MAP_SUB_UNITS);
    COrder go;
    go.m_Type = 0;
    go.m_TargetPos = target;
    ASSERT_EQ(g->QueueOrder(go), 1);
    bool rode = false, followersRode = false, carMoved = false;
    const CMapPos parked = car->m_Pos;
    int tick = 0;
    for (; tick < 3000; ++tick) {
        c.Tick();
        rode |= Rides(g) && g->FrontStep()->m_Data.m_Vehicle.m_Phase == 2;
        for (CGangMember* f : g->m_Followers)
            followersRode |= Rides(f) && f->FrontStep()->m_Data.m_Vehicle.m_Phase == 2;
        carMoved |= car->m_Pos.m_X != parked.m_X || car->m_Pos.m_Y != parked.m_Y;
        if (g->m_pTask && g->m_pTask->m_Order.m_Type == 0 && g->m_pTask->m_Order.IsComplete()) break;
        if (g->m_pTask && g->m_pTask->m_Order.m_Type == 30) break;
    }
    EXPECT_TRUE(rode) << "the party rode";
    EXPECT_TRUE(followersRode);
    EXPECT_TRUE(carMoved) << "the car was driven";
    ASSERT_LT(tick, 3000) << "the order was carried out; the gangster stands at " << g->m_Pos.m_X << ','
                          << g->m_Pos.m_Y << ", the target is " << target.m_X << ',' << target.m_Y;
    EXPECT_FALSE(Rides(g)) << "he got out";
    EXPECT_FALSE(ListContains(car->m_Passengers, static_cast<CPerson*>(g)));
    EXPECT_LE(std::abs(g->m_Pos.m_X - target.m_X) + std::abs(g->m_Pos.m_Y - target.m_Y), 2);
    for (CGangMember* f : g->m_Followers) {
        SCOPED_TRACE(f->m_Id);
        EXPECT_FALSE(Rides(f));
        EXPECT_LE(std::abs(f->m_Pos.m_X - target.m_X) + std::abs(f->m_Pos.m_Y - target.m_Y), 4);
    }
}

// A gangster with a car sent to tail a rival's hood thirty tiles off, whose gang cannot place
// him: looking for the hood, he drives, not walks, towards where he may be met.
TEST_F(GangsterRideTest, ATailFollowedByCarDrivesToLookForTheTarget) {
    CGangster* g = nullptr;
    ASSERT_NO_FATAL_FAILURE(Start(g));
    city& c = C();
    g->m_Tasks.DeleteAll();
    delete g->m_pTask;
    g->m_pTask = nullptr;
    CHood* target = nullptr;
    for (CGangMember* m : c.m_Gangs[2]->m_Members)
        if (!target && m->m_Kind == 29) target = AsHood(m);
    ASSERT_NE(target, nullptr);
    target->SetPosition(FarStreet(g->m_Pos, 30));
    COrder tail;
    tail.m_Type = 29;
    tail.m_pTarget = target;
    tail.m_TargetPos = target->m_Pos;
    ASSERT_EQ(g->QueueOrder(tail), 1);
    bool tailing = false, drove = false;
    for (int tick = 0; tick < 400 && !drove; ++tick) {
        c.Tick();
        CAction* front = g->FrontStep();
        tailing |= front && front->m_Kind == GOAL_TAIL;
        drove |= tailing && RideOf(g) != nullptr;
    }
    EXPECT_TRUE(tailing);
    EXPECT_TRUE(drove) << "the tail's walk became a ride";
}

}  // namespace
