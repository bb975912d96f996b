// The gang's property and figures: the five site lists, the sale of a site, the assets, goods
// taken from the bases, the nearest base, territory, the unexplained income and the citizens'
// anger around flagged sites.
#include "ai/gang_leader.h"

#include <algorithm>
#include <cmath>

#include "city/city.h"
#include "gang/gangster.h"
#include "law/lawyer.h"
#include "law/officials.h"
#include "map/building.h"
#include "map/list_walk.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"
#include "map/warehouse.h"
#include "movement/vehicle.h"
#include "movement/vehicle_kinds.h"
#include "net/net_session.h"
#include "people/accountant.h"

namespace {

/// The city's equipment price of each stock counter (stock order 10, 9, 2, 1, 3, bombs;
/// price order 10, 3, 1, 2, 9, bombs).
int32_t StockPrice(int i) {
    // Turns a stock index into a price index, since the two arrays keep different orders: stock
    // counter 1 is priced from entry 4, counter 4 from entry 1. A change to either order has to be
    // made here as well.
    static constexpr int kPriceOf[6] = {0, 4, 3, 2, 1, 5};
    return g_pCity ? g_pCity->m_EquipmentPrices[kPriceOf[i]] : 0;
}

int32_t HalfStockValue(const int32_t (&stock)[6]) {
    int32_t sum = 0;
    // The product is formed in 64 bits so that a large stock cannot overflow before the halving.
    // Each counter is rounded by itself: 3 pieces at 25 add 37.
    for (int i = 0; i < 6; ++i) sum += static_cast<int32_t>(static_cast<int64_t>(StockPrice(i)) * stock[i] / 2);
    return sum;
}

/// Half a vehicle's price: a lorry, or a car of type 0 or 1; nothing for any other.
int32_t HalfVehicleValue(const CMapObject* v) {
    if (!v || !g_pCity) return 0;
    const uint16_t* price = g_pCity->m_VehiclePrices;
    if (v->m_Kind == 12) return price[1] / 2;
    // The kind alone does not settle a car's price, because the model picks entry 0 or 2; a model
    // other than 0 or 1 falls through to nothing.
    if (v->m_Kind == 13)
        if (const auto* car = dynamic_cast<const CCar*>(v)) {
            if (car->m_Model == 0) return price[0] / 2;
            if (car->m_Model == 1) return price[2] / 2;
        }
    return 0;
}

// A null tile and a tile of another class both give -1, so callers can compare with a type without
// testing first.
int BusinessTypeOf(CMapTile* t) {
    auto* p = dynamic_cast<CBusinessPremises*>(t);
    return p ? p->m_BusinessType : -1;
}

}  // namespace

// Builds the five lists afresh from the map, so a site that was lost or became unusable drops out
// by not being added again. The step counter goes up and the lists are emptied even when there is
// no city.
void CGangLeader::RebuildSiteLists() {
    ++m_WeekSteps[0];
    m_RunBuildings.Clear();
    m_Premises.Clear();
    m_OwnedBuildings.Clear();
    m_Warehouses.Clear();
    m_Charities.Clear();
    if (!g_pCity) return;
    for (int x = 0; x < g_pCity->m_TilesWide; ++x)
        for (int y = 0; y < g_pCity->m_TilesHigh; ++y) {
            CMapTile* t = g_pCity->GetTile(x, y);
            if (!t) continue;
            const int kind = t->GetKind();
            if (kind < 1 || kind > 10) continue;
            // A building can cover several tiles; only the tile that is its own entrance position
            // goes on, which keeps the other tiles out of the lists.
            int ex = x, ey = y;
            GetEntrancePosition(ex, ey);
            if (ex != x || ey != y) continue;
            auto* plot = PlotOf(t);
            CEntity* runner = plot ? plot->GetRunner() : nullptr;
            if (!runner) continue;
            const CGangMember* member = AsGangMember(runner);
            // A site counts as the gang's when the leader runs it himself or when a member of kind
            // 28 under him does.
            const bool ours = runner == this || (member && member->m_Kind == 28 && member->m_pBoss == this);
            const bool usable = plot->GetLevel() != 3 && !(plot->GetPlotFlags() & 0x80) && plot->GetIdleWeeks() == 0;
            switch (kind) {
                case 2:
                    if (ours && usable) m_Premises.AddUnique(t);
                    break;
                case 3:
                case 9:
                    // A building the gang runs but cannot use goes into neither list, as the
                    // second branch is for buildings run by someone else. Those are listed only if
                    // this leader owns them and their level is 0.
                    if (ours) {
                        if (usable) m_RunBuildings.AddUnique(t);
                    } else if (plot->GetOwner() == this && plot->GetLevel() == 0 && usable) {
                        m_OwnedBuildings.AddUnique(t);
                    }
                    break;
                case 6:
                    if (ours && usable) m_Warehouses.AddUnique(t);
                    break;
                case 7:
                    if (ours && usable) m_Charities.AddUnique(t);
                    break;
                default: break;
            }
        }
}

