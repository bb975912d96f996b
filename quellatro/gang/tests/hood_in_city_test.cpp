// Hoods in a new game's city: the city's tick reaches every gang's hoods through their gang,
// a hood shot down falls, dies and is reported "DEAD!" to his gang, and a gangster finds the
// next site of an order over an area.
#include <gtest/gtest.h>

#include "ai/gang_leader.h"
#include "city/tests/new_city_fixture.h"
#include "foundation/random.h"
#include "gang/lieutenant.h"
#include "map/map_tile.h"
#include "gang/gangster.h"
#include "people/action.h"
#include "people/task.h"
#include "weekly/message_log.h"

namespace {

class HoodInCityTest : public NewCityFixture {
protected:
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i) C().Tick();
    }
};

TEST_F(HoodInCityTest, TheCitysTickReachesEveryGangsHoodsAndAShotHoodDiesDead) {
    ASSERT_EQ(Build(5), 1);
    city& c = C();
    c.m_WeekLength = 0xFFFFFFFFu;  // the week does not end inside the run
    c.m_WeekEnding = 0;
    c.m_TickStep = 10;
    std::vector<CHood*> hoods;
    for (CGangLeader* g : c.m_Gangs)
        for (CGangMember* m : g->m_Members)
            if (m->m_Kind == 29) hoods.push_back(static_cast<CHood*>(m));
    ASSERT_FALSE(hoods.empty());
    // Each is given an empty task, as an order that has run out leaves it.
    for (CHood* h : hoods) h->EnsureTask();
    Run(40);
    for (CHood* h : hoods) {
        SCOPED_TRACE(h->m_Id);
        CAction* front = h->FrontStep();
        ASSERT_NE(front, nullptr) << "the hood's own tick gave him a wait";
        EXPECT_EQ(front->m_Kind, GOAL_STOP);
        EXPECT_EQ(h->m_pTask->m_Order.m_Type, 4);
        EXPECT_EQ(h->IsAlive(), 1);
    }
    CHood* shot = hoods.front();
    const int gang = shot->GetGang();
    shot->Die();
    EXPECT_EQ(shot->GetStatus(), kDying);
    for (int i = 0; i < 200 && shot->GetStatus() != kDead; ++i) C().Tick();
    EXPECT_EQ(shot->GetStatus(), kDead);
    bool dead = false;
    for (const CListNode<CLogMessage>* n = c.m_MessageLogs[gang]->m_Categories[CMessageLog::CategoryOf(1)].m_Head;
         n; n = n->m_Next)
        dead |= n->m_Element && n->m_Element->m_Kind == 1;
    EXPECT_TRUE(dead) << "DEAD!";
    EXPECT_FALSE(ListContains(c.m_Gangs[gang]->m_Members, static_cast<CGangMember*>(shot)));
}

/// The search as the rings define it, every ring tile tested until one passes or the rings
/// cover the map: what the bounded search must find, with the same draws.
CMapPos EveryRingTile(CGangster& g) {
    const int x = g.m_Pos.m_X, y = g.m_Pos.m_Y, wide = 200, high = 160;
    CMapPos out;
    auto hit = [&](int tx, int ty) {
        if (!g.IsOrderTargetTile(tx, ty)) return false;
        out = CMapPos(int16_t(tx), int16_t(ty), 48, 48);
        return true;
    };
    for (int i = 1;; ++i) {
        if (x - i < 0 && x + i >= wide && y + i >= high && y - i < 0) return g.m_Pos;
        if (hit(x, y + i) || hit(x, y - i) || hit(x + i, y) || hit(x - i, y)) return out;
        for (int j = 1; j < i; ++j)
            if (hit(x + j, y + i) || hit(x + j, y - i) || hit(x - j, y + i) || hit(x - j, y - i) ||
                hit(x + i, y + j) || hit(x + i, y - j) || hit(x - i, y + j) || hit(x - i, y - j))
                return out;
        if (hit(x + i, y + i) || hit(x + i, y - i) || hit(x - i, y + i) || hit(x - i, y - i)) return out;
    }
}

TEST_F(HoodInCityTest, FindTargetTileNearFindsWhatEveryRingTileTestedFindsWithTheSameDraws) {
    ASSERT_EQ(Build(5), 1);
    city& c = C();
    CGangLeader* gang = c.m_Gangs[1];
    CGangster* g = nullptr;
    for (CLieutenant* l : gang->m_Lieutenants)
        if (!g) g = l;
    ASSERT_NE(g, nullptr);
    g->EnsureTask();
    // A business with a street door in the south-east, far from the north-west corner.
    int shopX = -1, shopY = -1;
    for (int y = 159; y >= 80 && shopX < 0; --y)
        for (int x = 199; x >= 100 && shopX < 0; --x)
            if (CMapTile* t = c.GetTile(x, y); t && t->GetKind() == kTileBusiness &&
                                             CMapPos(int16_t(x), int16_t(y), 48, 48).HasStreetDoor())
                shopX = x, shopY = y;
    ASSERT_GE(shopX, 0);
    const int bx = shopX / 5, by = shopY / 5;
    struct Case {
        const char* what;
        int type;
        int x0, y0, x1, y1;  // the area's set cells, at the order's resolution; none when x1 < x0
        int atX, atY;
        bool found;
    };
    const Case cases[] = {
        {"extorting in the far shop's block", 18, bx * 5, by * 5, bx * 5 + 4, by * 5 + 4, 2, 2, true},
        {"recruiting around the gangster", 15, 40, 40, 70, 70, 55, 55, true},
        {"recruiting from the map's far corner", 15, bx * 5, by * 5, bx * 5 + 4, by * 5 + 4, 199, 0, true},
        {"intimidating along a street", 19, 0, 50, 199, 50, 100, 20, false},
        {"exploring the far block", 12, bx, by, bx, by, 3, 3, true},
        {"collecting over a quarter", 7, 0, 0, 19, 15, 60, 60, false},
        {"an order over no area", 15, 0, 0, -1, -1, 80, 80, false},
        {"an order type without sites", 3, 0, 0, 199, 159, 80, 80, false},
    };
    const CMapPos home = g->m_Pos;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        COrder& o = g->m_pTask->m_Order;
        o.m_Type = uint8_t(k.type);
        const bool byBlock = k.type == 7 || k.type == 12;
        o.m_Area.Resize(byBlock ? 40 : 200, byBlock ? 32 : 160);
        if (k.x1 >= k.x0) o.m_Area.SetRect(k.x0, k.y0, k.x1, k.y1);
        g->m_Pos = CMapPos(int16_t(k.atX), int16_t(k.atY), 48, 48);
        GameRandomSeed(4711);
        const CMapPos found = g->FindTargetTileNear();
        const uint32_t after = GameRandomState();
        GameRandomSeed(4711);
        const CMapPos expected = EveryRingTile(*g);
        EXPECT_EQ(found, expected);
        EXPECT_EQ(after, GameRandomState());
        EXPECT_EQ(found != g->m_Pos, k.found);
        EXPECT_NE(after, 4711u) << "the door tests outside the area drew too";
    }
    g->m_Pos = home;
}

}  // namespace
