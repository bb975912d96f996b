// A gang's end of week: the weekly update that closes its books and steps every member into the
// new week, and the succession that decides the fate of a gang whose leader is gone, which is
// eliminated or in debt.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "map/premises.h"
#include "movement/vehicle.h"
#include "net/net_session.h"
#include "people/accountant.h"
#include "people/action.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "shell/game_constants.h"
#include "weekly/election.h"
#include "weekly/last_week_report.h"

// The lawyer's side of the week, his standing and his fees, answered by his own class
// (law/lawyer_payroll.cpp).
int LawyerStandingFails(CGangMember* lawyer);
int32_t LawyerWeekFees(CGangMember* lawyer);

namespace {

bool ComputerPlays(const CGangLeader& g) {
    return g_pNetSession ? g_pNetSession->IsComputerGang(g.m_GangNumber & 3) != 0 : !g.IsPlayerGang();
}

void ClearTaskSteps(CPerson* p) {
    if (CActionQueue* q = p->Steps()) q->Clear();
}

void DropTask(CPerson* p) {
    delete p->m_pTask;
    p->m_pTask = nullptr;
}

void FreeHood(CGangMember* m) {
    if (CHood* h = AsHood(m)) {
        h->m_pCrewLeader = nullptr;
        h->m_pTeamLeader = nullptr;
    }
}

/// The crew leader of no lieutenant becomes a plain hood again; his crew joins the hoods.
CHood* DemoteToHood(CGangLeader& g, CGangster* leader) {
    for (CGangMember* f : leader->m_Followers) {
        FreeHood(f);
        g.m_Members.AddUnique(f);
    }
    leader->m_Followers.Clear();
    CHood* h = ReplaceMember<CHood>(leader);
    h->m_pBoss = &g;
    FreeHood(h);
    g.m_Members.AddUnique(h);
    return h;
}

/// The block grid of the city's blocks where the gang is present.
CBitGrid PresenceGrid(int own) {
    CBitGrid grid(g_pCity->GetBlocksWide(), g_pCity->GetBlocksHigh());
    for (int y = 0; y < grid.GetHeight(); ++y)
        for (int x = 0; x < grid.GetWidth(); ++x)
            if (const CMapCell* c = g_pCity->GetCell(x, y); c && c->m_OwnedTiles[own]) grid.SetBit(x, y);
    return grid;
}

/// The ablest of the list, the earliest on equal keys; null for an empty list.
CGangMember* PickSuccessor(const std::vector<CGangMember*>& list) {
    CGangMember* best = nullptr;
    for (CGangMember* m : list)
        if (!best || CompareSuccessors(m, best) < 0) best = m;
    return best;
}

/// The first premises of level 0 of business type 10, else the first of level 0 (made type 10).
CMapTile* PickHeadquarters(CGangLeader& g) {
    CBusinessPremises* first = nullptr;
    for (CMapTile* t : g.m_Premises) {
        auto* p = dynamic_cast<CBusinessPremises*>(t);
        if (!p || p->GetLevel() != 0) continue;
        if (p->m_BusinessType == 10) return p;
        if (!first) first = p;
    }
    if (first) first->m_BusinessType = 10;
    return first;
}

int32_t CompareSites(CMapTile* const* a, CMapTile* const* b, void* gang) {
    return CompareByDistanceFromHeadquarters(static_cast<CGangLeader*>(gang), *a, *b);
}

CPlot* AsPlot(CMapTile* t) { return PlotOf(t); }

/// Moves the first n sites of the list (at most what it holds) to the other list, each handed to
/// the new gang.
template <class Hand>
void TakeSites(CList<CMapTile>& from, CList<CMapTile>& to, int64_t n, Hand hand) {
    for (; n > 0 && from.m_Head; --n) {
        CMapTile* t = from.m_Head->m_Element;
        from.Remove(t);
        to.AddUnique(t);
        if (CPlot* p = AsPlot(t)) hand(p);
    }
}

int64_t ShareOf(int64_t count, int share) { return std::min<int64_t>(count, count * share / 100); }

}  // namespace