// Gives up a site for the value Vacate returns, and answers 1 when done. All the checks come
// first, so a refusal with 0 leaves cash, income and lists as they were.
int CGangLeader::ReceiveObject(CMapTile* tile) {
    if (!tile || !tile->IsRunByGang(m_GangNumber & 3)) return 0;
    const int kind = tile->GetKind();
    if (kind != 1 && kind != 2 && kind != 3 && kind != 6 && kind != 7 && kind != 9) return 0;
    auto* plot = PlotOf(tile);
    if (!plot) return 0;
    CEntity* runner = plot->GetRunner();
    // Kind 1 must be run by the leader himself, the other kinds by one of his members of kind 28.
    if (kind == 1) {
        if (runner != this) return 0;
    } else {
        CGangMember* m = AsGangMember(runner);
        if (!m || m->m_Kind != 28 || m->m_pBoss != this) return 0;
    }
    const int32_t value = plot->Vacate();
    m_Cash += value;
    m_anIncome[kSales] += value;
    switch (kind) {
        case 2: m_Premises.Remove(tile); break;
        case 3:
        case 9:
            // Kinds 3 and 9 can stand in either list, so both are cleared of the tile.
            m_RunBuildings.Remove(tile);
            m_OwnedBuildings.Remove(tile);
            break;
        case 6: m_Warehouses.Remove(tile); break;
        case 7: m_Charities.Remove(tile); break;
        default: break;
    }
    return 1;
}

// Adds cash, the district value of the listed sites, and half the price of equipment and vehicles.
// The sites come from the lists, so the figure is only as fresh as they are; m_OwnedBuildings is
// not counted.
int32_t CGangLeader::GetAssets() {
    int32_t assets = m_Cash;
    for (CList<CMapTile>* list : {&m_RunBuildings, &m_Warehouses, &m_Charities})
        for (CMapTile* t : *list)
            if (auto* p = PlotOf(t)) assets += p->GetDistrictValue();
    for (CMapTile* t : m_Premises)
        if (auto* p = PlotOf(t)) assets += p->GetDistrictValue();
    // The promoted lieutenants' equipment is not counted.
    for (CLieutenant* l : m_Lieutenants) {
        if (!l) continue;
        assets += HalfStockValue(l->m_Stock);
        for (CVehicle* v : l->m_Vehicles) assets += HalfVehicleValue(v);
    }
    assets += HalfStockValue(m_Stock);
    for (CVehicle* v : m_Vehicles) assets += HalfVehicleValue(v);
    if (m_pAccountant) assets += HalfVehicleValue(m_pAccountant->m_pVehicle);
    if (CLawyer* lawyer = AsLawyer(m_pLawyer)) assets += HalfVehicleValue(lawyer->m_pCar);
    return assets;
}

