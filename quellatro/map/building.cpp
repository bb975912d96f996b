// Business building: set-up, weekly income, costs and trading, protection and arrears,
// worth, attacks and repair, the weekly step and the record; the garage, the civilian
// business and their vehicle lists.
#include "map/building.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/map_cell.h"
#include "map/people.h"
#include "map/premises.h"
#include "map/stream_io.h"
#include "movement/vehicle_kinds.h"

using namespace mapio;

CBuilding::CBuilding() { m_Kind = kTileBusiness; }
CBuilding::~CBuilding() = default;

// Looks the record up by the member rather than by GetBusinessType(). It is null without a city,
// so callers need a fallback: the goods methods then answer 0 and WeeklyIncome earns nothing.
CEconomicsRecord* CBuilding::Record() { return g_pCity ? g_pCity->m_Economy.GetRecord(m_BusinessType) : nullptr; }

int CBuilding::Capacity() {
    CEconomicsRecord* r = Record();
    return r ? r->m_bCapacity : 0;
}

int CBuilding::Has(int goods) {
    CEconomicsRecord* r = Record();
    return r && r->m_abGoods[goods] != 0;
}

// A negative count takes goods out, which is how the Take methods work. A result of 0 means either
// that this type does not deal in the goods or that the stock has just run out.
int CBuilding::Add(int goods, int units) {
    if (!Has(goods)) return 0;
    m_Stock[goods] = static_cast<uint16_t>(m_Stock[goods] + units);
    return m_Stock[goods];
}

// Goods 0 and 1 share one room of ten crates per unit of capacity, and a started crate counts as a
// whole one. With capacity 4, 250 units of goods 0 and 120 of goods 1, this gives 40 - 3 - 2 = 35
// crates.
int CBuilding::GetFreeSpace1() {
    if (!Has(0)) return 0;
    return Capacity() * 10 - GetCrates1() - (Has(1) ? GetCrates2() : 0);
}
int CBuilding::GetFreeSpace2() {
    if (!Has(1)) return 0;
    return Capacity() * 10 - (Has(0) ? GetCrates1() : 0) - GetCrates2();
}
// Goods 2 has its own room of one crate per unit of capacity and takes nothing from the shared
// one.
int CBuilding::GetFreeSpace3Crates() { return Has(2) ? Capacity() - GetCrates3() : 0; }
// The shared room in hundredths of a crate, with both stocks rounded up to crates: the same
// example gives 4000 - 500 = 3500.
int CBuilding::GetFreeRoom1() {
    if (!Has(0)) return 0;
    return Capacity() * 1000 - (GetCrates1() + (Has(1) ? GetCrates2() : 0)) * 100;
}
// Here goods 1 counts by its exact units and goods 0 is still rounded up, so the example gives
// 4000 - 120 - 300 = 3580.
int CBuilding::GetSharedFreeSpace() {
    if (!Has(1)) return 0;
    return Capacity() * 1000 - m_Stock[1] - (Has(0) ? GetCrates1() * 100 : 0);
}
int CBuilding::GetFreeSpace3() { return Has(2) ? Capacity() * 100 - m_Stock[2] : 0; }

// Draws 0 to 50 percent of the record's starting cash, independently of m_CashFactor. The product
// is formed in 64 bits before the division.
void CBuilding::RandomiseCash() {
    CEconomicsRecord* r = Record();
    int64_t start = r ? r->m_nStartCash : 0;
    m_Cash = static_cast<int32_t>(start * (GameRandom() % 51) / 100);
}

void CBuilding::MakeCitizenRunner() {
    CEntity* c = new CEntity;
    c->Initialise();
    SetRunner(c);
    if (g_pCity) g_pCity->m_Owners.AddUnique(c);
}

