// The goals with which a computer gang earns money and manages its property: raising money by
// its character, legal and illegal businesses, protection, robbery and extortion, buying and
// selling sites; with the searches, scorings and sort orders they share.
#include "ai/goals_business.h"

#include <cstdlib>
#include <vector>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "ai/money_tables.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "foundation/spiral_search.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/premises.h"
#include "map/street_tile.h"

using namespace goalmap;

// ---- the map questions ----

namespace goalmap {

CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

int KindAt(CMapTile* t) { return t ? t->GetKind() : -1; }

// The door is looked up on a copy of the position, and street is written only on success. A
// caller's position therefore stays as it was when the answer is 0.
int HasReachableDoor(CMapTile* t, int gang, CMapPos* street) {
    if (!t) return 0;
    CMapPos p(t->m_X, t->m_Y, 48, 48);
    if (!p.MoveToSiteEntrance(gang)) return 0;
    if (street) *street = p;
    return 1;
}

// An empty plot counts whoever runs it, so a caller that cares who holds the land must test the
// runner as well. On other tiles the plot must be vacant.
int IsForSale(CMapTile* t) {
    if (!t) return 0;
    if (t->GetKind() == kTilePlot) return 1;
    auto* p = PlotOf(t);
    return p && p->IsVacant();
}

// A missing tile answers 0, as a tile run by a gang does, so callers can use a positive answer
// without a null test of their own.
int RunByNoGang(CMapTile* t) {
    if (!t) return 0;
    for (int g = 0; g < 4; ++g)
        if (t->IsRunByGang(g)) return 0;
    return 1;
}

// True when the entrance lookup, which takes x and y by reference, leaves both coordinates
// unchanged. ExtortTargetCallback and FindRobberyTargets use it to pass over tiles whose entrance
// lies elsewhere.
int IsOwnEntrance(CMapTile* t) {
    if (!t) return 0;
    int x = t->m_X, y = t->m_Y;
    GetEntrancePosition(x, y);
    return x == t->m_X && y == t->m_Y;
}

// A cell is 5 x 5 tiles, so tile (12, 7) belongs to cell (2, 1). Negative coordinates are refused
// before the division, because -3 / 5 is 0 in C++ and would read the first cell.
int DistrictOfTile(int x, int y) {
    CMapCell* c = g_pCity && x >= 0 && y >= 0 ? g_pCity->GetCell(x / 5, y / 5) : nullptr;
    return c ? c->m_District : 0;
}

// Only the upper four bits of the district byte count, and they raise the cost from its plain
// figure up to double. With cost 300 and byte 112 the step is 112 / 16 = 7, which gives 300 * 22 /
// 15 = 440. The product is taken in 64 bits so that a large cost does not overflow before the
// division.
int32_t Scaled(int32_t cost, int districtByte) {
    return static_cast<int32_t>(static_cast<int64_t>(cost) * (districtByte / 16 + 15) / 15);
}

CEconomicsRecord* LegalRecord(int type) { return g_pCity ? g_pCity->m_Economy.GetRecord(type) : nullptr; }

// The price is kept in the land value of record 150, just past the business types 0..149 that the
// loops in this code walk through.
int32_t PremisesPrice() {
    const CEconomicsRecord* r = LegalRecord(150);
    return r ? r->m_nLandValue : 0;
}

// The range test is what lets callers pass the type 150 that BusinessTypeOf returns for a tile
// without a building: it reads as no suspicion instead of running past the table.
int Suspicion(int type, int kind) {
    if (!g_pCity || type < 0 || type >= 150 || kind < 0 || kind >= 15) return 0;
    return g_pCity->m_BusinessSuspicion[type][kind];
}

// Demand as a percentage of supply: demand 45 against supply 30 gives 150. A missing record or a
// supply of 0 gives 0, which avoids the division and makes PlanSellBusiness treat the market as
// weak.
int32_t MarketPercent(int type) {
    const CEconomicsRecord* r = LegalRecord(type);
    if (!r || r->m_nSupply == 0) return 0;
    return static_cast<int32_t>(static_cast<int64_t>(r->m_nDemand) * 100 / r->m_nSupply);
}

// Mode 2 prices premises and ignores the type; mode 3 prices the legal business of that type. Both
// are scaled by the tile's district, and other modes cost 0. The same two numbers go into m_ParamD
// of the set-up orders.
int32_t SetUpCost(CMapTile* t, int mode, int type) {
    if (!t) return 0;
    const int district = DistrictOfTile(t->m_X, t->m_Y);
    if (mode == 2) return Scaled(PremisesPrice(), district);
    const CEconomicsRecord* r = mode == 3 ? LegalRecord(type) : nullptr;
    return r ? Scaled(r->m_nLandValue, district) : 0;
}

// Finds how much ground one order covers by measuring a trial order over the whole map and
// dividing in proportion to an effort of 11000. If the 40 x 32 grid came to an effort of 22000,
// the answer would be 1280 * 11000 / 22000 = 640 cells.
int CellsPerOrder(int orderType) {
    int w, h;
    switch (orderType) {
        // These order types work on the grid of cells and the next group on the grid of tiles, so
        // the answer counts cells for the first and tiles for the second.
        case 7: case 12: case 14: w = 40, h = 32; break;
        case 15: case 18: case 19: w = 200, h = 160; break;
        default: return 1;
    }
    COrder test;
    test.m_Type = static_cast<uint8_t>(orderType);
    test.m_TargetPos = CMapPos(100, 80, 48, 48);
    test.m_Area.Resize(w, h);
    test.m_Area.SetAll();
    const int32_t effort = test.GetEffort(test.m_TargetPos, 0);
    // An effort of 0 would divide by zero below, so the smallest useful answer is given instead.
    if (effort < 1) return 1;
    return static_cast<int>(static_cast<int64_t>(w) * h * 11000 / effort);
}

// Tries random tiles in a square that widens by one tile on each side after every five tries:
// tries 0 to 4 reach 1 tile away, tries 5 to 9 reach 2, and the last ones 200. If no try succeeds
// the position stays unchanged, and the caller gets no sign of it.
void FindNearbyFreeTile(CMapPos& pos) {
    for (int n = 0; n < 1000; ++n) {
        const int step = n / 5 + 1;
        const int x = pos.m_X + GameRandom() % (2 * step + 1) - step;
        const int y = pos.m_Y + GameRandom() % (2 * step + 1) - step;
        CMapTile* t = TileAt(x, y);
        // The position is written only after a real tile was found, so a random point off the map
        // cannot end up in it.
        if (t && RunByNoGang(t)) {
            pos.m_X = static_cast<int16_t>(x);
            pos.m_Y = static_cast<int16_t>(y);
            return;
        }
    }
}

// A tile without a plot has the price 0 and so passes a budget test; callers must have checked
// what kind of tile it is beforehand.
int32_t PriceOf(CMapTile* t) {
    auto* p = PlotOf(t);
    return p ? p->GetDistrictValue() : 0;
}

}  // namespace goalmap

