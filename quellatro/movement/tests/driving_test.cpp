// Driving on the street map: queues and their gaps, passing a parked car, waiting at a
// junction, the traffic word's counters, diagonal speed, the tick step, and the planning of
// arrival, stopover, destination change and re-routing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "movement/junction.h"
#include "movement/route_search.h"
#include "traffic_fixture.h"

namespace {

// Block (8, 7) has its southbound lane in tile column 44, rows 36..38 (piece 0), between the
// corners at rows 35 and 39.
constexpr int kLaneX = 44;

class DrivingTest : public TrafficTest {
protected:
    /// A car standing at pos with a drive step south to the end of the lane.
    CCar* Driver(const CMapPos& pos, int gap) {
        CCar* c = Add<CCar>();
        c->SetModel(0);
        c->m_Id = m_City->m_NextObjectId++;
        c->m_pOrder = new CDriveOrder;
        c->m_Heading = 8;
        c->m_Speed = c->m_AxisSpeed = c->m_TargetSpeed = 3;
        c->SetDirectionSteps();
        c->m_Flags = (c->m_Flags & ~0x78u) | (uint32_t(gap) << 3);
        c->m_DriveState = 1;
        c->m_Flags3 = 1u << 5;  // stepping south
        c->SetPosition(pos);
        CRouteStep* s = CRouteStep::Alloc();
        s->m_Kind = ROUTE_DRIVE;
        s->m_Pos = P(kLaneX, 39, 72, 48);
        s->m_Dy = 1;
        c->m_Route.PushBack(s);
        c->ReserveCellsAhead();
        c->m_Flags = (c->m_Flags & ~0x78u) | (uint32_t(gap) << 3);
        return c;
    }
    /// A car that stands still in the lane (no drive order) but counts as driving.
    CCar* Standing(const CMapPos& pos) {
        CCar* c = Driver(pos, 0);
        delete c->m_pOrder;
        c->m_pOrder = nullptr;
        return c;
    }
    void Run(int ticks, std::initializer_list<CVehicle*> vs) {
        for (int t = 0; t < ticks; ++t)
            for (CVehicle* v : vs) v->Tick();
    }
    uint32_t Counter(int x, int y, int shift) { return (Street(x, y)->m_Word >> shift) & 15; }
};

TEST_F(DrivingTest, AQueueStopsEachCarItsOwnGapShortOfTheCellEdge) {
    CCar* a = Standing(P(kLaneX, 38, 72, 40));
    CCar* b = Driver(P(kLaneX, 37, 72, 10), 7);
    CCar* c = Driver(P(kLaneX, 36, 72, 5), 12);
    EXPECT_EQ(b->m_pLeader, a);
    Run(200, {a, b, c});
    EXPECT_EQ(a->m_Pos, P(kLaneX, 38, 72, 40));
    EXPECT_EQ(b->m_Pos, P(kLaneX, 37, 72, 95 - 7));
    EXPECT_EQ(c->m_Pos, P(kLaneX, 36, 72, 95 - 12));
    EXPECT_EQ(b->m_Speed, 0);
    EXPECT_EQ(c->m_Speed, 0);
}

TEST_F(DrivingTest, ACarBehindAParkedCarGetsAPassingManoeuvreAtTheCellEdgeAndPasses) {
    CCar* parked = Add<CCar>();
    parked->SetModel(0);
    parked->SetPosition(P(kLaneX, 37, 52, 48));
    Street(kLaneX, 37)->m_Word |= 0x80;
    CCar* b = Driver(P(kLaneX, 36, 72, 30), 0);
    bool passing = false;
    for (int t = 0; t < 400 && b->m_Pos.m_Y < 38; ++t) {
        b->Tick();
        const CRouteStep* first = b->m_Route.m_pHead;
        if (!passing && first && first->m_Kind == ROUTE_MANOEUVRE && first->GetManoeuvre() == 5) {
            passing = true;
            EXPECT_EQ(first->m_Pos.m_Y, 36);
            EXPECT_EQ(first->m_Pos.m_SubY, 95) << "at the cell edge";
            EXPECT_EQ(first->m_Dy, 1);
        }
    }
    EXPECT_TRUE(passing);
    EXPECT_GE(b->m_Pos.m_Y, 38) << "past the parked car";
}

TEST_F(DrivingTest, TheCarNotAdmittedAtAJunctionStopsAtTheEdgeBeforeItWithoutAGap) {
    // A junction tile of type 0 where the lane meets the corner, approached from side 3.
    CMapCell* cell = m_City->GetCell(kLaneX / 5, 38 / 5);
    CMapTile*& slot = cell->At(kLaneX % 5, 38 % 5);
    auto* old = static_cast<CStreetTile*>(slot);
    auto* j = new CStreetTileShaped;
    j->m_X = old->m_X;
    j->m_Y = old->m_Y;
    j->m_Piece = old->m_Piece;
    j->m_Class = old->m_Class;
    j->m_Word = 1u << 4;
    constexpr int kIndex = 77;
    j->m_Shape = (3u << 2) | (uint32_t(kIndex) << 5);
    delete old;
    slot = j;
    m_City->m_Junctions[kIndex] = new CJunction;
    m_City->m_Junctions[kIndex]->SetType(kLaneX, 38, 0);

    // A straight vehicle from side 0, lane 0, already admitted, blocks side 3.
    CCar* crossing = Add<CCar>();
    crossing->m_JunctionFlags = 1;
    ASSERT_EQ(m_City->m_Junctions[kIndex]->Enter(crossing), 1);

    CCar* b = Driver(P(kLaneX, 36, 72, 30), 9);
    Run(300, {b});
    EXPECT_EQ(b->m_Pos, P(kLaneX, 37, 72, 95)) << "at the edge, no gap";
    EXPECT_EQ(b->m_Speed, 0);
    EXPECT_EQ(b->m_JunctionFlags & 0xC0, 0x40u) << "queued, not admitted";
    EXPECT_EQ(b->m_Junction, kIndex);
    EXPECT_EQ((b->m_Flags >> 3) & 15, 0u);
    m_City->m_Junctions[kIndex]->EmptyQueue();
}

TEST_F(DrivingTest, ReservationCountersStayWithinTheirFourBits) {
    CCar* b = Driver(P(kLaneX, 36, 72, 30), 0);
    b->ClearOccupancy();
    b->ReleaseReservations();
    // Quadrants 2 and 4 (the east half) of the next tile: counters in bits 16..19 and 8..11.
    CStreetTile* t = Street(kLaneX, 37);
    t->m_Word |= (15u << 16) | (15u << 8);
    b->ReserveCellsAhead();
    EXPECT_EQ(Counter(kLaneX, 37, 16), 15u);
    EXPECT_EQ(Counter(kLaneX, 37, 8), 15u);
    t->m_Word &= ~((15u << 16) | (15u << 8));
    b->ReleaseReservations();
    EXPECT_EQ(Counter(kLaneX, 37, 16), 0u);
    EXPECT_EQ(Counter(kLaneX, 37, 8), 0u);
    EXPECT_EQ(b->m_Reservations[1].m_X, 255) << "released records are forgotten";
}

// The end of the week parks a car at its destination: what it had reserved goes back to the
// tiles, it keeps the count it reserved with, and only its own quadrants come off its tile.
TEST_F(DrivingTest, TheWeeksEndGivesTheCarsReservationsBackAndLeavesTheOthersQuadrants) {
    Standing(P(kLaneX, 38, 72, 40));
    std::vector<uint32_t> before;
    for (int y = 33; y <= 41; ++y) before.push_back(Street(kLaneX, y)->m_Word & 0xFFFF00u);
    CCar* b = Driver(P(kLaneX, 36, 72, 10), 7);
    ASSERT_NE(Street(kLaneX, 37)->m_Word & 0xFFFF00u, before[37 - 33]) << "the car reserved ahead";
    CStreetTile* own = Street(kLaneX, 36);
    own->m_Word |= 1;  // somebody else's quadrant on the car's tile
    b->m_Destination = P(kLaneX, 37, 72, 24);
    b->ResetAtDestination();
    for (int y = 33; y <= 41; ++y) EXPECT_EQ(Street(kLaneX, y)->m_Word & 0xFFFF00u, before[size_t(y - 33)]) << y;
    EXPECT_EQ(own->m_Word & 0xFu, 1u);
    EXPECT_EQ(b->m_Pos, P(kLaneX, 37, 52, 48));
    EXPECT_EQ(b->m_ReservationQty, 5);
    for (const CCellReservation& r : b->m_Reservations) EXPECT_EQ(r.m_X, 255);
    own->m_Word &= ~1u;
}

TEST_F(DrivingTest, ExactDiagonalsDriveAtTwoThirdsSpeed) {
    struct Case {
        uint8_t heading, speed, axis;
    };
    for (const Case& c : {Case{2, 3, 2}, Case{2, 4, 3}, Case{6, 4, 3}, Case{3, 4, 4}, Case{0, 4, 4}}) {
        CCar car;
        car.SetModel(0);
        car.m_Heading = c.heading;
        car.m_Speed = c.speed;
        car.SetDirectionSteps();
        EXPECT_EQ(car.m_AxisSpeed, c.axis) << int(c.heading) << " " << int(c.speed);
    }
    // Along an exact diagonal both axes move the whole budget.
    CCar car;
    car.SetModel(0);
    car.m_Heading = 2;
    car.SetDirectionSteps();
    car.m_StepLeft = 100;
    CMapPosWide w(50, 50, 10, 60);
    car.MoveAlongDirection(6, w);
    EXPECT_EQ(w.m_SubX, 16);
    EXPECT_EQ(w.m_SubY, 54);
}

TEST_F(DrivingTest, TheTickStepScalesBudgetsAndCountdowns) {
    int moved[2] = {};
    for (int step : {1, 2}) {
        m_City->m_TickStep = uint8_t(step);
        CCar* b = Driver(P(kLaneX, 36, 72, 10), 0);
        GameRandomSeed(5);  // the same rare extra sub-unit in both runs
        b->Tick();
        moved[step - 1] = b->m_Pos.m_SubY - 10;
        b->ClearOccupancy();
        b->ReleaseReservations();
        b->RemoveFromTile();
    }
    EXPECT_EQ(moved[1], 2 * moved[0]);

    // A timed park step counts down by the step.
    m_City->m_TickStep = 2;
    CCar* p = ParkedCar(P(kLaneX, 37));
    CRouteStep* park = CRouteStep::Alloc();
    park->m_Kind = ROUTE_PARK;
    park->m_Pos = p->m_Pos;
    park->m_ValueA = 1;
    park->m_ValueB = 10;
    p->m_Route.PushBack(park);
    p->m_Flags2 &= ~0x80u;
    p->Tick();
    EXPECT_EQ(park->m_ValueB, 8);
}

TEST_F(DrivingTest, RerouteOnOneTileGivesOneAndOtherwiseRoutesAndMovesTheDestinationMarks) {
    CCar* b = Driver(P(kLaneX, 36, 72, 30), 0);
    EXPECT_EQ(b->Reroute(b->m_Pos, P(kLaneX, 36, 20, 20)), 1);
    ASSERT_EQ(b->m_Route.m_Count, 1) << "nothing changed";

    const CMapPos oldDest = P(kLaneX, 38, 72, 24);
    b->m_Destination = oldDest;
    Street(kLaneX, 38)->m_Word |= 0x40;
    const CMapPos target = P(99, 42, 72, 48);
    EXPECT_EQ(b->Reroute(b->m_Pos, target), 1);
    EXPECT_EQ(Street(kLaneX, 38)->m_Word & 0x40, 0u);
    EXPECT_EQ(b->m_Destination.m_X, 99);
    EXPECT_EQ(Street(99, 42)->m_Word & 0x60, 0x40u);
    ASSERT_GT(b->m_Route.m_Count, 1);
    const CRouteStep* last = b->m_Route.m_pTail;
    EXPECT_EQ(last->m_Kind, ROUTE_DRIVE);
    EXPECT_EQ(last->m_ValueB & 1, 1) << "the last cell may take a parking place";
    EXPECT_EQ(b->m_Reservations[0].m_X, kLaneX);
}

TEST_F(DrivingTest, PlanArrivalAndStopoverTakeAKerbPlaceOnTheRoute) {
    for (bool owned : {true, false}) {
        CCar* b = Driver(P(kLaneX, 36, 72, 30), 0);
        if (owned) b->m_Flags |= 4;
        b->Reroute(b->m_Pos, P(99, 42, 72, 48));
        const int steps = b->m_Route.m_Count;
        if (owned) b->PlanArrival();
        else b->PlanStopover();
        EXPECT_EQ(b->m_Flags3 & 2, 2u) << owned;
        // The first free kerb place along the way ends the route.
        const CRouteStep* tail = b->m_Route.m_pTail;
        EXPECT_LT(b->m_Route.m_Count, steps);
        CStreetTile* t = Street(tail->m_Pos.m_X, tail->m_Pos.m_Y);
        ASSERT_NE(t, nullptr);
        if (owned) {
            // An owned vehicle takes it as its destination.
            EXPECT_EQ(b->m_Destination, tail->m_Pos);
            EXPECT_EQ(t->m_Word & 0xE0, 0x60u);
        } else {
            EXPECT_EQ(b->m_Destination.m_X, 99) << "a stopover on the way keeps the destination";
        }
        b->ClearOccupancy();
        b->ReleaseReservations();
        b->RemoveFromTile();
    }
}

TEST_F(DrivingTest, PlanToDestinationWaitsForALanePieceAndKeepsTheDestinationWithoutAPlace) {
    CCar* b = ParkedCar(P(kLaneX, 37));
    const CMapPos dest = b->m_Destination;
    // On a corner piece the plan waits.
    b->m_pTile = Street(kLaneX, 39);
    CMapPos asked = P(99, 42);
    b->SetDestination(asked);
    EXPECT_EQ(b->m_Flags2 & 0x40, 0x40u);
    EXPECT_EQ(b->m_NewDestination, P(99, 42));

    // Every kerb place taken: the old destination stays, marks and all.
    b->m_pTile = Street(kLaneX, 37);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (CStreetTile* t = Street(x, y)) t->m_Word |= 0x80;
    b->PlanToDestination();
    EXPECT_EQ(b->m_Destination, dest);
    EXPECT_EQ(b->m_Flags2 & 0x40, 0u);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 200; ++x)
            if (CStreetTile* t = Street(x, y)) t->m_Word &= ~0x80u;