// The type must be stored first, because Record() reads it. A runner who is already there stays;
// otherwise a new citizen takes over.
int CBuilding::SetUpBusiness(int type, int span, int look) {
    m_BusinessType = static_cast<uint8_t>(type);
    SetIdleWeeks(0);
    SetOwner(nullptr);
    SetRepairTime(0);
    SetDamageLevel(0);
    SetPlotFlag(kPlotOpen, true);
    CEconomicsRecord* r = Record();
    if (r) {
        // WeeklyIncome divides by this supply, so each business opened thins the trade of its
        // whole type: going from 64 to 128 halves what each one earns before the bonus. Setting
        // the same building up twice adds 64 twice.
        r->m_nSupply += 64;
        SetProtection(r->m_nBaseValue);
    }
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 3, type, span, look, nullptr);
    if (!GetRunner()) MakeCitizenRunner();
    // The factor is a percentage from 10 to 90; with a starting cash of 2000 and a factor of 35
    // the business opens with 700.
    m_CashFactor = static_cast<uint8_t>(10 + GameRandom() % 81);
    m_Cash = static_cast<int32_t>(static_cast<int64_t>(r ? r->m_nStartCash : 0) * m_CashFactor / 100);
    m_Health = static_cast<uint8_t>(80 + GameRandom() % 41);
    m_Stock[0] = m_Stock[1] = m_Stock[2] = 0;
    m_RepairCost = 0;
    return 1;
}

// With force set, the checks on damage, runner and plot flags are skipped and no goods are sold,
// so EstimateWorth can ask for a figure without using up stock. m_Income is overwritten either
// way.
int32_t CBuilding::WeeklyIncome(int districtByte, int force) {
    CEntity* r = GetRunner();
    // A low flag byte of 32 or more means that at least one of bits 5 to 7 is set.
    if (!force && (GetDamageLevel() != 0 || !r || r->m_Kind == 30 || (GetPlotFlags() & 0xFF) >= 32)) {
        m_Income = 0;
        return 0;
    }
    CEconomicsRecord* rec = Record();
    if (!rec || !g_pCity) {
        m_Income = 0;
        return 0;
    }
    CEconomyTables& e = g_pCity->m_Economy;
    // A percentage for the runner's ability: 100 unless a gangster runs the place, whose two
    // skills then count. A skill sum of 0 gives 80, 126 gives 100 and 252 gives 120.
    int64_t f = 100;
    if (r && r->m_Kind == 28)
        if (CGangster* m = AsGangster(r)) f = (m->m_Skills[kBusiness] + m->m_Skills[kOrganization]) * 20 / 126 + 80;
    // The high four bits of the district byte pick the row: 0x73 gives row 7.
    int64_t G = e.m_IncomeGroups.At((districtByte & 0xFF) / 16, rec->m_bIncomeGroup);
    // The division by 10000 below removes the two percentages, health and f. With health 100, f
    // 100, demand 64, G 200 and supply 128, the result is 100.
    int64_t W = rec->m_nSupply;
    // A type that was never built has no weight to share its demand: it earns nothing
    // rather than dividing by zero.
    int64_t m = W != 0 ? static_cast<int64_t>(m_Health) * f * rec->m_nDemand * G / (W * 10000) : 0;
    int32_t income = static_cast<int32_t>(m) + rec->m_bIncomeBonus;
    // Goods 2 sells first, at 10 a unit, and goods 1 then sells at 2 a unit against the income
    // already raised, so the order matters. From 300 with ample stock: 10 units add 100, then 400
    // / 6 = 66 units add 132, making 532. A short stock is sold out.
    if (!force) {
        int32_t k = income / 30;
        if (m_Stock[2] > k) {
            income += k * 10;
            m_Stock[2] = static_cast<uint16_t>(m_Stock[2] - k);
        } else {
            income += m_Stock[2] * 10;
            m_Stock[2] = 0;
        }
        k = income / 6;
        if (m_Stock[1] > k) {
            income += k * 2;
            m_Stock[1] = static_cast<uint16_t>(m_Stock[1] - k);
        } else {
            income += m_Stock[1] * 2;
            m_Stock[1] = 0;
        }
    }
    // The economy level works as a percentage: at 90, an income of 532 becomes 478.
    m_Income = static_cast<int16_t>(e.m_bEconomyLevel * income / 100);
    return m_Income;
}