namespace {

int IncomeGroupOf(CMapTile* t) {
    auto* b = BuildingOf(t);
    const CEconomicsRecord* r = b ? LegalRecord(b->GetBusinessType()) : nullptr;
    return r ? r->m_bIncomeGroup : 0;
}

// 150 lies outside the business types 0..149 and stands for no business here.
int BusinessTypeOf(CMapTile* t) {
    auto* b = BuildingOf(t);
    return b ? b->GetBusinessType() : 150;
}

/// The gang's attack count on the tile 0..3.
int AttackCountOn(CMapTile* t, int gang) {
    // Each gang has two bits, gang 0 the lowest pair. For gang 2 the shift is 4, so a value of
    // 0x20 gives 2.
    auto* p = PlotOf(t);
    return p ? (p->GetAttackCount(gang) >> (2 * gang)) & 3 : 0;
}

// The order is already in the list when it is returned. Callers go on to fill in its remaining
// fields through the pointer, so it must stay the same object.
CGoalOrder* ProposeAtTile(CGoal& goal, CList<CGoalOrder>& list, int orderType, const CMapTile* t) {
    CGoalOrder* p = goal.NewOrder(orderType);
    p->m_Order.m_TargetPos = CMapPos(t->m_X, t->m_Y, 48, 48);
    CGoal::Propose(list, p);
    return p;
}

/// Runs a goal of the type once and deletes it; its answer.
uint8_t RunOnce(CGoal& goal, int type, CList<CGoalOrder>& list) {
    // The child lives on the stack and does not join m_Children. What outlasts the call is the
    // orders it put in the list and whatever it changed in the gang or the city.
    CGoal child(type, goal.m_pGang, goal.m_pTree, 0);
    return child.Execute(list);
}

/// Each cell of the 5 x 5 neighbourhoods of the territory's cells once, without row 0 and
/// column 0.
template <class F>
void ForCellsNearTerritory(const CGangLeader& gang, F visit) {
    // Neighbourhoods of adjoining territory cells overlap in 20 of their 25 cells. This grid keeps
    // the visitor from seeing a cell again, so a visitor may add a new record without looking for
    // duplicates.
    CBitGrid seen(40, 32);
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy) {
            if (!gang.m_Territory.TestBit(cx, cy)) continue;
            for (int i = -2; i <= 2; ++i)
                for (int j = -2; j <= 2; ++j) {
                    const int dx = cx + i, dy = cy + j;
                    // The range tests must stand before the TestBit call, since dx and dy can fall
                    // outside the grid at the edge of the map.
                    if (dx <= 0 || dx >= 40 || dy <= 0 || dy >= 32 || seen.TestBit(dx, dy)) continue;
                    seen.SetBit(dx, dy);
                    visit(dx, dy);
                }
        }
}

// The middle tile of the cell's inner 3 x 3 block: cell (3, 4) gives tile (17, 22). The searches
// for premises sites look at this tile alone.
CMapTile* CentreOf(int cx, int cy) { return TileAt(cx * 5 + 2, cy * 5 + 2); }

// The record is allocated here and belongs to the list. Whoever made the list has to call
// DeleteAll on it, as PlanSetUpIllegal does after each phase; the tile itself is only pointed to.
void AddSite(CList<CSiteRecord>& sites, CMapTile* t) {
    auto* s = new CSiteRecord;
    s->site = t;
    sites.AddUnique(s);
}

int IsFreeBuilding(CMapTile* t, int gang) {
    return KindAt(t) == kTileBusiness && RunByNoGang(t) && HasReachableDoor(t, gang);
}

// ---- the spiral searches ----

struct ExtortSearch {
    CGangLeader* gang;
    CBitGrid* area;
    int32_t limit;
    int32_t found;
};
// Collects tiles the gang could extort. Answering 1 lets the spiral go on, also for a tile that
// does not qualify or lies off the map; 0 ends it, here once the limit is reached.
int ExtortTargetCallback(int x, int y, void* c1, void*, void*, void*) {
    auto* s = static_cast<ExtortSearch*>(c1);
    if (s->found >= s->limit) return 0;
    if (x < 0 || y < 0 || x >= 200 || y >= 160) return 1;
    // The gang's own grid outlives the search, so a tile chosen in an earlier plan is passed over
    // while its mark stands. The area holds this plan's tiles alone.
    if (s->area->TestBit(x, y) || s->gang->m_TileGridA.TestBit(x, y)) return 1;
    CMapTile* t = TileAt(x, y);
    const int kind = KindAt(t);
    if ((kind != kTileBusiness && kind != kTileCivilian) || !IsOwnEntrance(t)) return 1;
    const int g = s->gang->m_GangNumber;
    // Left out are tiles without a door this gang can reach, tiles run by a gang, and tiles this
    // gang already owns.
    if (!HasReachableDoor(t, g) || !RunByNoGang(t) || t->IsOwnedByGang(g)) return 1;
    s->area->SetBit(x, y);
    s->gang->m_TileGridA.SetBit(x, y);
    ++s->found;
    return 1;
}

struct SiteSearch {
    CGangLeader* gang;
    CMapTile* found;
};
// Runs over cells, not tiles, and accepts only those in the gang's territory. The first tile of a
// cell that is for sale, without a runner gang and reachable decides for the whole cell: it ends
// the search if the gang can pay, otherwise the spiral moves on to the next cell.
int PurchaseSiteCallback(int cx, int cy, void* c1, void*, void*, void*) {
    auto* s = static_cast<SiteSearch*>(c1);
    if (cx < 0 || cy < 0 || cx >= 40 || cy >= 32 || !s->gang->m_Territory.TestBit(cx, cy)) return 1;
    const int g = s->gang->m_GangNumber;
    for (int dx = 1; dx <= 3; ++dx)
        for (int dy = 1; dy <= 3; ++dy) {
            // The middle tile is not bought here; the searches through CentreOf deal with it.
            if (dx == 2 && dy == 2) continue;
            CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
            const int kind = KindAt(t);
            if (kind < 0 || kind >= 12 || (kind & 0x80) || !IsForSale(t) || t->GetRunnerGang() != 15 ||
                !HasReachableDoor(t, g))
                continue;
            // The price must be below the budget. A site that would use up the last of the money
            // is refused.
            if (PriceOf(t) < s->gang->m_Budget) {
                s->found = t;
                return 0;
            }
            return 1;  // the cell's other tiles are not looked at
        }
    return 1;
}

}  // namespace