    b->m_NewDestination = P(99, 42);
    b->PlanToDestination();
    EXPECT_LE(std::abs(b->m_Destination.m_X - 99) + std::abs(b->m_Destination.m_Y - 42), 6);
    EXPECT_EQ(b->m_NewDestination, CMapPos());
    ASSERT_NE(b->m_pOrder, nullptr);
}

}  // namespace

namespace {

TEST_F(DrivingTest, ALeftTurnStartsHalfATileBeforeItsLaneAndEndsOnIt) {
    // Northbound in tile column 30 turning west into the westbound lane of row 49 (sub-y 72):
    // the turn starts half a tile before that lane, in row 50, where the turn pass put it.
    CCar* c = Add<CCar>();
    c->SetModel(0);
    c->m_Id = m_City->m_NextObjectId++;
    c->m_pOrder = new CDriveOrder;
    c->m_Heading = 0;
    c->m_Speed = c->m_AxisSpeed = c->m_TargetSpeed = 3;
    c->SetDirectionSteps();
    c->m_DriveState = 1;
    c->m_Flags3 = 3u << 5;  // stepping north
    c->SetPosition(P(30, 53, 24, 48));
    const struct {
        uint8_t kind;
        CMapPos pos;
        int dx, dy;
    } steps[] = {{ROUTE_DRIVE, P(30, 50, 24, 24), 0, -1}, {ROUTE_MANOEUVRE, CMapPos(), 0, 0}, {ROUTE_DRIVE, P(20, 49, 72, 72), -1, 0}};
    for (const auto& st : steps) {
        CRouteStep* s = CRouteStep::Alloc();
        s->m_Kind = st.kind;
        s->m_Pos = st.pos;
        s->m_Dx = int8_t(st.dx);
        s->m_Dy = int8_t(st.dy);
        if (st.kind == ROUTE_MANOEUVRE) s->SetManoeuvre(1);
        c->m_Route.PushBack(s);
    }
    c->ReserveCellsAhead();
    // The reservations sweep on into row 49 with the turn; the leg itself keeps its end.
    EXPECT_EQ(c->m_Route.m_pHead->m_Pos, P(30, 50, 24, 24));
    bool turnRecord = false;
    for (const CCellReservation& r : c->m_Reservations)
        if (r.m_X == 30 && r.m_Y == 49 && ((r.m_Bits >> 9) & 3) == 1) turnRecord = true;
    EXPECT_TRUE(turnRecord);
    int ticks = 0;
    while (ticks < 500 && (c->m_Route.m_Count > 1 || (c->m_Flags & 2))) {
        c->Tick();
        ++ticks;
        ASSERT_NE(Street(c->m_Pos.m_X, c->m_Pos.m_Y), nullptr) << "tick " << ticks;
    }
    ASSERT_LT(ticks, 500);
    EXPECT_EQ(c->m_Pos.m_Y, 49);
    EXPECT_EQ(c->m_Pos.m_SubY, 72);
    EXPECT_EQ(c->m_Heading, 12);
}

TEST_F(DrivingTest, ATripEndingWithoutAPlaceToStopParksAtItsDestination) {
    // The route ran out on the destination's tile without the parking flags of its last leg:
    // the trip parks there and ends with its hold step instead of standing for ever.
    CCar* c = ParkedCar(P(kLaneX, 37));
    ASSERT_NE(c->m_pOrder, nullptr);
    const CMapPos start = c->m_Pos;
    c->m_pOrder->m_Mode = 4;
    c->m_Destination = c->m_Pos;
    c->m_DriveState = 1;
    Street(c->m_Pos.m_X, c->m_Pos.m_Y)->m_Word &= ~0x80u;
    int ticks = 0;
    while (ticks < 1000 && !(c->m_Route.m_pHead && c->m_Route.m_pTail->m_Kind == ROUTE_HOLD)) {
        c->Tick();
        ++ticks;
    }
    EXPECT_LT(ticks, 1000);
    EXPECT_EQ(c->m_Pos.m_X, start.m_X);
    EXPECT_EQ(c->m_Pos.m_Y, start.m_Y);
}

}  // namespace