int32_t CBuilding::WeeklyCosts(int districtByte) {
    CEntity* r = GetRunner();
    CEconomicsRecord* rec = Record();
    // A building with neither runner nor owner costs nothing.
    if ((!r && !GetOwner()) || !rec || !g_pCity) {
        m_Costs = 0;
        return 0;
    }
    CEconomyTables& e = g_pCity->m_Economy;
    int32_t R = e.m_RunningCosts.At((districtByte & 0xFF) / 16, rec->m_bRunningCostColumn);
    // The extra cost falls away while the building is damaged.
    int32_t u = GetDamageLevel() == 0 ? rec->m_bRunningExtra : 0;
    int32_t s = 100;
    // For runners of these kinds in gangs 0 to 3, the market share of the gang's count for this
    // type scales the costs as a percentage. With R 40, u 10 and a share of 80, the costs are 40.
    if (r && (r->m_Kind == 28 || r->m_Kind == 30)) {
        int g = GetRunnerGang();
        if (g >= 0 && g <= 3) s = e.MarketShare(rec->m_anGangCounts[g]);
    }
    m_Costs = static_cast<int16_t>(s * (R + u) / 100);
    return m_Costs;
}

// Returns 0 for a week spent idle and 1 otherwise. With 8 idle weeks set, eight calls return 0 and
// the ninth trades again.
int CBuilding::TradeWeek(int districtByte) {
    if (m_BusinessType == 150) return 1;
    if (GetIdleWeeks() > 0) {
        SetIdleWeeks(static_cast<uint8_t>(GetIdleWeeks() - 1));
        return 0;
    }
    // Both calls leave their results in m_Income and m_Costs, from which the profit is taken, so
    // they must come first.
    WeeklyIncome(districtByte, 0);
    WeeklyCosts(districtByte);
    m_Traded = 1;
    m_Profit = m_Yield = static_cast<int16_t>(m_Income - m_Costs);
    CEntity* r = GetRunner();
    // A gangster's profit goes to his own takings and a leader's to the gang's accounts. In both
    // cases m_Cash and prosperity stay as they were.
    if (r && r->m_Kind == 28) {
        if (CGangster* m = AsGangster(r)) m->m_WeekTakings += m_Profit;
        ++m_WeeksTrading;
        return 1;
    }
    if (CGangLeader* l = AsGangLeader(r)) {
        l->m_WeeklyBalance += m_Profit;
        l->m_RunningTotal += m_Profit;
        ++m_WeeksTrading;
        return 1;
    }
    m_Cash += m_Profit;
    // Prosperity moves by one step a week and stays within 0 to 15; a profit of exactly 0 leaves
    // it unchanged.
    if (m_Profit < 0 && m_Prosperity > 0) --m_Prosperity;
    else if (m_Profit > 0 && m_Prosperity < 15) ++m_Prosperity;
    // Bankruptcy: cash of 30 and a loss of 50 would leave -20, so the business falls vacant for 8
    // idle weeks and restarts from 0. This week is not counted as one of trading.
    if (m_Cash < 0) {
        SetIdleWeeks(8);
        SetVacant(1);
        m_Cash = 0;
    } else {
        ++m_WeeksTrading;
    }
    return 1;
}

// Half the profit plus a part that grows with skill: a profit of 100 gives 50 at skill 0, 100 at
// 63 and 150 at 126. The assessed flag is set even when there is no profit to report.
int32_t CBuilding::AssessTakings(int skill) {
    if (m_BusinessType == 150) return 0;
    SetPlotFlag(kPlotAssessed, true);
    if (m_Profit < 1) return 0;
    return m_Profit * (skill & 255) / 126 + m_Profit / 2;
}

// Demand 1 is for the protection money and 2 for the arrears; -1 means nothing was paid. The sum
// leaves m_Cash and is returned, but it is not credited to the collector here.
int32_t CBuilding::CollectPayment(CEntity* collector, int what) {
    int32_t amount;
    if (what == 1) amount = m_Protection;
    else if (what == 2) amount = m_Arrears;
    else return -1;
    CGangLeader* boss = nullptr;
    if (CGangLeader* l = AsGangLeader(collector)) boss = l;
    else if (CGangMember* m = AsGangMember(collector)) boss = m->m_pBoss;
    // The collector must be the owning leader himself or a member whose boss is that leader.
    if (!GetOwner() || GetOwner() != boss) return -1;
    // There is no part payment. With 30 in cash and protection of 50, the cash stays and the full
    // 50 is added to the arrears; a failed demand for arrears changes nothing.
    if (m_Cash < amount) {
        if (what == 1) m_Arrears = static_cast<int16_t>(m_Arrears + amount);
        return -1;
    }
    m_Cash -= amount;
    if (what == 2) m_Arrears = static_cast<int16_t>(m_Arrears - amount);
    return amount;
}