int32_t CompareByIncomeGroupAscending(CMapTile* const* pivot, CMapTile* const* other, void*) {
    return IncomeGroupOf(*pivot) - IncomeGroupOf(*other);
}

// ---- the sort orders ----

int32_t CGoal::CompareTypes(int a, int b) {
    // A negative answer puts a first. Type 139 goes before the others, then come types in a
    // healthy market, then types that can serve as a front, and last the adjusted income group
    // decides, the higher one first.
    if (a == 139 && b != 139) return -1;
    if (b == 139 && a != 139) return 1;
    const int g = m_pGang ? m_pGang->m_GangNumber & 3 : 0;
    const int trait = m_pGang ? m_pGang->m_Character.m_Traits[1] : 0;
    struct Facts {
        int adjusted;
        bool healthy, front;
    };
    auto facts = [&](int t) {
        Facts f{0, false, false};
        const CEconomicsRecord* r = LegalRecord(t);
        if (!r) return f;
        // A type the gang already has loses the trait from its income group, which spreads the
        // gang over several types. With trait 2 a held type of group 6 counts as 4 and falls
        // behind an unheld one of group 5.
        f.adjusted = r->m_bIncomeGroup - (r->m_anGangCounts[g] != 0 ? trait : 0);
        // A market with no second figure is no market: not healthy, on every machine alike.
        f.healthy = r->m_nSupply > 0 && r->m_nDemand >= r->m_nSupply;
        // One kind of illegal business with a suspicion figure above or below 0 is enough, so the
        // loop ends at the first.
        for (int k = 0; k < 15 && !f.front; ++k) f.front = Suspicion(t, k) != 0;
        return f;
    };
    const Facts fa = facts(a), fb = facts(b);
    if (fa.healthy != fb.healthy) return fa.healthy ? -1 : 1;
    if (fa.front != fb.front) return fa.front ? -1 : 1;
    return fa.adjusted > fb.adjusted ? -1 : 1;
}

int32_t CGoal::CompareBusinessTypes(CTypeCost* const* a, CTypeCost* const* b, void* goal) {
    return static_cast<CGoal*>(goal)->CompareTypes((*a)->type, (*b)->type);
}

// Kinds that make a profit of at least 1 come before the others, whatever their income group.
// Within each half the income group decides, lowered by the trait for kinds the gang already has,
// as in CompareTypes.
int32_t CGoal::CompareIllegalKinds(CTypeCost* const* a, CTypeCost* const* b, void* goal) {
    auto* self = static_cast<CGoal*>(goal);
    if (!g_pCity || !self->m_pGang) return 0;
    const int g = self->m_pGang->m_GangNumber & 3, trait = self->m_pGang->m_Character.m_Traits[1];
    CIllegalEconomy& e = g_pCity->m_IllegalEconomy;
    auto adjusted = [&](int k) {
        const CIllegalBusinessRecord* r = e.GetRecord(k);
        return r ? r->m_bIncomeGroup - (r->m_anGangCounts[g] != 0 ? trait : 0) : 0;
    };
    const bool pa = e.GetProfit((*a)->type) >= 1, pb = e.GetProfit((*b)->type) >= 1;
    if (pa != pb) return pa ? -1 : 1;
    return adjusted((*a)->type) > adjusted((*b)->type) ? -1 : 1;
}

// Higher scores go first. Scores 1 and 4 both mean that the best tile holds a business able to
// cover the kind, so between two equal ones the higher suspicion figure wins; scores 2 and 3 have
// no such business to compare. The kind is read from m_TypeData[0], which must be set before the
// sort.
int32_t CGoal::CompareSiteScores(CSiteRecord* const* a, CSiteRecord* const* b, void* goal) {
    const CSiteRecord &x = **a, &y = **b;
    if (x.score != y.score) return x.score > y.score ? -1 : 1;
    if (x.score != 1 && x.score != 4) return 0;
    const int kind = static_cast<CGoal*>(goal)->m_TypeData[0];
    const int sx = Suspicion(BusinessTypeOf(x.best), kind), sy = Suspicion(BusinessTypeOf(y.best), kind);
    return sx == sy ? 0 : (sx > sy ? -1 : 1);
}

// ---- the searches ----

int CGoal::AnyFreeBuildingNearTerritory() {
    if (!m_pGang) return 0;
    const int g = m_pGang->m_GangNumber;
    int found = 0;
    // The walk cannot be broken off from inside the visitor. Testing found in the loop conditions
    // keeps later cells from being searched and from overwriting a hit.
    ForCellsNearTerritory(*m_pGang, [&](int cx, int cy) {
        for (int dx = 1; dx <= 3 && !found; ++dx)
            for (int dy = 1; dy <= 3 && !found; ++dy) found = IsFreeBuilding(TileAt(cx * 5 + dx, cy * 5 + dy), g);
    });
    return found;
}

// The list only points to the city's tiles, so it must be dropped without deleting its elements.
void CGoal::FindFreeBuildingsNearTerritory(CList<CMapTile>& out) {
    if (!m_pGang) return;
    const int g = m_pGang->m_GangNumber;
    ForCellsNearTerritory(*m_pGang, [&](int cx, int cy) {
        for (int dx = 1; dx <= 3; ++dx)
            for (int dy = 1; dy <= 3; ++dy) {
                CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                if (IsFreeBuilding(t, g)) out.AddUnique(t);
            }
    });
}

int CGoal::RunsMostTerritoryBuildings() {
    if (!m_pGang) return 0;
    int b = 0, r = 0;
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy) {
            if (!m_pGang->m_Territory.TestBit(cx, cy)) continue;
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                    if (KindAt(t) != kTileBusiness) continue;
                    ++b;
                    if (t->IsRunByGang(m_pGang->m_GangNumber)) ++r;
                }
        }
    // Holds for strictly more than half, even with the rounding: of 5 buildings 3 are needed (5 /
    // 2 = 2), of 4 also 3. A territory without buildings gives 0 < 0 and so answers 0.
    return b / 2 < r;
}

