// The goals with which a computer gang finds people and information: places to recruit
// hoods, a lawyer and an accountant to hire, rival ground to watch and informants to pay.
#include "ai/goals_recruiting.h"

#include <initializer_list>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "ai/goals_business.h"
#include "city/city.h"
#include "foundation/bit_grid.h"
#include "foundation/spiral_search.h"
#include "host/log.h"
#include "map/building.h"
#include "map/civic.h"
#include "people/accountant.h"
#include "people/informant.h"

using namespace goalmap;

namespace {

int IsUsableSite(CMapTile* t, int gang) { return IsOwnEntrance(t) && HasReachableDoor(t, gang); }

// A tile without a building gives 0 before its kind is asked, so callers can pass ground of any
// sort.
int BusinessTypeIs(CMapTile* t, std::initializer_list<int> types) {
    auto* b = BuildingOf(t);
    if (!b || t->GetKind() != kTileBusiness) return 0;
    for (int type : types)
        if (b->GetBusinessType() == type) return 1;
    return 0;
}

// The cast gives null for a null tile or another class, so both end at 0 without touching the
// tile.
int MunicipalSubTypeIs(CMapTile* t, int subType) {
    auto* m = dynamic_cast<CMunicipalBuilding*>(t);
    return m && t->GetKind() == kTileMunicipal && m->GetSubType() == subType;
}

// The state FindRecruitSiteCallback gets through c1: it marks sites in area and counts them in
// found until wanted is reached.
struct RecruitSearch {
    int gang;
    CBitGrid* area;
    int wanted;
    int found;
};
// Positions off the 200 by 160 map are passed over without ending the search. The result is
// nonzero while more sites are wanted and turns 0 once found reaches wanted.
int FindRecruitSiteCallback(int x, int y, void* c1, void*, void*, void*) {
    auto* s = static_cast<RecruitSearch*>(c1);
    if (x >= 0 && y >= 0 && x < 200 && y < 160) {
        CMapTile* t = TileAt(x, y);
        if ((BusinessTypeIs(t, {57, 91, 124}) || MunicipalSubTypeIs(t, 2)) && IsUsableSite(t, s->gang)) {
            s->area->SetBit(x, y);
            ++s->found;
        }
    }
    return s->found < s->wanted;
}

// The state of the search for ground to watch. It works in blocks of 5 by 5 tiles, and left counts
// down to 0.
struct InfoSearch {
    CGangLeader* gang;
    CBitGrid* area;
    int left;
};
int FindInfoSiteCallback(int bx, int by, void* c1, void*, void*, void*) {
    auto* s = static_cast<InfoSearch*>(c1);
    // Column 0, positions off the grid and blocks already marked as watched are skipped, and the
    // search goes on.
    if (bx < 1 || by < 0 || bx >= 40 || by >= 32 || s->gang->m_WatchedBlocks.TestBit(bx, by)) return 1;
    const int g = s->gang->m_GangNumber;
    for (int dx = 1; dx <= 3; ++dx)
        for (int dy = 1; dy <= 3; ++dy) {
            // Just the inner 3 by 3 tiles of a block are looked at: block (4, 2) reads x 21 to 23
            // and y 11 to 13.
            CMapTile* t = TileAt(bx * 5 + dx, by * 5 + dy);
            auto* p = PlotOf(t);
            const int k = KindAt(t);
            if (!p || k < 1 || k > 10 || p->HasGangFlag(g) || !IsOwnEntrance(t)) continue;
            s->area->SetBit(bx, by);
            // The mark goes into the gang's own grid as well as this plan's area, so a later
            // search passes the block over.
            s->gang->m_WatchedBlocks.SetBit(bx, by);
            // One fitting tile settles the block. With left at 1 the countdown gives 0, and the
            // callback asks for no more.
            return --s->left >= 1;
        }
    return 1;
}

/// Every usable site over the blocks' inner tiles that the test accepts.
template <class F>
void MarkSites(CBitGrid& area, int gang, F accepts) {
    // 40 by 32 blocks of 5 tiles cover the 200 by 160 map. There is no cap on the sites found,
    // unlike in the spiral search of PlanRecruit.
    for (int bx = 0; bx < 40; ++bx)
        for (int by = 0; by < 32; ++by)
            for (int dx = 1; dx <= 3; ++dx)
                for (int dy = 1; dy <= 3; ++dy) {
                    CMapTile* t = TileAt(bx * 5 + dx, by * 5 + dy);
                    if (t && accepts(t) && IsUsableSite(t, gang)) area.SetBit(t->m_X, t->m_Y);
                }
}

int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace

CGangMember* HireCandidate(CGangLeader& gang, CGangMember* candidate) {
    if (!candidate) return nullptr;
    gang.m_Candidates.Remove(candidate);
    // He leaves a former gang before AttachMember below, so that he isn't listed as a member of
    // two gangs.
    if (CGangLeader* boss = candidate->m_pBoss; boss && boss != &gang) boss->RemoveMember(candidate);
    // Status 3 goes with a place in the delete queue. Both must be undone, or the city would still
    // hold the new member for deletion.
    if (candidate->GetStatus() == 3) {
        if (g_pCity) g_pCity->m_DeleteQueue.Remove(candidate);
        candidate->SetStatus(0);
    }
    if (g_pCity) {
        g_pCity->m_Civilians.Remove(candidate);
        g_pCity->m_HirePool.Remove(candidate);
    }
    gang.AttachMember(candidate);
    // The wage comes off the planning budget; the cash is left alone here.
    gang.m_Budget -= candidate->m_nWage;
    return candidate;
}

uint8_t CGoal::PlanRecruit(CList<CGoalOrder>& list) {
    if (!m_pGang) return 0;
    CBitGrid area(200, 160);
    // The cap is what CellsPerOrder gives for order type 15, the same type the area is split into
    // below.
    RecruitSearch s{m_pGang->m_GangNumber, &area, CellsPerOrder(15), 0};
    // From the headquarters over the whole map, whichever corner it lies in.
    SpiralSearch(m_pGang->m_BasePos.m_X, m_pGang->m_BasePos.m_Y, 200, 160, FindRecruitSiteCallback, &s, nullptr,
                 nullptr, nullptr);
    if (area.IsEmpty()) return 0;
    SplitAreaIntoOrders(area, 15, list);
    m_bPlanned = 1;
    return 2;
}

// Tries three steps in turn: hire a candidate the gang can pay, set a money goal for one who is
// too dear, or send people to look for one. A gang that has a lawyer gets 0.
uint8_t CGoal::PlanRecruitLawyer(CList<CGoalOrder>& list) {
    if (!m_pGang || !m_pTree || m_pGang->m_pLawyer) return 0;
    CGangLeader& gang = *m_pGang;
    bool tooDear = false;
    int32_t demand = 0;
    for (CGangMember* c : gang.m_Candidates) {
        if (!c || c->m_Kind != 27) continue;
        const int32_t w = c->GetBaseWage();
        // Either test is enough: the wage bill with him stays below both incomes together, or the
        // wages paid are under a twentieth of the cash. With 10000 in cash, 499 in wages passes
        // the second test.
        if (gang.GetWageBill() + w < gang.m_anIncome[kLegalIncome] + gang.m_anIncome[kIllegalIncome] ||
            gang.m_anExpense[kWagesPaid] < gang.m_Cash / 20) {
            // HireCandidate takes him out of the list this loop walks, so the method must return
            // without another turn of the loop.
            gang.m_pLawyer = HireCandidate(gang, c);
            HOST_LOG("law", Debug, "gang %d hires lawyer %d for %d a week", gang.m_GangNumber,
                     static_cast<int>(c->m_Id), static_cast<int>(c->m_nWage));
            return 2;
        }
        tooDear = true;
        // When several are too dear, the wage of the last one becomes the sum to raise.
        demand = w;
    }
    if (tooDear) {
        auto* money = new CGoal(1, m_pGang, m_pTree, 0);
        money->SetDataInt(0, demand);
        // Result 1 makes the money goal a child of this one. After any other result it is deleted
        // here, and planning goes on to the search.
        if (money->Execute(list) == 1) {
            AddChild(money);
            m_bPlanned = 1;
            return 1;
        }
        delete money;
    }
    if (!m_pTree->m_bLawyerSearchDone) {
        // Set before the search, so even an empty result counts as done. While it stands, later
        // calls skip the map scan and return 2 without new orders.
        m_pTree->m_bLawyerSearchDone = 1;
        CBitGrid area(200, 160);
        MarkSites(area, gang.m_GangNumber,
                  [](CMapTile* t) { return BusinessTypeIs(t, {70}) || MunicipalSubTypeIs(t, 1); });
        if (area.IsEmpty()) return 0;
        SplitAreaIntoOrders(area, 15, list);
    }
    m_bPlanned = 1;
    return 2;
}

// Works like the lawyer goal but without a wage test or a money goal: the first fitting candidate
// is hired.
uint8_t CGoal::PlanRecruitAccountant(CList<CGoalOrder>& list) {
    if (!m_pGang || !m_pTree || m_pGang->m_pAccountant) return 0;
    CGangLeader& gang = *m_pGang;
    for (CGangMember* c : gang.m_Candidates) {
        auto* a = dynamic_cast<CAccountant*>(c);
        if (!a || c->m_Kind != 26) continue;
        // The downcast holds because HireCandidate returns the pointer it was given, and the
        // dynamic_cast above proved its class.
        gang.m_pAccountant = static_cast<CAccountant*>(HireCandidate(gang, a));
        return 2;
    }
    if (!m_pTree->m_bAccountantSearchDone) {
        m_pTree->m_bAccountantSearchDone = 1;
        CBitGrid area(200, 160);
        MarkSites(area, gang.m_GangNumber, [](CMapTile* t) { return BusinessTypeIs(t, {0, 67}); });
        // The priority drops by 6 along with the one search, even when that finds no site.
        m_PriorityOffset -= 6;
        if (area.IsEmpty()) return 0;
        SplitAreaIntoOrders(area, 15, list);
    }
    m_bPlanned = 1;
    return 2;
}

int CGoal::InfoStartBlock(int t, int* bx, int* by) {
    if (!m_pGang || !g_pCity) return 0;
    CGangLeader& gang = *m_pGang;
    // The test t < 4 must come first, since it guards the index into the rivals' records.
    if (t < 4 && !gang.m_RivalIntel[t].m_KnownTerritory.IsEmpty()) {
        gang.m_RivalIntel[t].m_KnownTerritory.Centroid(bx, by);
        return 1;
    }
    CMapPos p;
    if (t < 4) {
        if (CGangLeader* other = g_pCity->GetGangLeader(t)) p = other->m_BasePos;
    } else if (t == 15) {
        p = gang.m_BasePos;
    } else {
        return 0;
    }
    // Two statements: the x offset is drawn first.
    p.m_X = static_cast<int16_t>(Clamp(p.m_X + GameRandom() % 100 - 50, 0, 199));
    // The random part runs from -50 to 49 and the clamp keeps the result on the map: 150 + 49 =
    // 199 becomes 159.
    p.m_Y = static_cast<int16_t>(Clamp(p.m_Y + GameRandom() % 100 - 50, 0, 159));
    // The argument shrinks as intelligence grows: 0 gives 42 + 50 = 92, 100 gives 26 + 50 = 76.
    p.RandomBuildingNear((256 - gang.m_bIntelligence) / 6 + 50);
    *bx = p.m_X / 5, *by = p.m_Y / 5;
    return 1;
}

uint8_t CGoal::PlanObtainInfo(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 0;
    CGangLeader& gang = *m_pGang;
    // Bit 0x80 chooses buying over watching, and the low four bits say what: 0x83 buys category 3,
    // 0x0F watches the gang's own ground.
    const int selector = m_TypeData[0];
    const int g = gang.m_GangNumber & 3;
    if (selector & 0x80) {
        // Buying what an informant knows of category k.
        const int k = selector & 15;
        int32_t price = 0;
        CInformant* seller = ChooseInformantFor(k, g, price);
        if (!seller) return 0;
        // The price must be strictly below the budget. Budget and cash then fall together, as the
        // money is spent at once.
        if (price < gang.m_Budget) {
            seller->SellInformation(k, g);
            gang.m_Budget -= price;
            gang.m_Cash -= price;
            m_bPlanned = 1;
            return 2;
        }
        auto* money = new CGoal(1, m_pGang, m_pTree, 0);
        money->SetDataInt(0, price);
        if (money->Execute(list) == 0) {
            delete money;
            return 0;
        }
        if (!AddChild(money)) return 0;
        // The information isn't bought yet, so the goal stays unplanned while its money child
        // works.
        m_bPlanned = 0;
        return 1;
    }
    // Watching a rival's ground (t = 0..3) or the gang's own (15).
    const int t = selector & 15;
    const CCrimeKind& explore = g_pCity->m_CrimeKinds[12];
    // The longer the day, the more blocks are wanted. A day length of 10000 and a base effort of
    // 100 give 9000 / 2700 = 3, so 27 blocks; the least is 9.
    int32_t n = (static_cast<int32_t>(g_pCity->m_DayLength) - 1000) / (8 * explore.m_nBaseEffort + 1900);
    if (n < 1) n = 1;
    n *= 9;
    int sx = -1, sy = -1;
    if (!InfoStartBlock(t, &sx, &sy)) return 0;
    // The callback tests and sets bits in this grid, so it must have its size before the search
    // starts.
    if (gang.m_WatchedBlocks.GetWidth() != 40) gang.m_WatchedBlocks.Resize(40, 32);
    CBitGrid area(40, 32);
    InfoSearch s{&gang, &area, n};
    SpiralSearch(sx, sy, 40, 32, FindInfoSiteCallback, &s, nullptr, nullptr, nullptr);
    if (area.IsEmpty()) return 0;
    SplitAreaIntoOrders(area, 12, list);
    m_bPlanned = 1;
    return 2;
}
