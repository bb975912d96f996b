// What a gang knows of its rivals, and its feelings towards them: the rival records, the choice
// of a main rival, the weekly drift of hostility with the statuses it gives, and the diplomacy
// levels.
#include "ai/rival_intel.h"

#include <algorithm>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "map/building.h"
#include "map/premises.h"

namespace {

// Without a city the grid falls back to 40 by 32 blocks, so a record can be built before the city
// exists.
int BlocksWide() { return g_pCity ? g_pCity->GetBlocksWide() : 40; }
int BlocksHigh() { return g_pCity ? g_pCity->GetBlocksHigh() : 32; }

// Returns 0 for a tile that is no building and for a building linked to another; Update still
// marks the block of a linked one.
int IsUnlinkedBuilding(CMapTile* t) {
    auto* b = BuildingOf(t);
    return b && !b->GetLinkedBuilding();
}

/// The status a hostility (or a mean of it) stands for: never Alliance.
uint8_t StatusOf(int h) { return h < 156 ? 1 : h < 189 ? 2 : h < 222 ? 3 : 4; }

/// The change of hostility by our new status (row) and the other gang's status towards us.
constexpr int kStatusPull[5][5] = {
    {0, 16, 32, 64, 96}, {-8, 0, 16, 32, 64}, {-16, -8, 0, 16, 32}, {-32, -16, -8, 0, 8}, {-64, -32, -16, -8, 0},
};

// Statuses 0..4 give levels 2, 7, 12, 17 and 22; a status above 4 leaves the old level standing.
void SetLevels(CGangLeader& g) {
    for (int i = 0; i < 4; ++i)
        if (g.m_abStance[i] <= 4) g.m_abDiplomacyLevel[i] = static_cast<uint8_t>(2 + 5 * g.m_abStance[i]);
}

}  // namespace

// The grid's size is fixed here, and Update loops over that size instead of asking the city again.
CRivalIntel::CRivalIntel() : m_KnownTerritory(BlocksWide(), BlocksHigh()) {}

void CRivalIntel::Update(int a, int b) {
    // Everything is emptied before the city is checked, so without a city the record ends empty,
    // not stale.
    m_KnownTerritory.ClearAll();
    m_KnownPremises.Clear();
    m_KnownRunBuildings.Clear();
    m_KnownMembers.Clear();
    m_KnownOwnedBuildings.Clear();
    if (!g_pCity) return;
    const int wide = m_KnownTerritory.GetWidth(), high = m_KnownTerritory.GetHeight();
    for (int by = 0; by < high; ++by)
        for (int bx = 0; bx < wide; ++bx)
            for (int oy = 1; oy <= 3; ++oy)
                for (int ox = 1; ox <= 3; ++ox) {
                    // Blocks are 5 tiles wide and only the inner 3 by 3 is looked at: block 1
                    // covers tiles 5..9, of which 6, 7 and 8 are read.
                    CMapTile* t = g_pCity->GetTile(bx * 5 + ox, by * 5 + oy);
                    const int kind = t ? t->GetKind() : 0;
                    auto* plot = kind >= 1 && kind <= 10 ? PlotOf(t) : nullptr;
                    if (!plot || !plot->HasGangFlag(a)) continue;
                    const bool building = (kind == 3 || kind == 9) && IsUnlinkedBuilding(t);
                    // Running is tested before owning, so a building that the rival both runs and
                    // owns is listed only among the run ones.
                    if (t->IsRunByGang(b)) {
                        m_KnownTerritory.SetBit(bx, by);
                        if (kind == 2) m_KnownPremises.AddUnique(t);
                        if (building) m_KnownRunBuildings.AddUnique(t);
                    } else if (t->IsOwnedByGang(b)) {
                        m_KnownTerritory.SetBit(bx, by);
                        if (building) m_KnownOwnedBuildings.AddUnique(t);
                    }
                }
    // The widening reads from a copy; reading the grid being written would meet freshly set bits
    // and spread them on across the map.
    const CBitGrid known = m_KnownTerritory;
    for (int y = 0; y < high; ++y)
        for (int x = 0; x < wide; ++x)
            if (known.TestBit(x, y)) m_KnownTerritory.SetRect(x - 1, y - 1, x + 1, y + 1);
    if (CGangLeader* rival = g_pCity->GetGangLeader(b)) {
        rival->CollectMembers(&m_KnownMembers);
        for (auto* n = m_KnownMembers.m_Head; n;) {
            CGangMember* m = n->m_Element;
            // The next node is taken first because the current one may be removed below.
            n = n->m_Next;
            if (!m || !m->IsKnownToGang(a)) m_KnownMembers.Remove(m);
        }
    }
}