// On success street holds the position reached through the plot's door, not the plot itself, and
// PlanSetUpLegal sends its order there.
int CGoal::FindOwnEmptyPlot(CMapPos& street) {
    if (!m_pGang) return 0;
    const int g = m_pGang->m_GangNumber;
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy) {
            if (!m_pGang->m_Territory.TestBit(cx, cy)) continue;
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    // A middle plot is kept out because it is a place for premises;
                    // FindOwnCentrePlots picks those up.
                    if (dx == 2 && dy == 2) continue;
                    CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                    if (KindAt(t) == kTilePlot && t->IsRunByGang(g) && IsForSale(t) && HasReachableDoor(t, g, &street))
                        return 1;
                }
        }
    return 0;
}

// Looks outside the gang's territory for businesses worth robbing. Cells are ruled out first, by
// rival territory and by police heat; then each business must have its own entrance, a hostile
// runner or none, fewer than four defenders and a reachable door.
void CGoal::FindRobberyTargets(CList<CMapTile>& out) {
    if (!m_pGang || !g_pCity) return;
    CGangLeader& gang = *m_pGang;
    const int own = gang.m_GangNumber & 3;
    // Police heat: 127 and the chief's net hostility towards each gang.
    int heat[5] = {127, 127, 127, 127, 127};
    if (CPoliceChief* chief = g_pCity->m_pPoliceChief)
        for (int g = 0; g < 4; ++g) heat[g + 1] = chief->GetNetHostility(g);
    // Finds the two highest figures; the second may equal the first. Entry 0 is the plain 127 and
    // belongs to no gang, so gang g is at g + 1. Without a police chief every figure is 127, each
    // cell drops out below and the list stays empty.
    int first = 0;
    for (int i = 1; i < 5; ++i)
        if (heat[i] > heat[first]) first = i;
    int second = -1;
    for (int i = 0; i < 5; ++i)
        if (i != first && (second < 0 || heat[i] > heat[second])) second = i;
    const int m1 = heat[first], m2 = heat[second];
    auto hostile = [&](int g) { return gang.m_abStance[g] == kAggression || gang.m_abStance[g] == kWar; };
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy) {
            if (gang.m_Territory.TestBit(cx, cy)) continue;
            bool out_ = false, someGang = false;
            CMapCell* cell = g_pCity->GetCell(cx, cy);
            for (int g = 0; g < 4 && !out_; ++g) {
                CGangLeader* other = g_pCity->GetGangLeader(g);
                // Territory of a rival towards whom the gang is not hostile is left alone, except
                // when the character's level is 2.
                if (g != own && other && gang.m_Character.m_Level != 2 && other->m_Territory.TestBit(cx, cy) &&
                    !hostile(g))
                    out_ = true;
                if (cell && cell->m_OwnedTiles[g]) {
                    someGang = true;
                    // A cell drops out if a gang with one of the two highest figures owns tiles
                    // there. With figures 127, 140, 110, 127, 90 the highest are 140 and 127, so
                    // cells with tiles of gang 0 or gang 2 are out, while tiles of gangs 1 and 3
                    // do no harm.
                    if (heat[g + 1] == m1 || heat[g + 1] == m2) out_ = true;
                }
            }
            // A cell without gang tiles is judged by the plain 127: it is out when that figure is
            // among the two highest.
            if (out_ || (!someGang && (m1 == 127 || m2 == 127))) continue;
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                    if (KindAt(t) != kTileBusiness || !IsOwnEntrance(t)) continue;
                    const int runner = t->GetRunnerGang();
                    // Runner 15 passes as no gang. The test for numbers above 3 must come before
                    // hostile, which uses the runner as an index into the stances.
                    if (runner != 15 && (runner == own || runner > 3 || !hostile(runner))) continue;
                    auto* p = PlotOf(t);
                    if (!p || p->CountDefenders() >= 4 || !HasReachableDoor(t, own)) continue;
                    out.AddUnique(t);
                }
        }
}

// Looks at the whole map, not just the territory, since a plot the gang runs may lie anywhere. The
// records are new and need DeleteAll.
void CGoal::FindOwnCentrePlots(CList<CSiteRecord>& sites) {
    if (!m_pGang) return;
    for (int cy = 0; cy < 32; ++cy)
        for (int cx = 0; cx < 40; ++cx) {
            CMapTile* t = CentreOf(cx, cy);
            if (KindAt(t) == kTilePlot && t->IsRunByGang(m_pGang->m_GangNumber)) AddSite(sites, t);
        }
}

void CGoal::FindFreeCentrePlots(CList<CSiteRecord>& sites) {
    if (!m_pGang) return;
    ForCellsNearTerritory(*m_pGang, [&](int cx, int cy) {
        CMapTile* t = CentreOf(cx, cy);
        if (KindAt(t) == kTilePlot && IsForSale(t)) AddSite(sites, t);
    });
}

namespace {

/// The headquarters and every headquarters-kind premises of the gang.
std::vector<CMapPos> Bases(CGangLeader& gang) {
    // The headquarters position is put in first, so the result has at least one entry even for a
    // gang without premises.
    std::vector<CMapPos> bases{gang.m_BasePos};
    for (CMapTile* t : gang.m_Premises) {
        auto* p = dynamic_cast<CBusinessPremises*>(t);
        if (p && p->m_BusinessType == 10) bases.emplace_back(t->m_X, t->m_Y, 48, 48);
    }
    return bases;
}

bool NearBases(const std::vector<CMapPos>& bases, int cx, int cy) {
    for (const CMapPos& b : bases)
        if (std::abs(b.m_X / 5 - cx) < 8 || std::abs(b.m_Y / 5 - cy) < 8) return true;
    return false;
}

}  // namespace

void CGoal::FindOwnPremisesNearBases(CList<CSiteRecord>& sites) {
    if (!m_pGang) return;
    const std::vector<CMapPos> bases = Bases(*m_pGang);
    for (int cy = 0; cy < 32; ++cy)
        for (int cx = 0; cx < 40; ++cx) {
            if (!NearBases(bases, cx, cy)) continue;
            CMapTile* t = CentreOf(cx, cy);
            if (KindAt(t) == kTilePremises && t->IsRunByGang(m_pGang->m_GangNumber)) AddSite(sites, t);
        }
}