void CGangLeader::WeeklyUpdate() {
    ++m_WeekSteps[1];
    const int own = m_GangNumber & 3;
    // The people's week, for a dissolving gang (Part A) and a running one alike.
    auto stepPeople = [this] {
        for (CPerson* p : m_Selection)
            if (CGangMember* m = AsGangMember(p)) m->m_dwMemberFlags.m_nInWeekOrder = 0;
        m_Selection.RemoveAll();
        m_Selection2.RemoveAll();
        for (int more = m_Members.First(); more; more = m_Members.Next()) {
            CGangMember* m = m_Members.GetCurrent();
            if (!m) continue;
            if (!m->IsAlive()) {
                m_Members.Remove(m);
                m->RemoveFromWorld();
            } else {
                m->NewWeek();
            }
        }
        std::vector<CGangMember*> recruits;
        while (m_Candidates.m_Head) {
            CGangMember* m = m_Candidates.m_Head->m_Element;
            m_Candidates.Remove(m);
            if (!m) continue;
            // A fallen recruit has no other owner left: the world takes him off, as a fallen hood.
            if (!m->IsAlive()) {
                m->RemoveFromWorld();
                continue;
            }
            m->NewWeek();
            if (CGangMember* known = g_pCity ? AsGangMember(g_pCity->FindObjectById(m->m_Id)) : nullptr) {
                g_pCity->m_HirePool.Remove(known);
                if (known->m_Kind == 29) g_pCity->m_HireHoods.Remove(AsHood(known));
                // The city's own object stands for the recruit; a copy of it leaves the world.
                if (known != m) m->RemoveFromWorld();
                m = known;
            }
            if (m->IsAlive())
                recruits.push_back(m);
            else
                m->RemoveFromWorld();
        }
        for (CGangMember* m : recruits) m_Candidates.AddUnique(m);
        for (int more = m_Members2.First(); more; more = m_Members2.Next()) {
            CGangMember* m = m_Members2.GetCurrent();
            if (!m) continue;
            DropTask(m);
            if (m->GetStatus() == kDying) m->SetStatus(kAlive);
            if (!m->IsAlive()) {
                m_Members2.Remove(m);
                m->RemoveFromWorld();
            } else if (!m->IsHeld()) {
                // A hood still in custody stays set aside; one let go rejoins the free hoods.
                m_Members2.Remove(m);
                m_Members.AddUnique(m);
                m->NewWeek();
            }
        }
        for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
            for (int more = list->First(); more; more = list->Next()) {
                CLieutenant* l = list->GetCurrent();
                if (!l) continue;
                l->NewWeek();
                if (l->m_pBoss == this) continue;
                // He left in his week step: his people come back to the gang, not with him.
                CGangLeader* gone = l->m_pBoss;
                l->m_pBoss = this;
                l->Disband();
                l->m_pBoss = gone;
                list->Remove(l);
            }
        for (int more = m_Gangsters.First(); more; more = m_Gangsters.Next()) {
            CGangster* g = m_Gangsters.GetCurrent();
            if (!g) continue;
            const uint32_t status = g->GetStatus();
            if ((g->m_GangsterFlags & GANGSTER_RUNS_BUSINESS) && status != kDead && status != kDeleted) {
                g->NewWeek();
                continue;
            }
            m_Gangsters.Remove(g);
            DemoteToHood(*this, g)->NewWeek();
        }
        if (m_pAccountant) m_pAccountant->NewWeek();
        if (m_pLawyer) m_pLawyer->NewWeek();
    };
    auto shrinkAreas = [this, own] {
        if (!g_pCity) return;
        const CBitGrid present = PresenceGrid(own);
        for (CLieutenant* l : m_Lieutenants)
            if (l && l->m_TerritoryGrid.GetWidth() == present.GetWidth() && l->m_TerritoryGrid.GetHeight() == present.GetHeight())
                l->m_TerritoryGrid &= present;
    };

    if (m_bEliminated) {
        for (CTargetTracker* t : m_Trackers)
            if (t) t->NewWeek();
        for (CVehicle* v : m_Vehicles)
            if (v) {
                v->m_Route.Clear();
                v->m_Passengers.RemoveAll();
            }
        ClearTaskSteps(this);
        stepPeople();
        TidyHierarchy();
        shrinkAreas();
        return;
    }
    if (!IsAlive()) return;

    // 1 - 3.
    m_WeekMarker = 0;
    RaiseHostilityAroundFlaggedSites();
    m_nSuspicion = static_cast<int16_t>(std::max(0, m_nSuspicion - m_nSuspicion / 10));
    for (int g = 0; g < 4; ++g)
        if (g != own) m_RivalIntel[g].RateIncome(g);
    for (CTargetTracker* t : m_Trackers)
        if (t) {
            t->NewWeek();
            t->TryToMakeTalk();
        }
    // 4. The headquarters must be premises of level 0.
    CMapTile* hq = g_pCity ? g_pCity->GetTile(m_BasePos.m_X, m_BasePos.m_Y) : nullptr;
    const CPlot* hqPlot = AsPlot(hq);
    if (g_pCity && !(hq && hq->GetKind() == 2 && hqPlot && hqPlot->GetLevel() == 0)) {
        CMapTile* next = nullptr;
        for (CMapTile* t : m_Premises)
            if (const CPlot* p = AsPlot(t); p && p->GetLevel() == 0) {
                next = t;
                break;
            }
        if (!next) {
            Die();
            return;
        }
        SetHeadquarters(next);
    }
    // 5 - 8.
    for (CVehicle* v : m_Vehicles)
        if (v) {
            v->m_Route.Clear();
            v->m_Passengers.RemoveAll();
        }
    for (int g = 0; g < 4; ++g) {
        if (GetHostility(g) > 90) AddHostility(g, -4);
        if (GetHostility(g) < 106) SetHostility(g, 106);
    }
    if (m_nStraightWeeks > 0) m_nStraightWeeks = (m_pLawyer && LawyerStandingFails(m_pLawyer)) ? 1 : m_nStraightWeeks + 1;
    m_TileGridA.ClearAll();
    m_WatchedBlocks.ClearAll();
    ClearTaskSteps(this);
    if (m_BasePos.m_X >= 0) SetPosition(m_BasePos);
    // 9.
    stepPeople();
    // 10. A gang with nobody left to send gets one recruit on offer.
    if (!m_Lieutenants.m_Count && !m_Members.m_Count && !m_Lieutenants2.m_Count &&
        (ComputerPlays(*this) || m_Gangsters.m_Count < 2) && !m_Candidates.m_Count) {
        auto* h = new CHood;
        h->CGangMember::Initialise();
        h->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(own);
        m_Candidates.AddUnique(h);
    }
    // 11 - 13.
    m_Manpower = GetManpower();
    PayWages(1);
    if (m_bElectionCandidate) {
        // A divisor of 0 in the data means the campaign costs nothing.
        const int divisor = GameConstant(122);
        const int32_t cost = divisor ? GetTerritoryValue() / divisor : 0;
        if (m_Cash - cost < 0) {
            m_bElectionCandidate = 0;
            if (g_pCity) g_pCity->m_Election.RemoveGangCandidate(this);
        } else {
            m_Cash -= cost;
            m_anExpense[kOtherCosts] += cost;
        }
    }
    // The persons on the lawyer's payroll are paid with the wages.
    if (m_pLawyer) {
        const int32_t paid = LawyerWeekFees(m_pLawyer);
        m_Cash -= paid;
        m_anExpense[kWagesPaid] += paid;
    }
    // 14 - 16.
    const int64_t profit = int64_t(m_anIncome[kLegalIncome]) + m_anIncome[kIllegalIncome] + m_anIncome[kSales] -
                           m_anExpense[kPurchases] - m_anExpense[kOtherCosts] - m_anExpense[kWagesPaid] -
                           m_anExpense[kBribes];
    PayWeeklyTax(static_cast<int32_t>(std::clamp<int64_t>(profit, INT32_MIN, INT32_MAX)));
    const int64_t spendable = int64_t(m_Cash) - m_anExpense[kWagesPaid] - m_anExpense[kBribes];
    m_Budget = static_cast<int32_t>(g_pCity && g_pCity->m_Opponents == 0 ? spendable / 2 : spendable * 4 / 5);
    // 17.
    int32_t presence = 0;
    if (g_pCity)
        for (int y = 0; y < g_pCity->GetBlocksHigh(); ++y)
            for (int x = 0; x < g_pCity->GetBlocksWide(); ++x)
                if (const CMapCell* c = g_pCity->GetCell(x, y); c && c->m_OwnedTiles[own]) ++presence;
    m_BestBlocks = std::max(m_BestBlocks, presence);
    m_BestManpower = std::max(m_BestManpower, m_Manpower);
    m_BestAssets = std::max(m_BestAssets, GetAssets());
    m_BestIncome = std::max(m_BestIncome, m_anIncome[kLegalIncome] + m_anIncome[kIllegalIncome]);
    // 18. The premises' order level follows the hidden funds; the byte wraps.
    const int drift = (m_nHiddenFunds - 1000) / 1000;
    for (CMapTile* t : m_Premises)
        if (auto* p = dynamic_cast<CBusinessPremises*>(t))
            p->m_Byte = static_cast<uint8_t>(p->m_Byte + drift);
    // 19.
    TidyHierarchy();
    shrinkAreas();
}