// The visible profits s only choose the status code; the result comes from the two group words.
// With words 300 and 500 and s = 400 it returns 500 with code 54; with 500 and 300 it returns 500
// with code 56.
int32_t CRivalIntel::RateIncome(int b) {
    m_StatusCode = 56;
    CGangLeader* rival = g_pCity ? g_pCity->GetGangLeader(b) : nullptr;
    if (!rival) return 0;
    int32_t s = 0;
    for (CMapTile* t : rival->m_Premises)
        if (auto* p = dynamic_cast<CBusinessPremises*>(t)) s += p->m_LastProfit;
    for (CMapTile* t : rival->m_RunBuildings)
        if (auto* bld = BuildingOf(t)) s += bld->GetWeekProfit();
    const int32_t a = rival->m_GroupWords[1], bw = std::max(rival->m_GroupWords[2], 0);
    if (bw > 0 && a < bw) {
        m_StatusCode = bw > s ? 54 : 55;
        return bw;
    }
    if (bw == 0 && a < 0) m_StatusCode = s < 0 ? 57 : 55;
    else m_StatusCode = a > s ? 56 : 55;
    return a;
}

// Stores a weighted power for each living gang, but picks the target by blocks and assets, not by
// that power.
void CGangLeader::ChooseRivalTarget() {
    if (!g_pCity) return;
    const int trait = m_Character.m_Traits[0];
    const int32_t myAssets = GetAssets(), myBlocks = m_Territory.CountSet();
    int32_t bestAssets = -1, bestBlocks = -1, bestManpower = -1;
    int target = 15;
    for (int i = 0; i < 4; ++i) {
        CGangLeader* g = g_pCity->GetGangLeader(i);
        if (!g || !g->IsAlive()) continue;
        int32_t power = g_pCity->m_PowerPercent[i];
        // Rounds down to a multiple of the trait: 47 with trait 5 becomes 45. Trait 0 has to be
        // skipped, as it would divide by zero.
        if (trait != 0) power -= power % trait;
        const int d = m_Territory.Distance(g->m_Territory);
        // Power 45 at distance 20 becomes 22; status 4 then raises it to 30.
        if (d != 0) power = power * 10 / d;
        switch (m_abStance[i]) {
            case 0: power = 0; break;
            case 1: power = power * 4 / 10; break;
            case 2: power = power * 7 / 10; break;
            case 3: break;
            case 4: power = power * 14 / 10; break;
            default: power = 0; break;
        }
        m_Power[i] = power;
        const int32_t assets = g->GetAssets(), blocks = g->m_Territory.CountSet(), manpower = g->GetManpower();
        // The maxima are raised before the tests, so "equal to the best" means highest so far, and
        // on a tie the later gang wins.
        bestAssets = std::max(bestAssets, assets);
        bestBlocks = std::max(bestBlocks, blocks);
        bestManpower = std::max(bestManpower, manpower);
        // With a goal of 50 blocks a rival counts from 31 on. The 64-bit products keep large
        // values from overflowing.
        if (g_pCity->m_GoalType == 1 && myBlocks < blocks &&
            static_cast<int64_t>(blocks) * 100 > static_cast<int64_t>(g_pCity->m_GoalBlocks) * 60 && blocks == bestBlocks)
            target = i;
        if (g_pCity->m_GoalType == 2 && myAssets < assets &&
            static_cast<int64_t>(assets) * 100 > static_cast<int64_t>(g_pCity->m_GoalAssets) * 60 && assets == bestAssets)
            target = i;
        // Applies under every goal type.
        if (myAssets < assets && assets > 200000 && assets == bestAssets) target = i;
    }
    if (target != 15 && target != (m_GangNumber & 3))
        SetHostility(target, std::min(GetHostility(target) + 200, 255));  // never below 106
}