void CGoal::FindFreeCentrePlotsNearBases(CList<CSiteRecord>& sites) {
    if (!m_pGang) return;
    const std::vector<CMapPos> bases = Bases(*m_pGang);
    ForCellsNearTerritory(*m_pGang, [&](int cx, int cy) {
        CMapTile* t = CentreOf(cx, cy);
        if (NearBases(bases, cx, cy) && KindAt(t) == kTilePlot && IsForSale(t)) AddSite(sites, t);
    });
}

// Rates what the tiles around each centre offer as a front for the kind: 4 a suitable business the
// gang runs, 3 a plot it runs, 2 another building for sale, 1 a suitable business no gang runs.
// ProposeForSites turns each score into its own kind of order.
void CGoal::ScoreSitesForIllegalKind(CList<CSiteRecord>& sites, int kind) {
    if (!m_pGang) return;
    const int g = m_pGang->m_GangNumber;
    for (CSiteRecord* s : sites) {
        if (!s || !s->site) continue;
        // Steps back to the first tile of the cell: for x = 17 the rest is 2 and the base 15.
        const int bx = s->site->m_X - s->site->m_X % 5, by = s->site->m_Y - s->site->m_Y % 5;
        for (int dx = 1; dx <= 3; ++dx)
            for (int dy = 1; dy <= 3; ++dy) {
                if (dx == 2 && dy == 2) continue;
                CMapTile* t = TileAt(bx + dx, by + dy);
                if (!t || !HasReachableDoor(t, g)) continue;
                // Score and best tile change together, and only for a higher score, so of several
                // equal tiles the first one found stays.
                auto raise = [&](int score) {
                    if (s->score < score) s->score = static_cast<uint8_t>(score), s->best = t;
                };
                const int k = t->GetKind();
                if (k == kTilePlot) {
                    if (t->IsRunByGang(g)) raise(3);
                } else if (k == kTileBusiness) {
                    if (Suspicion(BusinessTypeOf(t), kind) != 0) {
                        if (t->IsRunByGang(g)) raise(4);
                        else if (RunByNoGang(t) && s->score == 0) raise(1);
                    } else if (IsForSale(t)) {
                        raise(2);
                    }
                }
            }
    }
}

// Picks a legal type of size class 1 that can cover the kind: the first in the order of
// CompareTypes whose set-up cost, scaled for the tile's district, fits the budget. Without any
// suitable type the answer is 150.
int CGoal::ChooseFrontType(int kind, CMapTile* tile) {
    const int district = tile ? DistrictOfTile(tile->m_X, tile->m_Y) : 0;
    CList<CTypeCost> types;
    for (int t = 0; t < 150; ++t) {
        const CEconomicsRecord* r = LegalRecord(t);
        if (!r || r->m_bSizeClass != 1 || Suspicion(t, kind) == 0) continue;
        types.AddUnique(new CTypeCost{t, r->m_nLandValue});
    }
    int chosen = 150;
    if (types.m_Count) {
        types.Sort(CompareBusinessTypes, this);
        const int32_t budget = m_pGang ? m_pGang->m_Budget : 0;
        for (CTypeCost* c : types) {
            chosen = c->type;  // with none affordable the last one stays
            if (budget >= Scaled(c->cost, district)) break;
        }
    }
    // The records are freed here; chosen is a plain number and not a pointer into the list, so it
    // can still be returned.
    types.DeleteAll();
    return chosen;
}

// ---- the handlers ----

uint8_t CGoal::PlanGainMoney(CList<CGoalOrder>& list) {
    // Works towards the sum in data slot 0 through one child goal at a time, trying the options in
    // the order the character's table row gives. Answers 2 when the budget already covers the sum,
    // 1 while a child is at work and 0 when nothing could be started.
    if (!m_pGang || !m_pTree) return 0;
    m_bReplan = 1;
    const int32_t wanted = GetDataInt(0);
    const GainMoneyOption* row = GainMoneyRow(m_pGang->m_Character.m_Traits[2]);
    if (m_ChildCount) {
        // Keep the child while no better option has become possible.
        const int current = m_Children[0]->m_Type;
        // Goes only through the options ranked ahead of the current child. If one of them is now
        // unflagged and its minimum lies below the wanted sum, the child is dropped; the new one
        // is chosen the next time the goal is planned, because this call still returns. A child
        // from outside the row, such as type 19, is measured against the whole row.
        for (int i = 0; i < kGainMoneyOptions && row[i].type != current; ++i)
            if (!m_pTree->m_TypeFlags[row[i].type] && row[i].minimum < wanted) {
                DeleteChildren();
                break;
            }
        m_bPlanned = 1;
        return 1;
    }
    if (wanted <= m_pGang->m_Budget) return 2;
    auto tryType = [&](int type) {
        return RunChild(type, list, [wanted](CGoal& c) { c.SetDataInt(0, wanted); }, true) != 0;
    };
    bool worked = false;
    // First round: flagged types are passed over. An option with minimum 500 is tried for a wanted
    // sum of 501 but not for 500.
    for (int i = 0; i < kGainMoneyOptions && !worked; ++i)
        if (!m_pTree->m_TypeFlags[row[i].type] && row[i].minimum < wanted) worked = tryType(row[i].type);
    // Second round: the flags no longer matter, but type 6, setting up an illegal business, is
    // left out.
    for (int i = 0; i < kGainMoneyOptions && !worked; ++i)
        if (row[i].type != 6 && row[i].minimum < wanted) worked = tryType(row[i].type);
    // Dumping assets is the last resort, tried only when both rounds came to nothing.
    if (!worked) worked = tryType(19);
    if (!worked) return 0;
    m_bPlanned = 1;
    return 1;
}

// Setting up a new business is tried before buying one and is skipped while its type is flagged;
// buying is tried whatever its flag. If both fail, the goal still goes on as long as it has
// children.
uint8_t CGoal::PlanLegalBusinesses(CList<CGoalOrder>& list) {
    if (!m_pTree) return 0;
    if (!m_pTree->m_TypeFlags[2] && RunChild(2, list, [](CGoal&) {}, true) != 0) {
        m_bPlanned = 1;
        return 1;
    }
    if (RunChild(3, list, [](CGoal&) {}, true) != 0) {
        m_bPlanned = 1;
        return 1;
    }
    if (!m_ChildCount) return 0;
    m_bPlanned = 1;
    return 1;
}

