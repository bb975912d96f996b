// The goals with which a computer gang builds up its own strength: "Make me Strong" and the
// territory, weapon and vehicle goals under it.
#include <cstdio>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/city.h"
#include "map/building.h"
#include "movement/vehicle_kinds.h"

namespace {

// Stock counters by weapon kind (the stock holds kinds 10, 9, 2, 1, 3) and the price of each
// kind in the city's equipment prices (kinds 10, 3, 1, 2, 9).
enum { kStock10 = 0, kStock9 = 1, kStock2 = 2, kStock1 = 3, kStock3 = 4 };
// Stock and prices list the weapon kinds in different orders, so the index is translated: stock 1
// (kind 9) reads price 4. Without a city the price is 0, which PlanBuyWeapons treats as free.
int32_t WeaponPrice(int stock) {
    static constexpr int kPriceOf[5] = {0, 4, 3, 2, 1};
    return g_pCity ? g_pCity->m_EquipmentPrices[kPriceOf[stock]] : 0;
}

/// The gang's attack count on the tile 0..3 (the plot keeps it in the gang's bit position).
int AttackCountAt(const CMapPos& pos, int gang) {
    auto* plot = g_pCity ? PlotOf(g_pCity->GetTile(pos.m_X, pos.m_Y)) : nullptr;
    // Each gang has two bits, so gang 2 shifts by 4 and a stored 0x20 reads as 2. The gang must be
    // 0 to 3, and 0 comes back when there is no plot.
    return plot ? (plot->GetAttackCount(gang) >> (2 * gang)) & 3 : 0;
}

// Budget and cash must fall together, or the planner would go on counting money already spent.
void Pay(CGangLeader& g, int32_t amount) {
    g.m_Budget -= amount;
    g.m_Cash -= amount;
}

int IncomeGroupOf(CMapTile* t) {
    auto* b = BuildingOf(t);
    const CEconomicsRecord* r = b && g_pCity ? g_pCity->m_Economy.GetRecord(b->GetBusinessType()) : nullptr;
    return r ? r->m_bIncomeGroup : 0;
}

}  // namespace

// Positive when the other building is in the higher income group: pivot 2 and other 5 give 3.
// Tiles without a building or record count as group 0.
int32_t CompareByIncomeGroupDescending(CMapTile* const* pivot, CMapTile* const* other, void*) {
    return IncomeGroupOf(*other) - IncomeGroupOf(*pivot);
}

uint8_t CGoal::PlanMakeMeStrong(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 0;
    // 1. How far the others are ahead in men, and whether one holds a fifth more ground.
    const int32_t men = m_pGang->GetManpower(), blocks = m_pGang->m_Territory.CountSet();
    int32_t shortfall = 0;
    bool expand = false;
    for (int i = 0; i < 4; ++i) {
        CGangLeader* g = g_pCity->GetGangLeader(i);
        if (!g) continue;
        const int32_t m = g->GetManpower();
        // The leads of all stronger gangs add up: with 10 men against 13 and 12 the shortfall is
        // 5, just enough for goal type 30 below. The gang's own turn adds nothing.
        if (m > men) shortfall += m - men;
        // Whole-number arithmetic: 10 blocks give a limit of 12, so a rival needs 13 to set off
        // expansion.
        if (blocks * 120 / 100 < g->m_Territory.CountSet()) expand = true;
    }
    // 2.
    BeginReplanning();
    Trace("\tRe-Planning make me strong");
    // 3.
    bool planned = false;
    for (int type : {14, 24, 30, 31, 41, 45, 46}) {
        // A goal type that is still there from earlier planning isn't started twice.
        if (HasGoalOfType(type)) continue;
        if (type == 30 && shortfall < 5) continue;
        if (type == 14 && !expand) {
            delete new CGoal(type, m_pGang, m_pTree, 0);
            continue;
        }
        const uint8_t r = RunChild(type, list, [type](CGoal& c) {
            // The 10 goes into the data slot from which PlanExpandTerritory reads the blocks to
            // gain.
            if (type == 14) c.SetDataShort(0, 10);
        });
        if (r != 0) planned = true;
    }
    // 4.
    if (planned) {
        Trace("\tPlanned");
        return 1;
    }
    // Nothing new was started, but children from earlier planning still keep this goal going.
    if (m_ChildCount) {
        Trace("\tNot planned but waiting for children");
        return 1;
    }
    Trace("\tFailed");
    return 0;
}

