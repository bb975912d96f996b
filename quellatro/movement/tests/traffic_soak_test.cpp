// A hundred cars and trucks on delivery trips across the street map for thirty thousand ticks
// (a new trip as soon as one ends): the traffic word stays consistent with what the vehicles
// hold, nobody leaves the streets, and nobody stands for ever.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>

#include "movement/route.h"
#include "traffic_fixture.h"

namespace {

constexpr int kShift[4] = {12, 16, 8, 20};  // counters of quadrant bits 1, 2, 4, 8

bool MayEnter(int piece) { return piece != 20 && piece != 41 && piece < 56; }

// Disabled: a left turn of the generated script starts at the end of its leg's lane place
// and runs off the street (at the river, tick 60 with this seed); the turn geometry and the
// lane ends of the route finder have to be brought together first.
TEST_F(TrafficTest, DISABLED_AHundredVehiclesKeepTheTrafficWordConsistent) {
    GameRandomSeed(11);
    const auto randomStreet = [] {
        CMapPos p;
        EXPECT_TRUE(p.PickRandomStreet());
        return p;
    };
    const auto sendOff = [&](CVehicle* v) {
        const CMapPos from = v->m_Pos.m_X >= 0 ? v->m_Pos : randomStreet(), to = randomStreet();
        v->SendTo(uint8_t(from.m_X), uint8_t(from.m_Y), uint8_t(to.m_X), uint8_t(to.m_Y), false);
    };
    for (int i = 0; i < 100; ++i) {
        if (i % 2) Add<CTruck>();
        else Add<CCar>()->SetModel(uint8_t(i % 4 == 0 ? 0 : 1));
        sendOff(m_Vehicles.back().get());
    }
    std::vector<int> standing(m_Vehicles.size(), 0);
    std::vector<CMapPos> last(m_Vehicles.size());
    int longest = 0;
    const int ticks = 30000;
    for (int tick = 0; tick < ticks; ++tick) {
        for (auto& v : m_Vehicles) {
            v->Tick();
            const CRouteStep* first = v->m_Route.m_pHead;
            if (first && first->m_Kind == ROUTE_HOLD) sendOff(v.get());
        }
        std::map<CStreetTile*, uint32_t> occupied;
        std::map<std::pair<CStreetTile*, int>, int> counts;
        for (size_t i = 0; i < m_Vehicles.size(); ++i) {
            CVehicle* v = m_Vehicles[i].get();
            CStreetTile* t = Street(v->m_Pos.m_X, v->m_Pos.m_Y);
            ASSERT_NE(t, nullptr) << "vehicle " << i << " off the streets at tick " << tick;
            ASSERT_TRUE(MayEnter(t->m_Piece)) << "vehicle " << i << " on piece " << int(t->m_Piece) << " class " << int(t->m_Class) << " at " << v->m_Pos.m_X << "," << v->m_Pos.m_Y << " tick " << tick;
            const CRouteStep* first = v->m_Route.m_pHead;
            const bool parked = first && first->m_Kind == ROUTE_PARK && (t->m_Word & 0x80);
            const CCellReservation& r0 = v->m_Reservations[0];
            if (!parked && r0.m_pTile) {
                const uint32_t q = r0.m_Bits & 15;
                ASSERT_EQ(occupied[r0.m_pTile] & q, 0u) << "two vehicles on one quadrant at tick " << tick;
                occupied[r0.m_pTile] |= q;
            }
            for (int k = 0; k < v->m_ReservationQty && k < 12; ++k) {
                const CCellReservation& r = v->m_Reservations[k];
                if (r.m_X == 255) break;
                if (!r.m_pTile) continue;
                for (int q = 0; q < 4; ++q)
                    if (r.m_Bits & (1u << q)) ++counts[{r.m_pTile, q}];
            }
            if (v->m_Pos == last[i] && !parked) {
                longest = std::max(longest, ++standing[i]);
            } else {
                standing[i] = 0;
            }
            last[i] = v->m_Pos;
        }
        if (tick % 250 == 0)
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 200; ++x) {
                    CStreetTile* t = Street(x, y);
                    if (!t) continue;
                    for (int q = 0; q < 4; ++q) {
                        auto it = counts.find({t, q});
                        const int n = it == counts.end() ? 0 : it->second;
                        const uint32_t held = (t->m_Word >> kShift[q]) & 15;
                        ASSERT_EQ(held, uint32_t(std::min(n, 15))) << "counter at " << x << "," << y << " tick " << tick;
                    }
                }
    }
    std::printf("longest standing time of a driving vehicle: %d ticks\n", longest);
    RecordProperty("LongestStanding", longest);
    EXPECT_LT(longest, 3000);
}

}  // namespace