uint8_t CGoal::PlanProtection(CList<CGoalOrder>& list) {
    const uint8_t collect = RunOnce(*this, 7, list);
    // Both goals run before either answer is looked at, so success in collecting does not keep the
    // protection levels from being updated.
    const uint8_t raise = RunOnce(*this, 8, list);
    if (collect == 0 && raise == 0) return 0;
    m_bPlanned = 1;
    return 2;
}

uint8_t CGoal::PlanDumpAssets(CList<CGoalOrder>& list) {
    if (!m_pGang || !m_pTree) return 0;
    const int* row = DumpAssetsRow(m_pGang->m_Character.m_Traits[2]);
    bool worked = false;
    // Unlike PlanGainMoney this does not stop at the first success: each step that is not flagged
    // gets its turn, and one that works is enough for the goal.
    for (int i = 0; i < kDumpAssetsSteps; ++i) {
        if (m_pTree->m_TypeFlags[row[i]]) continue;
        if (RunChild(row[i], list) != 0) worked = true;
    }
    if (!worked && !m_ChildCount) return 0;
    m_bPlanned = 1;
    return 1;
}

// Gives up businesses that lose money in a weak market. Candidates are gathered in a list of their
// own first, so m_RunBuildings is not being walked while ReceiveObject handles them.
uint8_t CGoal::PlanSellBusiness(CList<CGoalOrder>&) {
    if (!m_pGang) return 0;
    CList<CMapTile> candidates;
    for (CMapTile* t : m_pGang->m_RunBuildings) {
        auto* b = BuildingOf(t);
        // A business stays out of the list once demand reaches 110 percent of supply: 105 against
        // 100 makes it a candidate, 110 against 100 does not.
        if (!b || MarketPercent(b->GetBusinessType()) >= 110) continue;
        // The front of its cell's premises stays.
        auto* centre = dynamic_cast<CBusinessPremises*>(TileAt(t->m_X - t->m_X % 5 + 2, t->m_Y - t->m_Y % 5 + 2));
        if (centre && centre->GetKind() == kTilePremises && centre->m_FrontPos.m_X == t->m_X &&
            centre->m_FrontPos.m_Y == t->m_Y)
            continue;
        candidates.AddUnique(t);
    }
    if (!candidates.m_Count) return 0;
    candidates.Sort(CompareByIncomeGroupAscending, nullptr);
    for (CMapTile* t : candidates)
        if (static_cast<CBuilding*>(t)->GetProfit() < 0) m_pGang->ReceiveObject(t);
    m_bPlanned = 1;
    return 2;
}

// Gives up one plot per run, the one with the lowest district byte. Equal plots leave the first
// one found, going by x and then by y.
uint8_t CGoal::PlanSellEmptyLand(CList<CGoalOrder>&) {
    if (!m_pGang) return 0;
    CMapTile* chosen = nullptr;
    for (int x = 0; x < 200; ++x)
        for (int y = 0; y < 160; ++y) {
            CMapTile* t = TileAt(x, y);
            if (KindAt(t) != kTilePlot || !IsForSale(t) || !t->IsRunByGang(m_pGang->m_GangNumber)) continue;
            if (!chosen || DistrictOfTile(x, y) < DistrictOfTile(chosen->m_X, chosen->m_Y)) chosen = t;
        }
    if (!chosen) return 0;
    m_pGang->ReceiveObject(chosen);
    m_bPlanned = 1;
    return 2;
}

uint8_t CGoal::PlanCollectProtection(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CBitGrid area(40, 32);
    // The territory is copied into a grid of cells, the size CellsPerOrder also uses for orders of
    // type 7, and that copy is what gets split.
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy)
            if (m_pGang->m_Territory.TestBit(cx, cy)) area.SetBit(cx, cy);
    SplitAreaIntoOrders(area, 7, list);
    m_bPlanned = 1;
    return 2;
}

// Sets one protection level per cell from how hostile the runners of the gang's tiles are on
// average, then prices the cell's buildings by it. The first pass has to finish before the second,
// since the level depends on the whole cell.
uint8_t CGoal::PlanIncreaseProtection(CList<CGoalOrder>&) {
    if (!m_pGang || !g_pCity) return 0;
    const int g = m_pGang->m_GangNumber & 3;
    for (int cx = 0; cx < 40; ++cx)
        for (int cy = 0; cy < 32; ++cy) {
            int32_t sum = 0, n = 0;
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                    const int k = KindAt(t);
                    auto* p = PlotOf(t);
                    if (k < 1 || k > 10 || !p || !t->IsOwnedByGang(g) || !p->GetRunner()) continue;
                    sum += p->GetRunner()->GetNetHostility(g);
                    ++n;
                }
            // Cells without a tile that counts keep their level, and the average below is never
            // divided by 0.
            if (n == 0) continue;
            const int average = sum / n;
            // The less hostile the runners, the more is asked: averages below 120 give level 3,
            // 120 to 170 level 2, above that level 1. Figures of 100 and 130 average 115 and give
            // level 3.
            const int level = average < 120 ? 3 : (average <= 170 ? 2 : 1);
            if (CMapCell* cell = g_pCity->GetCell(cx, cy)) cell->m_GangLevels[g] = static_cast<uint8_t>(level);
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(cx * 5 + dx, cy * 5 + dy);
                    const int k = KindAt(t);
                    auto* b = BuildingOf(t);
                    // Payments are set only for buildings whose runner is of kind 15, a narrower
                    // choice than for the average above.
                    if ((k != kTileBusiness && k != kTileCivilian) || !b || !b->GetRunner() ||
                        b->GetRunner()->m_Kind != 15 || !t->IsOwnedByGang(g))
                        continue;
                    const CEconomicsRecord* r = LegalRecord(b->GetBusinessType());
                    // Half the base value for each level: level 3 with base value 40 gives 3 * 40
                    // * 50 / 100 = 60. Dividing last keeps the rounding loss below one unit.
                    // Without a record the payment is 0.
                    b->SetProtection(static_cast<int16_t>(level * (r ? r->m_nBaseValue : 0) * 50 / 100));
                }
        }
    return m_bPlanned ? 2 : 0;
}

