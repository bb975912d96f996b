// Business premises: set-up, income and costs, production, heat, skim, the weekly step and
// the record.
#include "map/premises.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "law/fbi.h"
#include "map/building.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "map/street_tile.h"

using namespace mapio;

// The remainder of 41 adds 0 to 40 for a non-negative roll, so health starts at 80 to 120.
// WeeklyIncome uses it as a percentage, which makes some premises lastingly better earners than
// others of the same type.
CBusinessPremises::CBusinessPremises() {
    m_Kind = kTilePremises;
    m_Health = static_cast<uint8_t>(80 + GameRandom() % 41);
}

CBusinessPremises::~CBusinessPremises() = default;

// Looks the row up afresh from m_BusinessType on every call, so the type must be set first. The
// result is null without a city, and callers have to allow for that.
CIllegalBusinessRecord* CBusinessPremises::Record() {
    return g_pCity ? g_pCity->m_IllegalEconomy.GetRecord(m_BusinessType) : nullptr;
}

int CBusinessPremises::Capacity() {
    CIllegalBusinessRecord* r = Record();
    return r ? r->m_bCapacity : 0;
}
// The goods number indexes the record's table unchecked; the stocks use 0 to 2. Without a record
// the place deals in nothing.
int CBusinessPremises::Has(int goods) {
    CIllegalBusinessRecord* r = Record();
    return r && r->m_abGoods[goods] != 0;
}
int CBusinessPremises::Stores() {
    CIllegalBusinessRecord* r = Record();
    return r && r->m_bDelivery != 0;
}

// Returns the new stock, or 0 when the business does not deal in the goods. Room is not checked
// here and the stock is kept in 16 bits, so callers should ask the free-space methods first.
// Negative units take goods out.
int CBusinessPremises::Add(int goods, int units, bool dispatch) {
    if (!Has(goods)) return 0;
    m_Stock[goods] = static_cast<uint16_t>(m_Stock[goods] + units);
    if (dispatch) m_Dispatched = static_cast<uint16_t>(m_Dispatched - units);
    return m_Stock[goods];
}

// Goods 0 and 1 share one room of ten crates per point of capacity. With capacity 3, 12 crates of
// the first and 5 of the second leave 30 - 12 - 5 = 13.
int CBusinessPremises::GetFreeSpace1() {
    if (!Has(0)) return 0;
    return Capacity() * 10 - GetCrates1() - (Has(1) ? GetCrates2() : 0);
}
int CBusinessPremises::GetFreeSpace2() {
    if (!Has(1)) return 0;
    return Capacity() * 10 - (Has(0) ? GetCrates1() : 0) - GetCrates2();
}
// Goods 2 has its own room of one crate per point of capacity, so it never competes with the other
// two.
int CBusinessPremises::GetFreeSpace3() { return Has(2) ? Capacity() - GetCrates3() : 0; }
// The shared room again, but in units, at 100 to a crate. With capacity 3, 450 units of goods 1
// and 12 crates of goods 0 leave 3000 - 450 - 1200 = 1350.
int CBusinessPremises::GetSharedFreeRoom() {
    if (!Stores() || !Has(1)) return 0;
    return Capacity() * 1000 - m_Stock[1] - (Has(0) ? GetCrates1() * 100 : 0);
}
int CBusinessPremises::GetFreeUnits3() { return (Stores() && Has(2)) ? Capacity() * 100 - m_Stock[2] : 0; }

int CBusinessPremises::SetUp(int type) {
    // Must come before Record(), which finds the row by this type.
    m_BusinessType = static_cast<uint8_t>(type);
    if (CIllegalBusinessRecord* r = Record()) r->m_nLevel += 64;
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 13, 0, 2, 2, nullptr);
    // ProduceGoods1, ProduceGoods3 and the FBI report in Tick all require this flag; ShutDown
    // clears it.
    SetPlotFlag(kPlotOpen, true);
    m_Stock[0] = m_Stock[1] = m_Stock[2] = 0;
    m_RepairCost = 0;
    m_Dispatched = 0;
    return 1;
}