void CGangLeader::ResolveSuccession() {
    ++m_WeekSteps[2];
    city* c = g_pCity;
    if (!c) return;
    const int own = m_GangNumber & 3;
    // 1.
    if (m_Cash < 0) {
        if (g_pLastWeekReport) g_pLastWeekReport->AddBankruptcy(this);
        SetStatus(kDead);
    }
    if (m_bEliminated) SetStatus(kDead);
    // 2. The other gangs in play set the bar.
    int32_t leastMan = 10000, mostMan = 0, leastLand = 10000, mostLand = 0;
    int64_t leastCash = 100000000, mostCash = 0;
    bool free[4] = {};
    for (int g = 0; g < 4; ++g) {
        if (g == own || !c->m_GangActive[g]) {
            free[g] = true;
            continue;
        }
        CGangLeader* o = c->m_Gangs[g];
        if (!o) continue;
        const int32_t man = o->GetManpower(), land = o->m_Territory.CountSet();
        leastMan = std::min(leastMan, man), mostMan = std::max(mostMan, man);
        leastLand = std::min(leastLand, land), mostLand = std::max(mostLand, land);
        leastCash = std::min<int64_t>(leastCash, o->m_Cash), mostCash = std::max<int64_t>(mostCash, o->m_Cash);
    }
    // 3.
    const int32_t man = GetManpower(), land = m_Territory.CountSet();
    const int64_t cash = m_Cash;
    if (man < leastMan || mostMan / 5 > man || land < leastLand || mostLand / 5 > land || cash < 2000 ||
        cash < leastCash || mostCash / 5 > cash) {
        Dissolve();
        return;
    }
    // 4.
    DisbandTeams();
    ReleaseRecruits();
    m_GoalTree.Clear();
    for (CList<CMapTile>* sites : {&m_RunBuildings, &m_OwnedBuildings, &m_Premises, &m_Warehouses, &m_Charities})
        sites->Sort(CompareSites, this);
    // 5.
    const int hoods = m_Members.m_Count;
    if (hoods < 3 || c->CountFreeBlocks() < 100) {
        Dissolve();
        return;
    }
    // 6.
    while (CGangster* g = m_Gangsters.m_Head ? m_Gangsters.m_Head->m_Element : nullptr) {
        CMapTile* home = c->GetTile(g->m_HomeX, g->m_HomeY);
        if (CPlot* p = AsPlot(home); p && home->GetKind() >= 1 && home->GetKind() <= 10) p->SetRunner(this);
        m_Gangsters.Remove(g);
        DemoteToHood(*this, g);
    }
    // 7.
    bool freeBesidesOwn = false;
    for (int g = 0; g < 4; ++g) freeBesidesOwn = freeBesidesOwn || (g != own && free[g]);
    std::vector<CGangMember*> loyal, breakaway;
    while (CGangMember* m = m_Members.m_Head ? m_Members.m_Head->m_Element : nullptr) {
        m_Members.Remove(m);
        FreeHood(m);
        DropTask(m);
        if (m->m_bLoyalty > GameConstant(127))
            m->LeaveGang();
        else if (m->GetHostility(own) - m->GetFavour(own) > GameConstant(128) && freeBesidesOwn)
            breakaway.push_back(m);
        else
            loyal.push_back(m);
    }
    // 8 - 11.
    auto found = [&](std::vector<CGangMember*>& followers, int number) -> CGangLeader* {
        CGangMember* successor = PickSuccessor(followers);
        CMapTile* hqTile = successor ? PickHeadquarters(*this) : nullptr;
        if (!successor || !hqTile || number < 0) {
            for (CGangMember* m : followers) m->LeaveGang();
            followers.clear();
            return nullptr;
        }
        followers.erase(std::find(followers.begin(), followers.end(), successor));
        auto* n = new CGangLeader;
        n->m_GangNumber = static_cast<uint8_t>(number);
        n->SetUpLeader(nullptr);
        n->CopyFromAndUpdate(*successor);
        DropTask(n);
        n->m_Kind = 30;
        n->SetStatus(kAlive);
        std::snprintf(n->m_szFirstName, sizeof n->m_szFirstName, "%s", successor->GetFirstName());
        std::snprintf(n->m_szSurname, sizeof n->m_szSurname, "%s", successor->GetSurname());
        std::snprintf(n->m_szNickname, sizeof n->m_szNickname, "%s", successor->GetNickname());
        // The gang starts with its share of the old gang's money only.
        n->m_Cash = 0;
        n->m_Budget = 0;
        successor->RemoveFromWorld();
        successor->SetStatus(kDeleted);
        // A gang number out of play still holds its dissolved gang: it leaves the world now.
        if (CGangLeader* before = c->m_Gangs[number]; before && before != this) before->RemoveFromWorld();
        c->m_Gangs[number] = n;
        if (c->m_pPlayerGang == this && number == own) c->m_pPlayerGang = n;
        free[number] = false;
        c->m_GangActive[number] = 1;
        c->m_AiEconomies[number].Reset(n);
        n->StartLeading();
        n->m_Manpower = n->GetManpower();
        n->m_Stock[5] = GameConstant(5);
        for (int g = 0; g < 4; ++g) {
            n->m_abStance[g] = m_abStance[g];
            n->m_LastHostility[g] = m_LastHostility[g];
        }
        m_Premises.Remove(hqTile);
        n->m_Premises.AddUnique(hqTile);
        auto* premises = dynamic_cast<CBusinessPremises*>(hqTile);
        premises->SetRunner(n);
        n->SetHeadquarters(hqTile);
        n->SetHideaway(hqTile);
        CMapTile* front = c->GetTile(premises->m_FrontPos.m_X, premises->m_FrontPos.m_Y);
        if (CPlot* b = AsPlot(front); b && front->GetKind() == 3) {
            m_RunBuildings.Remove(front);
            m_OwnedBuildings.Remove(front);
            n->m_RunBuildings.AddUnique(front);
            b->SetRunner(n);
        }
        for (CGangMember* m : followers) {
            FreeHood(m);
            m->m_pBoss = n;
            m->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(number);
            n->m_Members.AddUnique(m);
        }
        followers.clear();
        n->m_Manpower = n->GetManpower();
        return n;
    };
    CGangLeader* first = found(loyal, own);
    int number = -1;
    for (int g = 0; g < 4 && number < 0; ++g)
        if (free[g]) number = g;
    CGangLeader* second = breakaway.empty() ? nullptr : found(breakaway, number);
    // 12. The property goes with the hoods that follow each new leader.
    auto takeShare = [&](CGangLeader* n, int share) {
        TakeSites(m_RunBuildings, n->m_RunBuildings, ShareOf(m_RunBuildings.m_Count, share), [n](CPlot* p) { p->SetRunner(n); });
        TakeSites(m_OwnedBuildings, n->m_OwnedBuildings, ShareOf(m_OwnedBuildings.m_Count, share), [n](CPlot* p) { p->SetOwner(n); });
        TakeSites(m_Premises, n->m_Premises, ShareOf(m_Premises.m_Count, share), [n](CPlot* p) { p->SetRunner(n); });
        TakeSites(m_Warehouses, n->m_Warehouses, ShareOf(m_Warehouses.m_Count, share), [n](CPlot* p) { p->SetRunner(n); });
        TakeSites(m_Charities, n->m_Charities, ShareOf(m_Charities.m_Count, share), [n](CPlot* p) { p->SetRunner(n); });
        for (int64_t k = ShareOf(m_Vehicles.m_Count, share); k > 0 && m_Vehicles.m_Count; --k) {
            int32_t pick = GameRandom() % m_Vehicles.m_Count;
            if (pick < 0) pick += m_Vehicles.m_Count;
            CVehicle* v = m_Vehicles.GetAt(static_cast<uint32_t>(pick))->m_Element;
            m_Vehicles.Remove(v);
            n->m_Vehicles.AddUnique(v);
        }
        for (int i = 0; i < 6; ++i) {
            const int32_t take = static_cast<int32_t>(ShareOf(m_Stock[i], share));
            n->m_Stock[i] += take;
            m_Stock[i] -= take;
        }
        const int32_t take = static_cast<int32_t>(ShareOf(m_Cash, share));
        n->m_Cash += take;
        m_Cash -= take;
    };
    const int firstShare = first ? first->m_Members.m_Count * 100 / hoods : 0;
    const int secondShare = second ? second->m_Members.m_Count * 100 / hoods : 0;
    if (firstShare > 0) takeShare(first, firstShare);
    if (secondShare > 0) takeShare(second, 100);
    // 13 - 14.
    if (first && g_pLastWeekReport) g_pLastWeekReport->AddSeizure(this, first);
    Dissolve();
    // The dissolving clears the owner of every building owned under the old number, which the
    // new gang under that number now holds: it takes them back.
    if (first)
        for (CMapTile* t : first->m_OwnedBuildings)
            if (CPlot* p = AsPlot(t)) p->SetOwner(first);
    // A gang left without a successor keeps its slot, out of play: only a replaced one leaves
    // the world, since the city frees what leaves it.
    if (c->m_Gangs[own] != this) RemoveFromWorld();
}