uint8_t CGoal::PlanExtort(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CGangLeader& gang = *m_pGang;
    // Gives the grid its size when it does not have it yet. Later calls leave it alone, which
    // preserves the marks that keep earlier targets from being chosen again.
    if (gang.m_TileGridA.GetWidth() != 200) gang.m_TileGridA.Resize(200, 160);
    CBitGrid area(200, 160);
    // The limit grows with what one order can cover: if CellsPerOrder gave 20, the search would
    // stop at 9 * 20 * 6 = 1080 tiles.
    ExtortSearch s{&gang, &area, static_cast<int16_t>(9 * CellsPerOrder(18)) * 6, 0};
    SpiralSearch(gang.m_BasePos.m_X, gang.m_BasePos.m_Y, 200, 160, ExtortTargetCallback, &s, nullptr, nullptr, nullptr);
    if (s.found == 0) return 0;
    SplitAreaIntoOrders(area, 18, list);
    m_bPlanned = 1;
    return 2;
}

uint8_t CGoal::PlanRobBusiness(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CList<CMapTile> candidates;
    FindRobberyTargets(candidates);
    if (!candidates.m_Count) return 0;
    candidates.Sort(CompareByIncomeGroupDescending, nullptr);
    const int own = m_pGang->m_GangNumber & 3;
    // At most one robbery for every two of the gang's manpower: 9 gives 4 orders, fewer if the
    // targets run out.
    for (int n = m_pGang->GetManpower() / 2; n > 0 && candidates.m_Count; --n) {
        // The draw is made among the 100 richest income groups' places at the head of the sorted
        // list, so targets vary but stay lucrative. The loop condition guarantees at least one
        // element, so the remainder is never taken by 0.
        const int32_t m = candidates.m_Count < 100 ? candidates.m_Count : 100;
        CMapTile* t = candidates.GetAt(static_cast<uint32_t>(GameRandom() % m))->m_Element;
        // Taking the tile out prevents a second order for it; the tile itself belongs to the map
        // and can still be used below.
        candidates.Remove(t);
        CGoalOrder* p = ProposeAtTile(*this, list, 21, t);
        p->m_Order.m_nSeenBy = AttackCountOn(t, own) + 2;
    }
    m_bPlanned = 1;
    return 2;
}

uint8_t CGoal::PlanPurchaseSite(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CGangLeader& gang = *m_pGang;
    SiteSearch s{&gang, nullptr};
    // The search counts in cells, so the headquarters position is divided by 5 to start from its
    // cell.
    SpiralSearch(gang.m_BasePos.m_X / 5, gang.m_BasePos.m_Y / 5, 40, 32, PurchaseSiteCallback, &s, nullptr, nullptr,
                 nullptr);
    if (!s.found) return 0;
    // The price leaves the budget as soon as the order is proposed, so goals planned afterwards
    // cannot spend the same money.
    gang.m_Budget -= PriceOf(s.found);
    if (auto* p = PlotOf(s.found)) p->SetRunner(&gang);  // reserved for the gang at once
    ProposeAtTile(*this, list, 6, s.found);
    m_bPlanned = 1;
    return 2;
}

// Needs a plot of the gang's own. Without one it starts goal 16 to buy a site and answers 1; with
// one it takes the best type it can pay for and answers 2.
uint8_t CGoal::PlanSetUpLegal(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CMapPos street;
    if (!FindOwnEmptyPlot(street)) {
        if (RunChild(16, list, [](CGoal&) {}, true) == 0) return 0;
        m_bPlanned = 1;
        return 1;
    }
    const int district = DistrictOfTile(street.m_X, street.m_Y);
    CList<CTypeCost> types;
    for (int t = 0; t < 150; ++t) {
        const CEconomicsRecord* r = LegalRecord(t);
        // The cost is scaled for the plot's district here, so it can be compared with the budget
        // directly below.
        if (r && r->m_bSizeClass == 1) types.AddUnique(new CTypeCost{t, Scaled(r->m_nLandValue, district)});
    }
    types.Sort(CompareBusinessTypes, this);
    const CTypeCost* chosen = nullptr;
    for (CTypeCost* c : types)
        if (c->cost < m_pGang->m_Budget) {
            chosen = c;
            break;
        }
    uint8_t answer = 0;
    if (chosen) {
        m_pGang->m_Budget -= chosen->cost;
        CGoalOrder* p = NewOrder(9);
        p->m_Order.m_TargetPos = street;
        p->m_Order.m_ParamD = 3;
        p->m_Order.m_ParamE = static_cast<uint8_t>(chosen->type);
        Propose(list, p);
        m_bPlanned = 1;
        answer = 2;
    }
    // The chosen record belongs to this list, so it may be freed only after the order has been
    // filled from it.
    types.DeleteAll();
    return answer;
}

uint8_t CGoal::PlanBuyLegal(CList<CGoalOrder>& list) {
    // Once the gang runs more than half of the businesses in its territory, it stops buying more.
    if (!m_pGang || RunsMostTerritoryBuildings()) return 0;
    bool expanding = false;
    if (!AnyFreeBuildingNearTerritory()) {
        if (RunChild(14, list, [](CGoal& c) { c.SetDataShort(0, 4); }, true) == 0) return 0;
        expanding = true;
    }
    CList<CMapTile> candidates;
    FindFreeBuildingsNearTerritory(candidates);
    candidates.Sort(
        [](CMapTile* const* a, CMapTile* const* b, void* goal) {
            return static_cast<CGoal*>(goal)->CompareTypes(BusinessTypeOf(*a), BusinessTypeOf(*b));
        },
        this);
    CMapTile* chosen = nullptr;
    // The list is sorted with the best type first, so this takes the best building that costs less
    // than the budget, not the cheapest.
    for (CMapTile* t : candidates)
        if (PriceOf(t) < m_pGang->m_Budget) {
            chosen = t;
            break;
        }
    if (!chosen) return 0;
    m_pGang->m_Budget -= PriceOf(chosen);
    if (expanding) {
        m_bPlanned = 1;
        return 1;
    }
    ProposeAtTile(*this, list, 6, chosen);
    return 2;
}

