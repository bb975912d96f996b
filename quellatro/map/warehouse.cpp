// Warehouse: goods, vehicles, entrance redirection of the runner, value, yield, attacks,
// the weekly step and the record.
#include "map/warehouse.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/building.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "map/street_tile.h"

using namespace mapio;

// Runs a warehouse tile, whose block keeps its runner on the entrance tile: the runner calls on
// the other tiles are passed on to that one. The weekly step reads the tile's own runner instead,
// books the upkeep to the leader from the entrance tile, then hands stock and repair cost to
// GangWeek. Attacks work on the same repair cost, which is saved with the stock and the vehicles.
CWarehouse::CWarehouse() { m_Kind = kTileWarehouse; }

int CWarehouse::Capacity() {
    if (!g_pCity) return 0;
    CEconomicsRecord* r = g_pCity->m_Economy.GetRecord(g_pCity->m_Economy.m_nFirst[kCatWarehouse]);
    return r ? r->m_bCapacity : 0;
}

int CWarehouse::Reset() {
    if (g_pCity) {
        g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 6, 0, 2, 2, nullptr);
        if (CEconomicsRecord* r = g_pCity->m_Economy.GetRecord(g_pCity->m_Economy.m_nFirst[kCatWarehouse])) r->m_nSupply += 64;
    }
    m_RepairCost = 0;
    // The low four bits of the block value are a fraction of a district: 37 gives district 2.
    SetDistrict(BlockDistrict() >> 4);
    return 1;
}

CPlot* CWarehouse::EntranceTile() {
    int x = m_X, y = m_Y;
    GetEntrancePosition(x, y);
    if (x == m_X && y == m_Y) return this;
    CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
    // The cast gives null for a missing tile or another kind of tile, and this tile then serves as
    // its own entrance.
    CWarehouse* w = dynamic_cast<CWarehouse*>(t);
    return w ? static_cast<CPlot*>(w) : this;
}

CEntity* CWarehouse::GetRunner() {
    CPlot* e = EntranceTile();
    // The qualified base call is needed, since a plain GetRunner here would call this override
    // again without end.
    return e == this ? CPlot::GetRunner() : e->GetRunner();
}

void CWarehouse::SetRunner(CEntity* person) {
    CPlot* e = EntranceTile();
    if (e == this) CPlot::SetRunner(person);
    else e->SetRunner(person);
}

int32_t CWarehouse::GetDistrictValue() {
    int D = BlockDistrict();
    // For D = 32, d is 34000 / 15 = 2266; the result is 4266 when occupied and 12798 >> 2 = 3199
    // when vacant.
    int d = ((D / 16) * 2000 + 30000) / 15;
    return IsVacant() ? (d * 3 + 6000) >> 2 : d + 2000;
}

int32_t CWarehouse::GetWeeklyYield() {
    if (!g_pCity) return 0;
    return static_cast<int16_t>(-g_pCity->m_Economy.m_RunningCosts.At(GetDistrict(), 6));
}

void CWarehouse::ClearRunner() {
    // The runner is fetched before the base call clears it, because the leader's list is reached
    // through the runner.
    CEntity* r = GetRunner();
    CGangLeader* gang = LeaderOf(r);
    if (!gang) gang = AsGangLeader(r);
    if (gang) gang->m_Warehouses.Remove(this);
    CPlot::ClearRunner();
}

int CWarehouse::OnAttacked(int type, CEntity* attacker) {
    CEconomicsRecord* r = g_pCity ? g_pCity->m_Economy.GetRecord(g_pCity->m_Economy.m_nFirst[kCatWarehouse]) : nullptr;
    return BossRunAttackDamage(type, attacker, r ? r->m_bSizeClass : 1,
                               [this] { return EstimateValue(kTileWarehouse, 0); }, &m_RepairCost);
}

void CWarehouse::Tick() {
    CEntity* r = CPlot::GetRunner();
    if (r && (r->GetStatus() == kDead || r->GetStatus() == kDeleted)) {
        CPlot::SetRunner(nullptr);
        r = nullptr;
    }
    if (!r || (r->m_Kind != 28 && r->m_Kind != 30)) {
        CPlot::Tick();
        return;
    }
    SetDistrict(BlockDistrict() >> 4);
    CMapTile::Tick();
    CGangLeader* L = LeaderOf(r);
    // The entrance test books the upkeep once for the block, not once for each of its tiles.
    if (L && EntranceTile() == this) {
        int32_t y = GetWeeklyYield();
        L->m_WeeklyBalance += y;
        L->m_RunningTotal += y;
    }
    GangWeek(L, m_Stock, &m_RepairCost, false);
}

int CWarehouse::Save(CBuffer& s) {
    int ok = CPlot::Save(s);
    ok &= AllInOrder(
        {PutU16(s, m_Stock[0]), PutU16(s, m_Stock[1]), PutU16(s, m_Stock[2]), PutI32(s, m_RepairCost)});
    // The vehicles' own results count too: a save that lost them must not claim success.
    ok &= SaveVehicles(s, m_Vehicles);
    return ok;
}

int CWarehouse::Load(CBuffer& s) {
    int ok = CPlot::Load(s);
    // Same order and widths as in Save; the braces guarantee left-to-right reading.
    ok &= AllInOrder(
        {GetU16(s, m_Stock[0]), GetU16(s, m_Stock[1]), GetU16(s, m_Stock[2]), GetI32(s, m_RepairCost)});
    ok &= LoadVehicles(s, m_Vehicles);
    return ok;
}