// Works on the change since m_LastHostility, which the end of the previous call stored. The status
// is set before the drift of steps 3 to 5, so that drift first shows in the status at the next
// call.
void CGangLeader::UpdateHostilityToGangs() {
    std::copy(m_abStance, m_abStance + 4, m_abLastStance);
    const int own = m_GangNumber & 3, level = m_Character.m_Level;
    for (int g = 0; g < 4; ++g) {
        if (g == own) continue;
        const int p = m_LastHostility[g];
        int r = GetHostility(g) - p;
        // 1. Damping by the character's level.
        if (r > 0) {
            // From 120 to 140, level 0 ends at 130 and level 2 at 150.
            if (level == 0) r /= 2;
            else if (level == 2) r = r * 3 / 2;
            SetHostility(g, std::min(p + r, 255));
        } else {
            // Falls are treated the other way round: from 140 to 120, level 0 ends at 110 and
            // level 2 at 130.
            if (level == 0) r = r * 3 / 2;
            else if (level == 2) r /= 2;
            SetHostility(g, std::max(p + r, 0));
        }
        // 2. The status, and the pull of the other gang's status towards us.
        const int h = GetHostility(g);
        // Stays 0 when hostility rose, so the status pull acts only on a steady or falling one.
        int c = 0;
        if (h > p) {
            m_abStance[g] = StatusOf(h);
        } else {
            // The other gang's status towards itself picks the offset (1 for a computer gang).
            CGangLeader* other = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
            const int self = other ? other->m_abStance[g] : 1;
            // Offsets run from 106 to 238. Hostility 200 with self 1 gives (200 + 139) / 2 = 169,
            // status 2, where 200 alone would give 3.
            const int o = 106 + 33 * (self <= 4 ? self : 1);
            m_abStance[g] = StatusOf((h + o) / 2);
            const int theirs = other ? other->m_abStance[own] : m_abStance[g];
            c = theirs <= 4 ? kStatusPull[m_abStance[g]][theirs] : 0;
        }
        // 3. Aggression; a rise is tempered by trait 0.
        c += (m_Character.m_Aggression - 128) / 8;
        // Aggression 160 adds 4; with trait 3 that becomes -2, so a small rise can turn into a
        // fall.
        if (c > 0) c -= 2 * m_Character.m_Traits[0];
        // 4. Volatility: below 8 it has no random term.
        const int v = m_Character.m_Volatility;
        // Volatility 40 takes a remainder by 5 and subtracts 2, so a non-negative draw gives
        // -2..2. Below 8 the check also prevents a division by zero, and no draw is taken.
        if (v / 8 != 0) c += GameRandom() % (v / 8) - v / 16;
        // 5.
        AdjustGangByteMin106(g, c);
    }
    // Saved only after all adjustments, so the next call does not count this drift as new change.
    for (int g = 0; g < 4; ++g) m_LastHostility[g] = static_cast<uint8_t>(GetHostility(g));
    SetLevels(*this);
}

// The current statuses must be saved before the requested ones overwrite them.
void CGangLeader::UpdateDiplomacyLevels() {
    std::copy(m_abStance, m_abStance + 4, m_abLastStance);
    std::copy(m_abRequestedStance, m_abRequestedStance + 4, m_abStance);
    SetLevels(*this);
}