void CBuilding::ShutDown() {
    SetPlotFlag(kPlotOpen, false);
    CEntity* r = GetRunner();
    if (r && r->m_Kind == 28)
        if (CGangster* m = AsGangster(r)) {
            // Flag and runner change together; otherwise the gangster would stay marked as running
            // a business that his boss now runs.
            m->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
            SetRunner(m->m_pBoss);
        }
}

// A proxy is a CBuilding too, so its virtual ShutDown passes the call to the main tile. A null
// plot fails both casts and does nothing.
void ShutDownBusiness(CPlot* plot) {
    if (auto* b = dynamic_cast<CBuilding*>(plot))
        b->ShutDown();
    else if (auto* p = dynamic_cast<CBusinessPremises*>(plot))
        p->ShutDown();
}

void ReopenBusiness(CPlot* plot) {
    if (auto* b = dynamic_cast<CBuilding*>(plot))
        b->Reopen();
    else if (auto* p = dynamic_cast<CBusinessPremises*>(plot))
        p->Reopen();
}

// Worth is the larger of an earnings figure and a land figure. A forced weekly surplus of 50 and a
// last profit of 40 give 300 + 120 = 420, which beats land of 100 at size class 3.
int32_t CBuilding::EstimateWorth() {
    CEconomicsRecord* rec = Record();
    int mid = rec ? (rec->m_bDistrictMin + rec->m_bDistrictMax) / 2 : 0;
    // WeeklyIncome and WeeklyCosts overwrite the members, so the last week's figures are kept here
    // and put back after the trial run at the middle of the type's district range.
    int16_t income = m_Income, costs = m_Costs, p = m_Profit;
    int32_t d = WeeklyIncome(mid, 1) - WeeklyCosts(mid);
    m_Income = income;
    m_Costs = costs;
    m_Profit = static_cast<int16_t>(m_Income - m_Costs);
    // The qualified call is essential: this class's own GetDistrictValue calls EstimateWorth, and
    // the two would recurse without end.
    int32_t L = CPlot::GetDistrictValue();
    int z = m_BusinessType == 9 ? 8 : (rec ? rec->m_bSizeClass : 1);
    int32_t a = d * 6 + p * 3, b = L * z;
    return a > b ? a : b;
}

// At damage level 3 the plain plot value counts. Otherwise an occupied business is worth a fifth
// more than a vacant one, so 420 becomes 504.
int32_t CBuilding::GetDistrictValue() {
    if (GetDamageLevel() == 3) return CPlot::GetDistrictValue();
    if (IsVacant()) return EstimateWorth();
    return EstimateWorth() * 6 / 5;
}

int32_t CBuilding::Vacate() {
    CEntity* c = new CEntity;
    c->Initialise();
    if (g_pCity) g_pCity->m_Owners.AddUnique(c);
    // The new citizen takes over before the estimate, because the income and cost formulas depend
    // on who runs the place.
    SetRunner(c);
    return EstimateWorth();
}

// The gang is found through the runner, so the building must leave the gang's lists before
// CPlot::ClearRunner. The owner's list is touched only when the runner leads to no gang.
void CBuilding::ClearRunner() {
    CEntity* r = GetRunner();
    CGangLeader* gang = LeaderOf(r);
    if (!gang) gang = AsGangLeader(r);
    if (gang) {
        gang->m_RunBuildings.Remove(this);
        gang->m_OwnedBuildings.Remove(this);
    } else if (GetOwner()) {
        GetOwner()->m_OwnedBuildings.Remove(this);
    }
    CPlot::ClearRunner();
}

// Type, yield, stock and repair cost are not reset here; SetUpBusiness sets the type and zeroes
// stock and repair cost.
void CBuilding::Clear() {
    CPlot::Clear();
    m_Protection = 0;
    m_Prosperity = 1;
    m_Arrears = 0;
    m_Traded = 1;
    m_Profit = 0;
    m_Cash = 0;
    m_WeeksTrading = 1;
    m_CashFactor = 0;
    m_Health = 100;
    m_Income = 0;
    m_Costs = 0;
}