// Goes through the sorted sites and proposes one order for the first step the gang can pay for.
// Answers 2 when the premises themselves are being set up, 1 when a preparing step was ordered,
// and 0 when nothing was possible; refused costs are reported through the last two parameters.
uint8_t CGoal::ProposeForSites(CList<CSiteRecord>& sites, bool newSites, CList<CGoalOrder>& list, bool& shortOfMoney,
                               int32_t& shortfall) {
    if (!m_pGang) return 0;
    CGangLeader& gang = *m_pGang;
    const int kind = m_TypeData[0];
    auto afford = [&](int32_t cost) {
        if (cost <= gang.m_Budget) return true;
        shortOfMoney = true;
        // Keeps the highest cost refused so far: with a budget of 500, refusals at 700 and then
        // 600 leave 700.
        if (cost > shortfall) shortfall = cost;
        return false;
    };
    auto premisesCost = [&](const CMapTile* t) { return Scaled(PremisesPrice(), DistrictOfTile(t->m_X, t->m_Y)); };
    for (CSiteRecord* s : sites) {
        if (!s || !s->site || s->score == 0 || !s->best) continue;
        CGoalOrder* p = nullptr;
        int32_t cost = 0;
        switch (s->score) {
            case 1:
                cost = PriceOf(s->best);
                if (afford(cost)) p = ProposeAtTile(*this, list, 6, s->best);
                break;
            case 2:
                cost = premisesCost(newSites ? s->site : s->best);
                if (afford(cost)) p = ProposeAtTile(*this, list, 6, s->best);
                break;
            case 3: {
                const int front = ChooseFrontType(kind, s->best);
                cost = SetUpCost(s->best, 3, front);
                if (afford(cost)) {
                    p = ProposeAtTile(*this, list, 9, s->best);
                    // The order says what to set up: 3 with a legal type, the front, and further
                    // down 2 with the illegal kind. They match the modes of SetUpCost.
                    p->m_Order.m_ParamD = 3;
                    p->m_Order.m_ParamE = static_cast<uint8_t>(front);
                }
                break;
            }
            case 4:
                // On a new site the suitable front already exists but the middle plot is not the
                // gang's yet, so that plot is bought first.
                if (newSites) {
                    cost = premisesCost(s->site);
                    if (afford(cost)) p = ProposeAtTile(*this, list, 6, s->site);
                    break;
                }
                cost = SetUpCost(s->site, 2, kind);
                if (afford(cost)) {
                    p = ProposeAtTile(*this, list, 9, s->site);
                    p->m_Order.m_ParamD = 2;
                    p->m_Order.m_ParamE = static_cast<uint8_t>(kind);
                    // The premises order also carries the position of the business that is to be
                    // their front.
                    p->m_Order.m_PosB = CMapPos(s->best->m_X, s->best->m_Y, 48, 48);
                    // This branch returns at once and misses the shared deduction below, so it has
                    // to take the cost off the budget itself.
                    gang.m_Budget -= cost;
                    m_bPlanned = 1;
                    return 2;  // the premises' own set-up on a site the gang runs: done
                }
                break;
        }
        if (p) {
            gang.m_Budget -= cost;
            // Only a preparing step has been ordered, so the goal is left unplanned although an
            // order went out.
            m_bPlanned = 0;
            return 1;
        }
    }
    return 0;
}

// Tries the gang's own middle plots first and free ones near its territory second, and within each
// phase the kinds from best to worst, until one order comes of it. If neither phase gives one and
// money was not the obstacle, it starts goal 14.
uint8_t CGoal::PlanSetUpIllegal(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 0;
    CList<CTypeCost> kinds;
    for (int k : {0, 2, 3, 4, 5, 6, 7, 8, 9}) {
        const CIllegalBusinessRecord* r = g_pCity->m_IllegalEconomy.GetRecord(k);
        kinds.AddUnique(new CTypeCost{k, r ? r->m_nLevel : 0});
    }
    kinds.Sort(CompareIllegalKinds, this);
    bool shortOfMoney = false;
    int32_t shortfall = 0;
    uint8_t answer = 0;
    for (int phase = 0; phase < 2 && answer == 0; ++phase) {
        CList<CSiteRecord> sites;
        if (phase == 0) FindOwnCentrePlots(sites);
        else FindFreeCentrePlots(sites);
        if (sites.m_Count)
            for (CTypeCost* k : kinds) {
                ScoreSitesForIllegalKind(sites, k->type);
                // The kind must be stored before the sort and the proposals, because
                // CompareSiteScores and ProposeForSites both read it from here.
                m_TypeData[0] = static_cast<uint8_t>(k->type);
                sites.Sort(CompareSiteScores, this);
                answer = ProposeForSites(sites, phase == 1, list, shortOfMoney, shortfall);
                if (answer) break;
            }
        // Frees the records of this phase whether or not it led to an order; the next phase builds
        // a new list.
        sites.DeleteAll();
    }
    kinds.DeleteAll();
    if (answer) return answer;
    // Sites were there but too dear, so the goal gives up here instead of going on to goal 14.
    if (shortOfMoney) return 0;
    if (RunChild(14, list, [](CGoal& c) { c.SetDataShort(0, 4); }, true) == 0) return 0;
    m_bPlanned = 1;
    return 1;
}

// ---- the rows of the handler table ----

#define HANDLER(name) [](CGoal& g, CList<CGoalOrder>& l) { return g.name(l); }

// Maps a goal type to its handler; the lambdas capture nothing and so convert to plain function
// pointers. Null means the type is not handled here.
GoalHandlerFn MoneyGoalHandler(int type) {
    switch (type) {
        case 1: return HANDLER(PlanGainMoney);
        case 2: return HANDLER(PlanSetUpLegal);
        case 3: return HANDLER(PlanBuyLegal);
        // These types do have a handler, one that plans nothing and answers 0, so a caller can
        // tell them from types that get null.
        case 5: case 20: case 42: case 44: return [](CGoal&, CList<CGoalOrder>&) -> uint8_t { return 0; };
        case 6: return HANDLER(PlanSetUpIllegal);
        case 7: return HANDLER(PlanCollectProtection);
        case 8: return HANDLER(PlanIncreaseProtection);
        case 12: return HANDLER(PlanRobBusiness);
        case 13: return HANDLER(PlanSellBusiness);
        case 15: return HANDLER(PlanExtort);
        case 16: return HANDLER(PlanPurchaseSite);
        case 17: return HANDLER(PlanLegalBusinesses);
        case 18: return HANDLER(PlanProtection);
        case 19: return HANDLER(PlanDumpAssets);
        case 21: return HANDLER(PlanSellEmptyLand);
        case 29: return HANDLER(PlanObtainInfo);
        case 30: return HANDLER(PlanRecruit);
        case 39: return HANDLER(PlanRecruitLawyer);
        case 41: return HANDLER(PlanAssets);
        case 43: return HANDLER(PlanNewHq);
        case 53: return HANDLER(PlanRecruitAccountant);
        default: return nullptr;
    }
}

#undef HANDLER