uint8_t CGoal::PlanExpandTerritory(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    const int16_t now = static_cast<int16_t>(m_pGang->m_Territory.CountSet());
    // While slot 2 is 0, slot 0 holds a gain, and the current size turns it into a fixed target. A
    // gain of 10 at 30 blocks makes 40; at 34 blocks the child is later asked for the missing 6.
    if (GetDataShort(2) == 0) SetDataShort(0, static_cast<int16_t>(GetDataShort(0) + now));
    SetDataShort(2, now);
    const int wanted = GetDataShort(0), last = GetDataShort(2);
    char line[48];
    std::snprintf(line, sizeof line, "\tblocks to expand = %d", wanted - last);
    Trace(line);
    if (last >= wanted) {
        m_bPlanned = 1;
        return 2;
    }
    const uint8_t r =
        RunChild(15, list, [gain = static_cast<int16_t>(wanted - last)](CGoal& c) { c.SetDataShort(0, gain); });
    if (r == 1) m_bPlanned = 1;
    // A child that is done at once doesn't finish this goal: 1 is still returned, and success is
    // reported by the block count above.
    if (r == 2) m_bPlanned = 0;
    return r == 0 ? 0 : 1;
}

uint8_t CGoal::PlanConsolidateTerritory(CList<CGoalOrder>& list) {
    // Set before the gang test, so every path returns 1 with the goal unplanned and due for
    // replanning.
    m_bPlanned = 0;
    m_bReplan = 1;
    if (!m_pGang) return 1;
    CGangLeader& gang = *m_pGang;
    const int own = gang.m_GangNumber & 3;
    auto propose = [&](int type, const CMapPos& at, int people) {
        CGoalOrder* p = NewOrder(type);
        p->m_Order.m_TargetPos = at;
        OrderPeople(p->m_Order) = static_cast<uint8_t>(people);
        Propose(list, p);
    };
    // 1.-2. Men in front of the headquarters and guards inside, more the more it was attacked.
    m_PriorityOffset = -2;
    const CMapPos hq = gang.m_BasePos;
    // A copy is moved to the street, because hq is still needed as the target of the inside guards
    // and the patrol.
    CMapPos street = hq;
    if (street.MoveOutsideSiteFor(own)) {
        // An attack count of 2 gives one street order for 3 people and five inside orders for 4
        // each. The count is read at the headquarters, not at the street position.
        propose(0, street, AttackCountAt(hq, own) + 1);
        for (int n = 0; n < AttackCountAt(hq, own) + 3; ++n) propose(1, hq, 4);
    }
    // 3. A patrol over the headquarters' block.
    CGoalOrder* patrol = NewOrder(14);
    patrol->m_Order.m_Area.Resize(40, 32);
    // The patrol grid has one bit per block of 5 by 5 tiles: a headquarters at (57, 23) sets bit
    // (11, 4).
    patrol->m_Order.m_Area.SetBit(hq.m_X / 5, hq.m_Y / 5);
    OrderPeople(patrol->m_Order) = 2;
    Propose(list, patrol);
    // 4.
    m_PriorityOffset = 0;
    // 5.-6. Guards for the buildings, the best earners first.
    if (gang.m_RunBuildings.m_Count > 1) gang.m_RunBuildings.Sort(CompareByIncomeGroupDescending, nullptr);
    for (CMapTile* t : gang.m_RunBuildings) {
        if (!t) continue;
        CMapPos at;
        at.m_X = t->m_X;
        at.m_Y = t->m_Y;
        const int people = AttackCountAt(at, own) + 1;
        // Unlike at the headquarters, the inside guards are proposed even when no street position
        // is found.
        propose(1, at, people);
        CMapPos front = at;
        if (front.MoveOutsideSiteFor(own)) propose(0, front, people);
    }
    return 1;
}