// Draws on the base first, then on the warehouses in list order, and returns what was found, which
// may be less than asked. For 300 with 120 in the base and 250 in the first warehouse, it takes
// 120 and 180 and leaves 70.
int32_t CGangLeader::TakeStock(int goodsKind, int32_t amount) {
    if (amount < 1 || goodsKind < 0 || goodsKind > 2 || !g_pCity) return 0;
    int32_t taken = 0;
    auto take = [&](uint16_t& stock) {
        // Bounded by both the stock and what is still wanted, so the 16-bit counter cannot wrap
        // below zero.
        const int32_t n = std::min<int32_t>(stock, amount - taken);
        stock = static_cast<uint16_t>(stock - n);
        taken += n;
    };
    CMapTile* hq = g_pCity->GetTile(m_BasePos.m_X, m_BasePos.m_Y);
    if (hq && hq->GetKind() == kTilePremises && BusinessTypeOf(hq) == 10)
        take(static_cast<CBusinessPremises*>(hq)->m_Stock[goodsKind]);
    for (CMapTile* t : m_Warehouses) {
        if (taken >= amount) break;
        if (auto* w = dynamic_cast<CWarehouse*>(t)) take(w->m_Stock[goodsKind]);
    }
    return taken;
}

int CGangLeader::TransferGoods(CVehicle* car, CBuilding* from, int goodsKind, int crates, int capacity) {
    if (!car || goodsKind < 0 || goodsKind > 2) return 0;
    // The free room limits the load: 5 crates asked with 6 of 8 aboard gives 2. A car at or over
    // its capacity gives 0, and nothing changes.
    const int n = std::max(0, std::min(crates, capacity - car->m_Crates));
    if (n == 0) return 0;
    car->m_Crates = static_cast<uint8_t>(car->m_Crates + n);
    // A part crate of the building's stock goes with the last whole one.
    if (from) from->m_Stock[goodsKind] = static_cast<uint16_t>(std::max(0, from->m_Stock[goodsKind] - n * 100));
    return n;
}

CMapPos CGangLeader::GetNearestBase(const CMapPos& position) {
    CMapPos best = m_BasePos;
    for (CMapTile* t : m_Premises) {
        if (!t || BusinessTypeOf(t) != 10) continue;
        const CMapPos centre(t->m_X, t->m_Y, 48, 48);
        // The comparison is strict, so on a tie the earlier candidate stays, and m_BasePos wins
        // over premises equally far away.
        if (centre.Distance(position) < best.Distance(position)) best = centre;
    }
    return best;
}

// Counts blocks, not tiles: one owned tile is enough for a block to count.
int32_t CGangLeader::GetTerritoryBlocks() const {
    if (!g_pCity) return 0;
    const int g = m_GangNumber & 3;
    int32_t n = 0;
    for (int x = 0; x < g_pCity->GetBlocksWide(); ++x)
        for (int y = 0; y < g_pCity->GetBlocksHigh(); ++y)
            if (const CMapCell* c = g_pCity->GetCell(x, y); c && c->m_OwnedTiles[g] != 0) ++n;
    return n;
}

// Works from the gang's own territory grid, while GetTerritoryBlocks reads the city's cells.
int32_t CGangLeader::GetTerritoryValue() {
    if (!g_pCity) return 0;
    int32_t sum = 0;
    for (int x = 0; x < m_Territory.GetWidth(); ++x)
        for (int y = 0; y < m_Territory.GetHeight(); ++y)
            if (m_Territory.TestBit(x, y))
                if (const CMapCell* c = g_pCity->GetCell(x, y)) sum += c->m_District;
    return sum;
}