// The result indexes the city's crime kinds in UpdateHeat. Types 10 and 13, and any type beyond
// the table, share code 44.
int CBusinessPremises::GetCrimeKind() const {
    static const int kCodes[15] = {45, 46, 47, 48, 50, 51, 52, 53, 49, 54, 44, 56, 57, 44, 55};
    return m_BusinessType < 15 ? kCodes[m_BusinessType] : 44;
}

int32_t CBusinessPremises::WeeklyIncome(int districtByte, int force) {
    CEntity* r = GetRunner();
    // Unless forced, a damaged, runnerless or flagged place earns nothing, and neither does one
    // whose runner is of kind 30. WeeklyCosts has no such test, so these places can still book a
    // loss.
    if (!force && (GetDamageLevel() != 0 || !r || (GetPlotFlags() & (kPlotAssessed | kPlotClosed | kPlotAbandoned)) ||
                   r->m_Kind == 30)) {
        m_Income = 0;
        return 0;
    }
    CIllegalBusinessRecord* rec = Record();
    if (!rec || !g_pCity) {
        m_Income = 0;
        return 0;
    }
    CEconomyTables& e = g_pCity->m_Economy;
    // The high four bits of the district byte pick the row: byte 83 gives row 5.
    int64_t G = e.m_IncomeGroups.At((districtByte & 0xFF) / 16, rec->m_bIncomeGroup);
    int64_t P = g_pCity->m_IllegalEconomy.GetProfit(m_BusinessType);
    int64_t ef = 100;
    int32_t k = 0;
    if (r && r->m_Kind == 28)
        if (CGangster* m = AsGangster(r)) {
            // Skills of 63 and 63 give 126 * 50 / 126 + 80 = 130, a percentage; without a gangster
            // it stays 100.
            ef = (m->m_Skills[kOrganization] + m->m_Skills[kBusiness]) * 50 / 126 + 80;
            k = m->m_Bonus;
        }
    // Dividing by 1000000 takes out three percentages: health, skill and income group. Health 100,
    // skill 130, profit 500 and group 80 give 520. The 64-bit product keeps the factors from
    // overflowing before the division.
    int64_t m = static_cast<int64_t>(m_Health) * ef * P * G / 1000000;
    int32_t income = static_cast<int32_t>(e.m_bEconomyLevel * m / 100) + rec->m_bIncomeBonus;
    if (m_BusinessType != 2 && m_BusinessType != 8 && m_BusinessType != 10) {
        income += k;
        // Type 12 sells from stock, one unit for each unit of income, so income is capped by what
        // is there: 520 against a stock of 300 yields 300 and empties it. Each call therefore uses
        // up goods, even a forced one.
        if (m_BusinessType == 12) {
            if (income < m_Stock[0]) {
                m_Stock[0] = static_cast<uint16_t>(m_Stock[0] - income);
            } else {
                income = m_Stock[0];
                m_Stock[0] = 0;
            }
            m_Profit = static_cast<int16_t>(income - m_Costs);
        }
    }
    m_Income = static_cast<int16_t>(income);
    return m_Income;
}

int32_t CBusinessPremises::WeeklyCosts(int districtByte) {
    CEntity* r = GetRunner();
    CIllegalBusinessRecord* rec = Record();
    if ((!r && !GetOwner()) || !rec || !g_pCity) {
        m_Costs = 0;
        return 0;
    }
    CEconomyTables& e = g_pCity->m_Economy;
    int32_t R = e.m_RunningCosts.At((districtByte & 0xFF) / 16, rec->m_bRunningCostColumn);
    // Damage drops only the bonus part of the costs; the district's running cost is still due.
    int32_t u = GetDamageLevel() == 0 ? rec->m_bRunningBonus : 0;
    int32_t s = 100;
    if (r && (r->m_Kind == 28 || r->m_Kind == 30)) {
        int g = GetRunnerGang();
        CEconomicsRecord* legal = e.GetRecord(m_BusinessType);
        if (legal && g >= 0 && g <= 3) s = e.MarketShare(legal->m_anGangCounts[g]);
    }
    // The share works as a percentage of the whole: 90 on costs of 40 + 10 gives 45. Without a
    // gang runner it is 100.
    m_Costs = static_cast<int16_t>(s * (R + u) / 100);
    return m_Costs;
}