// Arms the unarmed first and improves the mix of weapons after that. The result is 0 even after a
// purchase; 1 is returned just when a money child was started.
uint8_t CGoal::PlanBuyWeapons(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CGangLeader& gang = *m_pGang;
    int32_t* stock = gang.m_Stock;
    const int32_t total = stock[kStock10] + stock[kStock9] + stock[kStock2] + stock[kStock1] + stock[kStock3];
    const int32_t unarmed = gang.GetManpower() - total;
    if (unarmed > 0) {
        const int32_t price = WeaponPrice(kStock9);
        // This test also keeps a price of 0 out of the divisions below.
        if (price <= 0) {  // free weapons: every man gets one
            stock[kStock9] += unarmed;
            return 0;
        }
        if (unarmed < gang.m_Budget / price) {
            Pay(gang, unarmed * price);
            stock[kStock9] += unarmed;
            return 0;
        }
        // Buys what the budget allows and has a child raise money. With 10 unarmed, a price of 100
        // and a budget of 450, 4 are bought and the child is given 1000, the sum for all 10.
        const int32_t n = gang.m_Budget / price;
        Pay(gang, n * price);
        stock[kStock9] += n;
        const int32_t wanted = unarmed * price;
        if (RunChild(1, list, [wanted](CGoal& c) { c.SetDataInt(0, wanted); }, true) == 0) return 0;
        m_bPlanned = 1;
        return 1;
    }
    // Every man is armed: better weapons, a pair at a time.
    if (3 * stock[kStock9] <= total) return 0;
    const int32_t rest = total - stock[kStock9];
    // Percentage among the weapons other than kind 9. With none of those it gives 0, which avoids
    // a division by zero and makes kind 1 the first choice.
    auto share = [rest](int32_t n) { return rest < 1 ? 0 : n * 100 / rest; };
    // The first kind below its share is bought, and kind 2 when none is. With 20 such weapons, 5
    // of kind 1 make 25 percent and pass, while 7 of kind 3 make 35 and are topped up.
    int kind = kStock2;
    if (share(stock[kStock1]) < 25) kind = kStock1;
    else if (share(stock[kStock3]) < 40) kind = kStock3;
    else if (share(stock[kStock10]) < 15) kind = kStock10;
    const int32_t pair = 2 * WeaponPrice(kind);
    if (pair < gang.m_Budget) {
        Pay(gang, pair);
        stock[kind] += 2;
    }
    return 0;
}

uint8_t CGoal::PlanBuyVehicles(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity || !m_pGang->m_PlanningWords[0]) return 0;
    CGangLeader& gang = *m_pGang;
    const int32_t car = g_pCity->m_VehiclePrices[0], roadster = g_pCity->m_VehiclePrices[2];
    uint8_t model = 0;
    // With prices of 500 for the car and 800 for the roadster, a budget of 400 starts a money goal
    // for 800, 600 buys the car, and 900 leaves the choice to chance.
    if (gang.m_Budget < roadster) {
        if (gang.m_Budget < car) {
            if (RunChild(1, list, [roadster](CGoal& c) { c.SetDataInt(0, roadster); }, true) == 0) return 0;
            m_bPlanned = 1;
            return 1;
        }
    } else if (GameRandom() & 1) {
        model = 1;
    }
    // The model chosen above decides the price, so it must be settled before paying.
    Pay(gang, model ? roadster : car);
    auto* v = new CCar;
    v->SetModel(model);
    gang.m_Vehicles.AddUnique(v);
    v->ParkNear(gang.m_BasePos);  // it waits for its crew at the headquarters
    v->m_Flags |= 4;
    return 2;
}