void CBuilding::Attack(int type, CEntity* attacker) {
    CPlot::Attack(type, attacker);
    if (!g_pCity) return;
    // Rounds down to the corner of the 5 by 5 block: x = 13 gives 10, so columns 10 to 14 are
    // searched for this building's proxies.
    int bx = m_X - m_X % 5, by = m_Y - m_Y % 5;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            CMapProxy* p = dynamic_cast<CMapProxy*>(g_pCity->GetTile(bx + i, by + j));
            // AttackSelf is needed here, as a proxy's Attack would come back to this method and
            // never end.
            if (p && p->GetKind() == kTileBusiness && p->GetLinkedBuilding() == this) p->AttackSelf(type, attacker);
        }
}

int CBuilding::OnAttacked(int type, CEntity* attacker) {
    CEconomicsRecord* rec = Record();
    int z = rec ? rec->m_bSizeClass : 1;
    return AttackDamage(type, attacker, z, [this] { return static_cast<int64_t>(EstimateWorth()) * 6 / 5; },
                        &m_RepairCost);
}

void CBuilding::Tick() {
    CEntity* r = GetRunner();
    // A dead or deleted runner is dropped first, so the rest of the step does not work with him.
    if (r && (r->GetStatus() == kDead || r->GetStatus() == kDeleted)) {
        SetRunner(nullptr);
        r = nullptr;
    }
    if (!r || (r->m_Kind != 28 && r->m_Kind != 30)) {
        CPlot::Tick();
        // The runner is read again in case the plot's own step has changed it.
        r = GetRunner();
        CGangLeader* owner = GetOwner();
        CMapCell* c = GetCell();
        if (r && owner && c) {
            int g = owner->m_GangNumber & 3;
            // The owner gang's level in the cell shifts the runner's hostility towards that gang,
            // from -16 at level 0 to +10 at level 4. Level 2 and levels outside the table change
            // nothing.
            static const int kDelta[5] = {-16, -8, 0, 2, 10};
            int level = c->m_GangLevels[g];
            if (level >= 0 && level <= 4 && kDelta[level]) r->AddHostility(g, static_cast<int16_t>(kDelta[level]));
        }
        return;
    }
    // For a runner of kind 28 or 30 the plot step is bypassed: the basic tile step runs, then
    // GangWeek with this building's stock and repair cost.
    CMapTile::Tick();
    GangWeek(LeaderOf(r), m_Stock, &m_RepairCost, false);
}

int CBuilding::Save(CBuffer& s) {
    int ok = CPlot::Save(s);
    // A braced list is evaluated from left to right, which fixes the order of the writes. Load
    // must keep the same order and widths, or each later field is read from the wrong bytes.
    ok &= AllInOrder({PutU8(s, m_BusinessType), PutI16(s, m_Protection), PutI16(s, m_Arrears),
                      PutU8(s, m_Prosperity), PutU8(s, m_Traded), PutI16(s, m_Profit), PutU8(s, m_CashFactor),
                      PutI16(s, m_Yield), PutI16(s, m_WeeksTrading), PutI16(s, m_Income), PutI16(s, m_Costs),
                      PutU8(s, m_Health), PutI32(s, m_Cash), PutU16(s, m_Stock[0]), PutU16(s, m_Stock[1]),
                      PutU16(s, m_Stock[2]), PutI32(s, m_RepairCost)});
    return ok;
}

int CBuilding::Load(CBuffer& s) {
    int ok = CPlot::Load(s);
    ok &= AllInOrder({GetU8(s, m_BusinessType), GetI16(s, m_Protection), GetI16(s, m_Arrears),
                      GetU8(s, m_Prosperity), GetU8(s, m_Traded), GetI16(s, m_Profit), GetU8(s, m_CashFactor),
                      GetI16(s, m_Yield), GetI16(s, m_WeeksTrading), GetI16(s, m_Income), GetI16(s, m_Costs),
                      GetU8(s, m_Health), GetI32(s, m_Cash), GetU16(s, m_Stock[0]), GetU16(s, m_Stock[1]),
                      GetU16(s, m_Stock[2]), GetI32(s, m_RepairCost)});
    return ok;
}

