// A hundred cars and trucks roaming the street map for tens of thousands of ticks, parked
// at first in front of its buildings as a new city parks them: the traffic word stays
// consistent with what the vehicles hold, nobody leaves the streets, and nobody stands for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "movement/junction.h"
#include "movement/route.h"
#include "traffic_fixture.h"

namespace {

constexpr int kShift[4] = {12, 16, 8, 20};  // counters of quadrant bits 1, 2, 4, 8

bool MayEnter(int piece) { return piece != 20 && piece != 41 && piece < 56; }

class HundredVehicles : public TrafficTest {
protected:
    /// A hundred vehicles parked in front of random buildings, every other one a truck; with
    /// `allRoam` none of them stays parked for good.
    void ParkHundred(bool allRoam);
};

void HundredVehicles::ParkHundred(bool allRoam) {
    streetmap::AddWarehouses(*m_City);
    m_City->FinishStreets();
    GameRandomSeed(11);
    for (int i = 0; i < 100; ++i) {
        CMapPos p;
        ASSERT_TRUE(p.PickRandomBuildingAway(nullptr));
        p.MoveOutsideBuilding();
        p.SnapToStreetCorner();
        if (i % 2) {
            Add<CTruck>()->PlaceParked(p);
        } else {
            Add<CCar>()->PlaceParked(uint8_t(i % 10 == 0 ? 1 : 0), p);
        }
        if (allRoam) m_Vehicles.back()->m_Flags2 &= ~0x80u;
    }
}

class TrafficSoakTest : public HundredVehicles {
protected:
    void SetUp() override {
        HundredVehicles::SetUp();
        ParkHundred(true);
    }

    /// The end of a week: the junctions' queues are emptied and every vehicle jumps to its
    /// destination and parks there. Parked, nobody holds a reservation or stands in a lane, so
    /// every counter and every quadrant of the map is free again.
    void WeekEnd() {
        for (CJunction* j : m_City->m_Junctions)
            if (j) j->EmptyQueue();
        for (auto& v : m_Vehicles) v->ResetAtDestination();
        int held = 0;
        for (auto& v : m_Vehicles)
            for (int k = 0; k < v->m_ReservationQty && k < 12; ++k)
                if (v->m_Reservations[k].m_X != 255 && v->m_Reservations[k].m_pTile) ++held;
        EXPECT_EQ(held, 0);
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (CStreetTile* t = Street(x, y)) {
                    EXPECT_EQ(t->m_Word & 0xFFFF0Fu, 0u) << "traffic left at " << x << "," << y;
                    if (t->m_Word & 0xFFFF0Fu) return;
                }
    }

