// Vehicles taken off the streets while others still queue at a junction or drive behind them:
// the traffic limit of a loaded world, the weekly purge that deletes what it discarded, and the
// week's reset; neither a junction queue nor a follower keeps a vehicle that went.
#include <gtest/gtest.h>

#include "movement/junction.h"
#include "movement/route_search.h"
#include "persistence/world_file.h"
#include "traffic_fixture.h"

namespace {

// Block (8, 7) has its southbound lane in tile column 44, rows 36..38, between the corners at
// rows 35 and 39; the lane's last tile becomes a junction.
constexpr int kQueueLaneX = 44, kQueueJunction = 77;

class VehicleDiscardTest : public TrafficTest {
protected:
    void SetUp() override {
        TrafficTest::SetUp();
        CMapTile*& slot = m_City->GetCell(kQueueLaneX / 5, 38 / 5)->At(kQueueLaneX % 5, 38 % 5);
        auto* old = static_cast<CStreetTile*>(slot);
        auto* j = new CStreetTileShaped;
        j->m_X = old->m_X;
        j->m_Y = old->m_Y;
        j->m_Piece = old->m_Piece;
        j->m_Class = old->m_Class;
        j->m_Word = 1u << 4;
        j->m_Shape = (3u << 2) | (uint32_t(kQueueJunction) << 5);
        delete old;
        slot = j;
        m_City->m_Junctions[kQueueJunction] = new CJunction;
        m_City->m_Junctions[kQueueJunction]->SetType(kQueueLaneX, 38, 0);
    }

    /// A city car standing at pos with a drive step south to the end of the lane.
    CCar* CityCar(const CMapPos& pos) {
        auto* c = new CCar;
        m_City->m_Cars.AddUnique(c);
        c->SetModel(0);
        c->m_Id = m_City->m_NextObjectId++;
        c->m_pOrder = new CDriveOrder;
        c->m_Heading = 8;
        c->m_Speed = c->m_AxisSpeed = c->m_TargetSpeed = 3;
        c->SetDirectionSteps();
        c->m_DriveState = 1;
        c->m_Flags3 = 1u << 5;  // stepping south
        c->SetPosition(pos);
        CRouteStep* s = CRouteStep::Alloc();
        s->m_Kind = ROUTE_DRIVE;
        s->m_Pos = P(kQueueLaneX, 39, 72, 48);
        s->m_Dy = 1;
        c->m_Route.PushBack(s);
        c->ReserveCellsAhead();
        return c;
    }
    void DriveIntoTheJunction() {
        for (int t = 0; t < 400 && m_Follower->m_Pos.m_Y < 38; ++t) m_Follower->Tick();
    }
    CJunction& Junction() { return *m_City->m_Junctions[kQueueJunction]; }
    static bool Holds(const CJunction& j, const CVehicle* v) {
        for (const CVehicle* q = j.m_pHead; q; q = q->m_pQueueNext)
            if (q == v) return true;
        return false;
    }
    /// A crossing car admitted at the junction and a car queued behind it, and a third that
    /// follows the queued one.
    void QueueUp() {
        m_Crossing = CityCar(P(kQueueLaneX + 1, 38, 20, 48));
        m_Crossing->m_JunctionFlags = 1;
        m_Crossing->m_Junction = kQueueJunction;
        ASSERT_EQ(Junction().Enter(m_Crossing), 1);
        m_Queued = CityCar(P(kQueueLaneX, 36, 72, 30));
        for (int t = 0; t < 300 && !(m_Queued->m_JunctionFlags & 0x40); ++t) m_Queued->Tick();
        ASSERT_EQ(m_Queued->m_JunctionFlags & 0xC0, 0x40u) << "queued, not admitted";
        ASSERT_TRUE(Holds(Junction(), m_Queued));
        m_Follower = CityCar(P(kQueueLaneX, 36, 72, 40));
        ASSERT_EQ(m_Follower->m_pLeader, m_Queued);
    }

    CCar* m_Crossing = nullptr;
    CCar* m_Queued = nullptr;
    CCar* m_Follower = nullptr;
};

TEST_F(VehicleDiscardTest, ALoadedWorldsTrafficLimitTakesQueuedCarsOutOfTheJunctionBeforeThePurge) {
    QueueUp();
    // An over-full world: the two cars at the lists' front go.
    worldfile::ApplyTrafficLimit(*m_City, 1);
    ASSERT_EQ(m_City->m_Cars.m_Count, 1);
    EXPECT_FALSE(Holds(Junction(), m_Crossing));
    EXPECT_FALSE(Holds(Junction(), m_Queued));
    EXPECT_EQ(Junction().m_pHead, nullptr);
    EXPECT_EQ(m_Follower->m_pLeader, nullptr) << "nobody follows a discarded car";
    for (int t = 0; t < 50; ++t) m_Follower->Tick();
    // The purge deletes them; the follower drives on into the junction.
    m_City->WeeklyCleanup();
    EXPECT_EQ(m_City->m_DeleteQueue.m_Count, 0);
    DriveIntoTheJunction();
    EXPECT_GE(m_Follower->m_Pos.m_Y, 38) << "into the free junction";
}

TEST_F(VehicleDiscardTest, RemovalAndTheWeeksResetLeaveTheQueueAndTheirFollowers) {
    QueueUp();
    // The week's reset moves the queued car away: the junction lets it go.
    m_Queued->ResetAtDestination();
    EXPECT_FALSE(Holds(Junction(), m_Queued));
    EXPECT_TRUE(Holds(Junction(), m_Crossing));
    EXPECT_EQ(m_Queued->m_JunctionFlags & 0x40, 0u);
    EXPECT_EQ(m_Follower->m_pLeader, nullptr);
    // A removed car leaves its queue at once, though it is deleted only later.
    m_City->m_Cars.Remove(m_Crossing);
    m_Crossing->RemoveFromWorld();
    EXPECT_EQ(Junction().m_pHead, nullptr);
    m_City->WeeklyCleanup();
    DriveIntoTheJunction();
    EXPECT_GE(m_Follower->m_Pos.m_Y, 38);
}

}  // namespace
