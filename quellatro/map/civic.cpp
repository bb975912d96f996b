// Charity, municipal and city-limit tiles.
#include "map/civic.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "map/street_tile.h"

using namespace mapio;

namespace {
// Sets up charity, municipal and city-limit plots and handles their upkeep, attacks and saving on
// top of CPlot. A charity or municipal building may cover several tiles, so runner lookups and
// changes are forwarded to the tile at the entrance position; with no city, or no tile of the same
// class there, a tile acts as its own entrance. The Tick methods ask CPlot for the tile's own
// runner instead, so a gang-run charity is charged once rather than once per tile.
template <class T>
CPlot* EntranceOf(T* self) {
    int x = self->m_X, y = self->m_Y;
    GetEntrancePosition(x, y);
    if (x == self->m_X && y == self->m_Y) return self;
    T* t = g_pCity ? dynamic_cast<T*>(g_pCity->GetTile(x, y)) : nullptr;
    return t ? static_cast<CPlot*>(t) : self;
}
}  // namespace

int CCharityBuilding::SetUp(int subType) {
    m_SubType = subType;
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 7, subType, 2, 2, nullptr);
    m_CharityValue = 999;
    // Only subtype 0 starts with a runner of its own. SetRunner stores it on the entrance tile,
    // and the city's owner list receives the same pointer.
    if (subType == 0) {
        CEntity* c = new CEntity;
        c->Initialise();
        SetRunner(c);
        if (g_pCity) g_pCity->m_Owners.AddUnique(c);
    }
    m_RepairCost = 0;
    // Keeps the value without its low four bits, so 200 becomes 12.
    SetDistrict(BlockDistrict() >> 4);
    return 1;
}

CPlot* CCharityBuilding::EntranceTile() { return EntranceOf(this); }

CEntity* CCharityBuilding::GetRunner() {
    CPlot* e = EntranceTile();
    return e == this ? CPlot::GetRunner() : e->GetRunner();
}

void CCharityBuilding::SetRunner(CEntity* person) {
    CPlot* e = EntranceTile();
    if (e == this) CPlot::SetRunner(person);
    else e->SetRunner(person);
}

int32_t CCharityBuilding::GetDistrictValue() {
    int D = BlockDistrict();
    // For D = 128 this is (8 * 500 + 7500) / 15 = 766. An occupied plot is then worth 1266 and a
    // vacant one 949, three quarters of that rounded down.
    int d = ((D / 16) * 500 + 7500) / 15;
    return IsVacant() ? (d * 3 + 1500) >> 2 : d + 500;
}

// Upkeep comes back as a negative amount, or 0 when nobody runs or owns the plot. A running cost
// of 100, an extra of 20 and a share of 50 percent give -(50 * 120 / 100) = -60.
int32_t CCharityBuilding::GetWeeklyYield() {
    CEntity* r = GetRunner();
    if ((!r && !GetOwner()) || !g_pCity) return 0;
    CEconomyTables& e = g_pCity->m_Economy;
    CEconomicsRecord* rec = e.GetRecord(e.m_nFirst[kCatCharity] + m_SubType);
    if (!rec) return 0;
    int32_t R = e.m_RunningCosts.At(GetDistrict(), rec->m_bRunningCostColumn);
    int32_t u = GetDamageLevel() == 0 ? rec->m_bRunningExtra : 0;
    int32_t s = 100;
    if (r && (r->m_Kind == 28 || r->m_Kind == 30)) {
        int g = GetRunnerGang();
        if (g >= 0 && g <= 3) s = e.MarketShare(rec->m_anGangCounts[g]);
    }
    return -(s * (R + u) / 100);
}

void CCharityBuilding::ClearRunner() {
    // Fetched before CPlot::ClearRunner, because the leader whose list holds this charity is found
    // through the runner.
    CEntity* r = GetRunner();
    CGangLeader* gang = LeaderOf(r);
    if (!gang) gang = AsGangLeader(r);
    if (gang) gang->m_Charities.Remove(this);
    CPlot::ClearRunner();
}

void CCharityBuilding::Tick() {
    CEntity* r = CPlot::GetRunner();
    if (r && (r->GetStatus() == kDead || r->GetStatus() == kDeleted)) {
        CPlot::SetRunner(nullptr);
        r = nullptr;
    }
    SetDistrict(BlockDistrict() >> 4);
    if (r && (r->m_Kind == 28 || r->m_Kind == 30)) {
        CGangLeader* L = LeaderOf(r);
        // The gang branch replaces CPlot::Tick, so the base tile's tick has to be called directly.
        CMapTile::Tick();
        // No goods to move: the repair installments run while the repair lasts; otherwise
        // the week's cost is charged.
        if (GetRepairTime() == 0 && L) L->m_RunningTotal += GetWeeklyYield();
        GangWeek(L, nullptr, &m_RepairCost, true);
        return;
    }
    CPlot::Tick();
}