// The type comes through the virtual getter, so a proxy yields its main tile's type. Stock, repair
// cost and the traded flag are not copied.
void CBuilding::AssignFrom(CMapTile& tile) {
    CPlot::AssignFrom(tile);
    if (CBuilding* b = BuildingOf(&tile)) {
        m_BusinessType = static_cast<uint8_t>(b->GetBusinessType());
        m_Cash = b->m_Cash;
        m_Health = b->m_Health;
        m_Protection = b->m_Protection;
        m_Prosperity = b->m_Prosperity;
        m_CashFactor = b->m_CashFactor;
        m_Arrears = b->m_Arrears;
        m_Profit = b->m_Profit;
        m_Yield = b->m_Yield;
        m_WeeksTrading = b->m_WeeksTrading;
        m_Income = b->m_Income;
        m_Costs = b->m_Costs;
    }
    m_Kind = kTileBusiness;
}

int SaveVehicles(CBuffer& s, CList<CVehicle>& list) {
    int ok = PutU32(s, static_cast<uint32_t>(list.m_Count));
    for (CVehicle* v : list) ok &= AllInOrder({PutU8(s, v->m_Kind), v->Save(s)});
    return ok;
}

// Adds to whatever the list already holds.
int LoadVehicles(CBuffer& s, CList<CVehicle>& list) {
    uint32_t n = 0;
    int ok = GetU32(s, n);
    if (!ok) return 0;
    // Each entry holds at least its kind byte: a larger count is a damaged record.
    if (n > s.GetSize() - s.GetPosition()) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        uint8_t kind = 0;
        if (!GetU8(s, kind)) return 0;
        CVehicle* v = nullptr;
        if (kind == 12) v = new CTruck;
        else if (kind == 13) v = new CCar;
        else continue;  // another kind byte carries nothing further
        int r = v->Load(s);
        ok &= r;
        // A vehicle that failed to load leaves the list before it is deleted, so no freed pointer
        // stays behind. One the list refused is deleted as well, but the loop then goes on to the
        // next.
        if (!list.AddUnique(v) || !r) {
            list.Remove(v);
            delete v;
            if (!r) return 0;
        }
    }
    return ok;
}

CGarage::CGarage() { m_Kind = kTileGarage; }

int CGarage::Save(CBuffer& s) {
    // Every write counts: a save that lost its vehicles must not claim success.
    return AllInOrder({CBuilding::Save(s), SaveVehicles(s, m_Vehicles)});
}

int CGarage::Load(CBuffer& s) {
    return AllInOrder({CBuilding::Load(s), LoadVehicles(s, m_Vehicles)});
}

CCivilianBusiness::CCivilianBusiness() { m_Kind = kTileCivilian; }

int CCivilianBusiness::SetStyle(int variant, int span, int look) {
    SetIdleWeeks(0);
    SetOwner(nullptr);
    SetRepairTime(0);
    SetDamageLevel(0);
    SetPlotFlag(kPlotOpen, true);
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 9, variant, span, look, nullptr);
    if (!GetRunner()) MakeCitizenRunner();
    if (g_pCity) {
        // The first civilian type serves all these businesses and must be set before Record() is
        // asked for the protection money. Supply is not raised here, unlike in SetUpBusiness.
        SetBusinessType(g_pCity->m_Economy.m_nFirst[kCatCivilian]);
        if (CEconomicsRecord* r = Record()) SetProtection(r->m_nBaseValue);
    }
    RandomiseCashFactor();
    RandomiseCash();
    RandomiseHealth();
    return 1;
}

// Works as CBuilding::Attack does, but picks out proxies whose main tile is of the civilian kind.
void CCivilianBusiness::Attack(int type, CEntity* attacker) {
    CPlot::Attack(type, attacker);
    if (!g_pCity) return;
    int bx = m_X - m_X % 5, by = m_Y - m_Y % 5;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            CMapProxy* p = dynamic_cast<CMapProxy*>(g_pCity->GetTile(bx + i, by + j));
            if (p && p->GetKind() == kTileCivilian && p->GetLinkedBuilding() == this) p->AttackSelf(type, attacker);
        }
}

int CCivilianBusiness::Save(CBuffer& s) {
    return AllInOrder({CBuilding::Save(s), PutI32(s, m_RowOffset)});
}
int CCivilianBusiness::Load(CBuffer& s) {
    return AllInOrder({CBuilding::Load(s), GetI32(s, m_RowOffset)});
}