int CBusinessPremises::TradeWeek(int districtByte) {
    if (m_BusinessType >= 15) return 0;
    WeeklyIncome(districtByte, 0);
    WeeklyCosts(districtByte);
    // Worked out again from both fresh figures, since for type 12 WeeklyIncome used the costs
    // stored before this week's were known.
    m_Profit = static_cast<int16_t>(m_Income - m_Costs);
    // Prosperity moves one step a week within 0 to 16, and breaking even leaves it alone.
    if (m_Profit < 0 && m_Prosperity > 0) --m_Prosperity;
    else if (m_Profit > 0 && m_Prosperity < 16) ++m_Prosperity;
    CEntity* r = GetRunner();
    // A gangster's result waits in his week's takings, while a leader's goes straight to the
    // gang's books.
    if (r && r->m_Kind == 28) {
        if (CGangster* m = AsGangster(r)) m->m_WeekTakings += m_Profit;
    } else if (CGangLeader* l = AsGangLeader(r)) {
        l->m_anIncome[kIllegalIncome] += m_Profit;
        l->m_RunningTotal += m_Profit;
    }
    m_LastProfit = m_Profit;
    return 1;
}

namespace {
// Anyone but a gangster counts as skill 1 in both, so production never depends on having a skilled
// runner.
void RunnerSkills(CEntity* r, int& o, int& b) {
    o = b = 1;
    if (r && r->m_Kind == 28)
        if (CGangster* m = AsGangster(r)) {
            o = m->m_Skills[kOrganization];
            b = m->m_Skills[kBusiness];
        }
}
}  // namespace

void CBusinessPremises::ProduceGoods1() {
    // Cleared before the tests, so a week without production reads as zero.
    m_ProducedWeek = 0;
    if (GetDamageLevel() != 0 || !HasPlotFlag(kPlotOpen)) return;
    int o, b;
    RunnerSkills(GetRunner(), o, b);
    // Skills of 63 and 63 make 5000 + 8000 = 13000 units; skills of 1 and 1 make 8079.
    int32_t d = (o + b) * 10000 / 252 + 8000;
    int32_t cap = Capacity() * 1000;
    // Only what fits is made: with room for 20000 and 9000 in stock, 13000 is cut to 11000. An
    // overfull store gets nothing rather than losing stock.
    if (m_Stock[0] + d >= cap) d = cap > m_Stock[0] ? cap - m_Stock[0] : 0;
    m_Stock[0] = static_cast<uint16_t>(m_Stock[0] + d);
    m_ProducedWeek = d;
    m_ProducedTotal += d;
}

void CBusinessPremises::ProduceGoods3() {
    m_ProducedWeek = 0;
    if (GetDamageLevel() != 0 || !HasPlotFlag(kPlotOpen)) return;
    int o, b;
    RunnerSkills(GetRunner(), o, b);
    // Skills of 63 and 63 make 250 + 400 = 650 units, capped by the separate room for goods 2.
    int32_t d = (o + b) * 1000 / 504 + 400;
    int32_t cap = Capacity() * 100;
    if (m_Stock[2] + d >= cap) d = cap > m_Stock[2] ? cap - m_Stock[2] : 0;
    m_Stock[2] = static_cast<uint16_t>(m_Stock[2] + d);
    m_ProducedWeek = d;
    m_ProducedTotal += d;
}