// Measures illegal income in multiples of an allowed base and returns the part above a tolerated
// multiple. With legal income 1000, illegal 30000, factor 10 and no accountant, the multiple is
// 30, about 10 is tolerated, and the result is about 20000.
int32_t CGangLeader::GetUnexplainedIncome() {
    const CFbiHead* fbi = g_pCity ? g_pCity->m_pFbiHead : nullptr;
    const int g = m_GangNumber & 3;
    const int32_t illegal = m_anIncome[kIllegalIncome];
    if (!fbi || illegal < 0 || m_nSuspicion <= 0) return 0;
    const int difficulty = g_pCity->m_Difficulty;
    // Without a network session, gang 0 is the human player and the others are computer gangs.
    const bool computer = g_pNetSession ? g_pNetSession->IsComputerGang(g) != 0 : g != 0;
    int32_t f;
    if (computer) f = difficulty == 2 ? 14 : 10;
    else f = difficulty == 0 ? 16 : (difficulty == 2 ? 8 : 10);
    // The factor is in tenths, so 14 allows 1.4 times the legal income. The floor of 100 also
    // keeps the division below from dividing by zero.
    const int32_t m = std::max<int32_t>(100, static_cast<int32_t>(static_cast<int64_t>(m_anIncome[kLegalIncome]) * f / 10));
    // A cleverer accountant raises the tolerated multiple: intelligence 90 gives 60, and 0.12 * 60
    // + 9.88 is 17.08 instead of 10.
    const int32_t s = std::max(1, m_pAccountant ? m_pAccountant->m_bIntelligence * 2 / 3 : 0);
    // The division is in whole numbers before the cast, so a part multiple is dropped: 30999 over
    // 1000 counts as 30.
    const double result = (static_cast<double>(illegal / m) - (0.12 * s + 9.88)) * m;
    return result > 0 ? static_cast<int32_t>(std::trunc(result)) : 0;
}

// Works in two passes, first marking the blocks that hold a flagged site of this leader, then
// raising hostility in them. A block with several such sites is therefore handled once.
void CGangLeader::RaiseHostilityAroundFlaggedSites() {
    if (!g_pCity) return;
    auto flaggedSite = [this](CMapTile* t) {
        if (!t || t->GetKind() < 1 || t->GetKind() > 10) return false;
        CPlot* p = t->ToPlot();
        return p && p->GetOwner() == this && (p->GetPlotFlags() & 8);
    };
    CBitGrid marked(40, 32);
    // A flagged site is a flagged plot or a proxy of its building, which stands in the same
    // block: only the blocks of flagged plots are searched, while each stands where its
    // position says; otherwise the whole map is.
    const std::vector<CPlot*>& flagged = CPlot::FlaggedPlots();
    // With no flagged plots this is true, and the search below then has nothing to do.
    const bool placed = std::all_of(flagged.begin(), flagged.end(),
                                    [](CPlot* p) { return g_pCity->GetTile(p->m_X, p->m_Y) == p; });
    auto searchBlock = [&](int bx, int by) {
        // Blocks are 5 x 5 tiles, so 40 x 32 blocks cover the 200 x 160 map.
        for (int x = bx * 5; x < bx * 5 + 5 && x < 200; ++x)
            for (int y = by * 5; y < by * 5 + 5 && y < 160; ++y)
                if (flaggedSite(g_pCity->GetTile(x, y))) {
                    marked.SetBit(bx, by);
                    return;
                }
    };
    if (placed) {
        for (CPlot* p : flagged)
            if (!marked.TestBit(p->m_X / 5, p->m_Y / 5)) searchBlock(p->m_X / 5, p->m_Y / 5);
    } else {
        for (int bx = 0; bx < 40; ++bx)
            for (int by = 0; by < 32; ++by) searchBlock(bx, by);
    }
    for (int bx = 0; bx < 40; ++bx)
        for (int by = 0; by < 32; ++by) {
            if (!marked.TestBit(bx, by)) continue;
            // Only the inner 3 x 3 tiles of the block are visited, offsets 1 to 3; the outer ring
            // is passed over.
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = g_pCity->GetTile(bx * 5 + dx, by * 5 + dy);
                    if (!t || t->GetKind() < 1 || t->GetKind() > 10) continue;
                    CPlot* p = t->ToPlot();
                    CEntity* runner = p ? p->GetRunner() : nullptr;
                    if (!runner || runner->m_Kind != 15) continue;
                    // Applied for each tile found, so a runner met on two tiles is called twice,
                    // and towards all four gangs, this one included.
                    for (int g = 0; g < 4; ++g) runner->AddHostility(g, 8);
                }
        }
}