    /// Runs the traffic, checking it after every tick, with `weekEnds` week-ends spread over the
    /// run; the longest time an unparked vehicle stood still.
    int Run(int ticks, int weekEnds = 0) {
        std::vector<int> standing(m_Vehicles.size(), 0);
        std::vector<CMapPos> last(m_Vehicles.size());
        int longest = 0;
        // By tile: the quadrants driving vehicles stand on, and each quadrant's records (counted
        // on the ticks the counters are checked).
        std::vector<uint8_t> occupied(200 * 160, 0);
        std::vector<int> counts(200 * 160 * 4, 0);
        std::vector<size_t> stood;
        const int weekLength = ticks / (weekEnds + 1);
        for (int tick = 0; tick < ticks; ++tick) {
            if (weekEnds && tick > 0 && tick % weekLength == 0 && tick / weekLength <= weekEnds) {
                WeekEnd();
                if (HasFailure()) return -1;
                // A vehicle parked for good this week drives again in a later one.
                int forGood = 0;
                for (auto& v : m_Vehicles) forGood += (v->m_Flags2 & 0x80) != 0;
                EXPECT_LT(forGood, int(m_Vehicles.size()) / 3);
                std::fill(standing.begin(), standing.end(), 0);
            }
            for (auto& v : m_Vehicles) v->Tick();
            for (size_t at : stood) occupied[at] = 0;
            stood.clear();
            const bool countTick = tick % 250 == 0;
            if (countTick) std::fill(counts.begin(), counts.end(), 0);
            for (size_t i = 0; i < m_Vehicles.size(); ++i) {
                CVehicle* v = m_Vehicles[i].get();
                CStreetTile* t = Street(v->m_Pos.m_X, v->m_Pos.m_Y);
                EXPECT_NE(t, nullptr) << "vehicle " << i << " off the streets at tick " << tick;
                if (!t) return -1;
                EXPECT_TRUE(MayEnter(t->m_Piece)) << "vehicle " << i << " on piece " << int(t->m_Piece) << " at "
                                                  << v->m_Pos.m_X << "," << v->m_Pos.m_Y << " tick " << tick;
                if (!MayEnter(t->m_Piece)) return -1;
                // A parked vehicle stands at its kerb place, where the others pass it; its first
                // record only probes the lane it will pull out into.
                const CRouteStep* first = v->m_Route.m_pHead;
                const bool parked = (t->m_Word & 0x80) && (!first || first->m_Kind == ROUTE_PARK);
                if (parked) {
                    standing[i] = 0;
                    last[i] = v->m_Pos;
                    continue;
                }
                // Inside a turn a vehicle sweeps across quadrants (merging behind another one, say),
                // so only vehicles on their legs are held to one quadrant each.
                const bool turning = (v->m_Flags & 2) != 0;
                const uint32_t q = turning ? 0 : 1u << ((v->m_Pos.m_SubX >= 48 ? 1 : 0) + (v->m_Pos.m_SubY >= 48 ? 2 : 0));
                const size_t at = size_t(v->m_Pos.m_Y * 200 + v->m_Pos.m_X);
                stood.push_back(at);
                uint8_t& here = occupied[at];
                EXPECT_EQ(here & q, 0u) << "two vehicles on one quadrant at tick " << tick << ", vehicle " << i;
                if (here & q) return -1;
                here = uint8_t(here | q);
                for (int k = 0; countTick && k < v->m_ReservationQty && k < 12; ++k) {
                    const CCellReservation& r = v->m_Reservations[k];
                    if (r.m_X == 255) break;
                    if (!r.m_pTile || r.m_X >= 200 || r.m_Y >= 160) continue;
                    for (int b = 0; b < 4; ++b)
                        if (r.m_Bits & (1u << b)) ++counts[size_t((r.m_Y * 200 + r.m_X) * 4 + b)];
                }
                standing[i] = v->m_Pos == last[i] ? standing[i] + 1 : 0;
                longest = std::max(longest, standing[i]);
                last[i] = v->m_Pos;
            }
            if (!countTick) continue;
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 200; ++x) {
                    CStreetTile* t = Street(x, y);
                    if (!t) continue;
                    for (int b = 0; b < 4; ++b) {
                        const int n = counts[size_t((y * 200 + x) * 4 + b)];
                        const uint32_t held = (t->m_Word >> kShift[b]) & 15;
                        EXPECT_EQ(held, uint32_t(std::min(n, 15))) << "counter at " << x << "," << y << " tick " << tick;
                        if (held != uint32_t(std::min(n, 15))) return -1;
                    }
                }
        }
        std::printf("longest standing time of a driving vehicle: %d ticks\n", longest);
        RecordProperty("LongestStanding", longest);
        return longest;
    }
};

TEST_F(TrafficSoakTest, AHundredVehiclesKeepTheTrafficWordConsistent) {
    const int longest = Run(50000);
    EXPECT_GE(longest, 0);
    EXPECT_LT(longest, 1000);
}

// The same for a longer while.
TEST_F(TrafficSoakTest, AHundredVehiclesKeepTheTrafficWordConsistentForLong) {
    const int longest = Run(100000);
    EXPECT_GE(longest, 0);
    EXPECT_LT(longest, 3000);
}

// Four ends of the week: each leaves the traffic word as the vehicles hold it, and the
// vehicles that are not parked for good drive on from their destinations.
TEST_F(TrafficSoakTest, TheEndsOfTheWeekGiveEveryReservationBackAndTheVehiclesDriveOn) {
    const int longest = Run(50000, 4);
    EXPECT_GE(longest, 0);
    EXPECT_LT(longest, 1000);
}

}  // namespace

namespace {

// As a new city parks them, about one vehicle in seven stays parked for good in its lane; the
// others pass it, and a stopover planned on its tile is driven past rather than waited out
// behind the vehicles queued after it.
class TrafficParkedForGoodTest : public HundredVehicles {};

TEST_F(TrafficParkedForGoodTest, TheRoamingVehiclesNeverStandForEverBesideThem) {
    ParkHundred(false);
    if (HasFatalFailure()) return;
    std::vector<int> standing(m_Vehicles.size(), 0);
    std::vector<CMapPos> last(m_Vehicles.size());
    int forGood = 0;
    for (auto& v : m_Vehicles) forGood += (v->m_Flags2 & 0x80) != 0;
    ASSERT_GT(forGood, 5);
    for (int tick = 0; tick < 20000; ++tick) {
        for (auto& v : m_Vehicles) v->Tick();
        for (size_t i = 0; i < m_Vehicles.size(); ++i) {
            CVehicle* v = m_Vehicles[i].get();
            standing[i] = v->m_Pos == last[i] ? standing[i] + 1 : 0;
            last[i] = v->m_Pos;
            if (v->m_Flags2 & 0x80) continue;
            ASSERT_LT(standing[i], 1500) << "vehicle " << i << " at " << v->m_Pos.m_X << "," << v->m_Pos.m_Y
                                         << " since tick " << tick - standing[i];
        }
    }
}

}  // namespace