int CCharityBuilding::OnAttacked(int type, CEntity* attacker) {
    if (m_SubType != 0) return CPlot::OnAttacked(type, attacker);
    CEconomyTables* e = g_pCity ? &g_pCity->m_Economy : nullptr;
    CEconomicsRecord* rec = e ? e->GetRecord(e->m_nFirst[kCatCharity]) : nullptr;
    // The estimate goes in as a callback, evaluated only if the callee asks for it; size class 1
    // is used when there is no record.
    return BossRunAttackDamage(type, attacker, rec ? rec->m_bSizeClass : 1,
                               [this] { return EstimateValue(kTileCharity, m_SubType); }, &m_RepairCost);
}

int CCharityBuilding::Save(CBuffer& s) {
    // A braced list is evaluated left to right, which fixes the order of the fields in the stream.
    // Load must list them in the same order.
    return AllInOrder(
        {CPlot::Save(s), PutI32(s, m_SubType), PutI32(s, m_CharityValue), PutI32(s, m_RepairCost)});
}
int CCharityBuilding::Load(CBuffer& s) {
    return AllInOrder(
        {CPlot::Load(s), GetI32(s, m_SubType), GetI32(s, m_CharityValue), GetI32(s, m_RepairCost)});
}

CMunicipalBuilding::CMunicipalBuilding() {
    m_Kind = kTileMunicipal;
    for (int g = 0; g < 4; ++g) SetGangFlag(g);
}

int CMunicipalBuilding::SetUp(int subType, int span, int look) {
    m_SubType = static_cast<uint8_t>(subType);
    for (int g = 0; g < 4; ++g) SetGangFlag(g);
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 8, subType, span, look, nullptr);
    return 1;
}

CPlot* CMunicipalBuilding::EntranceTile() { return EntranceOf(this); }

CEntity* CMunicipalBuilding::GetRunner() {
    CPlot* e = EntranceTile();
    return e == this ? CPlot::GetRunner() : e->GetRunner();
}

void CMunicipalBuilding::SetRunner(CEntity* person) {
    CPlot* e = EntranceTile();
    if (e == this) CPlot::SetRunner(person);
    else e->SetRunner(person);
}

int CMunicipalBuilding::CountDefenders() {
    CPlot* e = EntranceTile();
    return e == this ? CPlot::CountDefenders() : e->CountDefenders();
}

void CMunicipalBuilding::Tick() {
    CEntity* r = CPlot::GetRunner();
    if (r && (r->GetStatus() == kDead || r->GetStatus() == kDeleted)) CPlot::SetRunner(nullptr);
    // For subtype 4 a pending repair only triggers one redraw at the current damage level. The
    // timer is then zeroed and CPlot::Tick is skipped for that turn.
    if (m_SubType == 4 && GetRepairTime() > 0) {
        m_Graphics.Rebuild(GetDamageLevel());
        SetRepairTime(0);
        return;
    }
    CPlot::Tick();
}

int CMunicipalBuilding::OnAttacked(int type, CEntity*) {
    SetDamageLevel(type == kAttackBomb ? 3 : (type == kAttackArson ? 2 : 1));
    SetPlotFlag(kPlotClosed, true);
    SetPlotFlag(kPlotOpen, false);
    SetRepairTime(1);
    return 1;
}

void CMunicipalBuilding::Attack(int type, CEntity* attacker) {
    CPlot::Attack(type, attacker);
    if (!g_pCity) return;
    // Finds the corner of the 5 by 5 block: m_X = 13 gives 10, so columns 10 to 14 are searched.
    int bx = m_X - m_X % 5, by = m_Y - m_Y % 5;
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 5; ++j) {
            auto* m = dynamic_cast<CMunicipalBuilding*>(g_pCity->GetTile(bx + i, by + j));
            // The qualified call bypasses this override; a virtual call would make each matching
            // tile attack the whole block again.
            if (m && m != this && m->m_SubType == m_SubType) m->CPlot::Attack(type, attacker);
        }
}

int CMunicipalBuilding::Save(CBuffer& s) {
    return AllInOrder({CPlot::Save(s), PutU8(s, m_SubType)});
}
int CMunicipalBuilding::Load(CBuffer& s) {
    return AllInOrder({CPlot::Load(s), GetU8(s, m_SubType)});
}

int CCityLimitTile::SetUp(int variant) {
    SetRepairTime(0);
    SetDamageLevel(0);
    SetPlotFlag(kPlotOpen, true);
    m_Variant = variant;
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 10, variant, 2, 2, nullptr);
    return 1;
}