void CBusinessPremises::UpdateHeat(const CMapPos& pos) {
    if (!g_pCity) return;
    // Tick passes m_FrontPos itself as pos, so the coordinates are copied before that field is
    // written.
    int x = pos.m_X, y = pos.m_Y;
    if (g_pCity->GetTile(x, y)) GetEntrancePosition(x, y);
    m_FrontPos.m_X = static_cast<int16_t>(x);
    m_FrontPos.m_Y = static_cast<int16_t>(y);
    int c = GetCrimeKind();
    int H = g_pCity->m_CrimeKinds[c].m_bEventWeight;
    CMapTile* front = g_pCity->GetTile(x, y);
    // Full heat is four times the crime's weight, and it stands unless an undamaged front gives
    // cover.
    int heat = H * 4;
    if (front && front->GetKind() == kTileBusiness) {
        CBuilding* b = BuildingOf(front);
        if (b && b->GetDamageLevel() == 0) {
            int type = b->GetBusinessType();
            // A weight of 10 gives heat 40, 20 or 10 for suspicion values 0, 1 and 2; any other
            // value keeps the previous heat.
            int v = (type >= 0 && type < 150 && m_BusinessType < 15) ? g_pCity->m_BusinessSuspicion[type][m_BusinessType] : 0;
            if (v == 0) heat = H * 4;
            else if (v == 1) heat = H * 2;
            else if (v == 2) heat = H;
            else heat = m_Heat;
        }
    } else if (front && front->GetKind() == kTileCivilian) {
        CPlot* p = PlotOf(front);
        if (p && p->GetDamageLevel() == 0) {
            int t = m_BusinessType;
            // An undamaged civilian front halves the heat, but only for these business types.
            heat = (t == 0 || t == 1 || t == 4 || t == 5 || t == 6 || t == 8) ? H * 2 : H * 4;
        }
    }
    m_Heat = static_cast<uint8_t>(heat);
}

void CBusinessPremises::Tick() {
    CEntity* r = GetRunner();
    // A dead or deleted runner is dropped first, so the rest of the step never works with him.
    if (r && (r->GetStatus() == kDead || r->GetStatus() == kDeleted)) {
        SetRunner(nullptr);
        r = nullptr;
    }
    if (r && (r->m_Kind == 28 || r->m_Kind == 30)) {
        CMapTile::Tick();
        // After a hand-over the step stops here, with no heat, FBI report or production this week.
        if (GangWeek(LeaderOf(r), m_Stock, &m_RepairCost, false)) return;
    } else {
        CPlot::Tick();
    }
    UpdateHeat(m_FrontPos);
    // Read again because the weekly step may have changed the runner.
    r = GetRunner();
    // The FBI keeps one case on each open illegal business a gang member runs.
    if (r && r->IsGangMember() && GetDamageLevel() == 0 && HasPlotFlag(kPlotOpen) && g_pCity && g_pCity->m_pFbiHead)
        g_pCity->m_pFbiHead->ReportBusinessCrime(this);
    if (m_BusinessType == 2) ProduceGoods3();
    else if (m_BusinessType == 8) ProduceGoods1();
}

int CBusinessPremises::OnAttacked(int type, CEntity* attacker) {
    CIllegalBusinessRecord* rec = Record();
    // Without a record the place counts as size class 1.
    return AttackDamage(type, attacker, rec ? rec->m_bValueC2 : 1,
                        [this] { return EstimateValue(kTilePremises, m_BusinessType); }, &m_RepairCost);
}

void CBusinessPremises::ClearRunner() {
    CEntity* r = GetRunner();
    // The gang is found through the runner, so it must be looked up and its list updated before
    // the base class clears him.
    CGangLeader* gang = LeaderOf(r);
    if (!gang) gang = AsGangLeader(r);
    if (gang) gang->m_Premises.Remove(this);
    CPlot::ClearRunner();
}

void CBusinessPremises::ShutDown() {
    SetPlotFlag(kPlotOpen, false);
    CEntity* r = GetRunner();
    if (r && r->m_Kind == 28)
        if (CGangster* m = AsGangster(r)) {
            // The gangster is released from the business before his boss takes over as runner.
            // Stocks and repair cost stay as they are.
            m->m_GangsterFlags &= ~GANGSTER_RUNS_BUSINESS;
            SetRunner(m->m_pBoss);
        }
}

int32_t CBusinessPremises::PaySkim() {
    if (!g_pCity) return 0;
    CEconomicsRecord* legal = g_pCity->m_Economy.GetRecord(m_BusinessType);
    CEntity* r = GetRunner();
    CGangster* m = (r && r->m_Kind == 28) ? AsGangster(r) : nullptr;
    CIllegalBusinessRecord* rec = Record();
    if (!legal || legal->m_nSupply == 0 || !m || !rec) return 0;
    int64_t G = g_pCity->m_Economy.m_IncomeGroups.At(BlockDistrict() / 16, rec->m_bIncomeGroup);
    // With group 100, skills adding up to 63 yield exactly the profit figure, and 126 yield twice
    // that. The sum returned is already in the gangster's takings, so callers must not credit it
    // again.
    int64_t s = static_cast<int64_t>(g_pCity->m_IllegalEconomy.GetProfit(m_BusinessType)) *
                (m->m_Skills[kBusiness] + m->m_Skills[kOrganization]) * G / 6300;
    // Money the gangster takes in: his week's end hands it to the gang less what he keeps back.
    m->m_WeekTakings += static_cast<int32_t>(s);
    return static_cast<int32_t>(s);
}

int CBusinessPremises::Save(CBuffer& s) {
    int ok = CPlot::Save(s);
    // Load must read the same fields in the same order and widths. Braced lists evaluate left to
    // right, which fixes the layout, and &= keeps a failure of the base part in the result.
    ok &= AllInOrder({PutU8(s, m_BusinessType), PutU8(s, m_Heat), PutI16(s, m_Profit), PutI32(s, m_Word),
                      PutI32(s, m_ProducedWeek), PutI32(s, m_ProducedTotal), PutPos(s, m_FrontPos),
                      PutU8(s, m_Health), PutU8(s, m_Prosperity), PutI16(s, m_LastProfit), PutU8(s, m_Byte),
                      PutI16(s, m_Short), PutI16(s, m_Income), PutI16(s, m_Costs), PutU16(s, m_Stock[0]),
                      PutU16(s, m_Stock[1]), PutU16(s, m_Stock[2]), PutU16(s, m_Dispatched),
                      PutI32(s, m_RepairCost)});
    return ok;
}

int CBusinessPremises::Load(CBuffer& s) {
    int ok = CPlot::Load(s);
    // Values go straight into the members, so a failed load can leave the object partly filled.
    ok &= AllInOrder({GetU8(s, m_BusinessType), GetU8(s, m_Heat), GetI16(s, m_Profit), GetI32(s, m_Word),
                      GetI32(s, m_ProducedWeek), GetI32(s, m_ProducedTotal), GetPos(s, m_FrontPos),
                      GetU8(s, m_Health), GetU8(s, m_Prosperity), GetI16(s, m_LastProfit), GetU8(s, m_Byte),
                      GetI16(s, m_Short), GetI16(s, m_Income), GetI16(s, m_Costs), GetU16(s, m_Stock[0]),
                      GetU16(s, m_Stock[1]), GetU16(s, m_Stock[2]), GetU16(s, m_Dispatched),
                      GetI32(s, m_RepairCost)});
    return ok;
}

int CPremisesKind4::Save(CBuffer& s) {
    // The three extra bytes follow the whole base record, and Load mirrors this.
    return AllInOrder(
        {CBusinessPremises::Save(s), PutU8(s, m_Extra[0]), PutU8(s, m_Extra[1]), PutU8(s, m_Extra[2])});
}
int CPremisesKind4::Load(CBuffer& s) {
    return AllInOrder(
        {CBusinessPremises::Load(s), GetU8(s, m_Extra[0]), GetU8(s, m_Extra[1]), GetU8(s, m_Extra[2])});
}
