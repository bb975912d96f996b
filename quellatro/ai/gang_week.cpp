// A gang's weekly turn step: for a computer gang the whole organisation rebuilt (teams
// dissolved, recruits taken, the week's orders grouped and handed out), for a gang played by a
// person its requested diplomacy made current; for both the recruits released, the week's
// money fields cleared, the pending hostility applied and the crews' departures staggered.
// Also the computer gang's weapons handed out by the danger of each person's orders.
#include <map>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "law/lawyer.h"
#include "net/net_session.h"
#include "people/accountant.h"
#include "people/target_tracker.h"
#include "people/task.h"
#include "weekly/message_log.h"

namespace {

void ClearWeeklyMoney(CGangLeader& g) {
    for (int32_t& v : g.m_anIncome) v = 0;
    for (int32_t& v : g.m_anExpense) v = 0;
    for (int32_t& v : g.m_anCharge) v = 0;
    // The accountant's weekly counter goes with them.
    if (g.m_pAccountant) g.m_pAccountant->m_dwLastOrderClock = 0;
}

/// Trackers whose captive is gone or whose hold has ended.
void DropFinishedTrackers(CGangLeader& g) {
    for (int more = g.m_Trackers.First(); more; more = g.m_Trackers.Next()) {
        CTargetTracker* t = g.m_Trackers.GetCurrent();
        if (!t || (t->m_pTarget && t->m_bState == 0)) continue;
        g.m_Trackers.Remove(t);
        delete t;
    }
}

bool ComputerControlled(const CGangLeader& g) {
    return g_pNetSession ? g_pNetSession->IsComputerGang(g.m_GangNumber & 3) != 0 : !g.IsPlayerGang();
}

int32_t OrderDanger(const COrder& o, int gang) {
    int32_t d = 1;
    switch (o.m_Type) {
        case 1:
            d = 5;
            break;
        case 14:
            d = 20;
            break;
        case 21:
            d = 10;
            break;
        case 23:
            d = 30;
            break;
        case 26:
            d = (o.m_Flags & 4u) ? 10 : 20;
            break;
        default:
            break;
    }
    const int territory = o.CheckTerritory(gang);
    return d + (territory == 3 ? 2 : territory == 1 ? 1 : 5);
}

int32_t TaskDanger(CTaskList& tasks, int gang) {
    int32_t d = 0;
    CTask* t = nullptr;
    for (int more = tasks.GetFirst(t); more && t; more = tasks.GetNext(t)) d += OrderDanger(t->m_Order, gang);
    return d;
}

struct WeaponClaim {
    int32_t score;
    CHood* person;
};

int32_t CompareWeaponClaims(WeaponClaim* const* a, WeaponClaim* const* b, void*) {
    return (*a)->score - (*b)->score;
}

}  // namespace

void CGangLeader::ReleaseRecruits() {
    while (m_Candidates.m_Head) {
        CGangMember* m = m_Candidates.m_Head->m_Element;
        m_Candidates.Remove(m);
        if (!m || m->m_pBoss) continue;
        // A replaced recruit already waits for deletion; a fallen one leaves the world.
        if (!m->IsAlive() && g_pCity) {
            if (m->GetStatus() != kDeleted) m->RemoveFromWorld();
            continue;
        }
        m->m_dwMemberFlags.m_nMemberGang = 15;
        if (g_pCity)
            g_pCity->m_HirePool.AddUnique(m);
        else
            delete m;
    }
}

void CGangLeader::ApplyPendingHostility() {
    for (int row = 0; row < 4; ++row)
        for (int g = 0; g < 4; ++g) {
            const int add = m_PerGangBytes[row * 4 + g];
            if (add) AddHostility(g, static_cast<int16_t>(add));
            if (GetHostility(g) < 106) SetHostility(g, 106);
        }
    for (int i = 15; i >= 4; --i) m_PerGangBytes[i] = m_PerGangBytes[i - 4];
    for (int i = 0; i < 4; ++i) m_PerGangBytes[i] = 0;
}

void CGangLeader::DisbandTeams() {
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        while (list->m_Head) {
            CLieutenant* l = list->m_Head->m_Element;
            list->Remove(l);
            if (!l) continue;
            l->m_Orders.DeleteAll();
            l->Disband();
            CHood* h = ReplaceMember<CHood>(l, true);
            h->m_pBoss = this;
            h->m_pTeamLeader = nullptr;
            h->m_pCrewLeader = nullptr;
            m_Members.AddUnique(h);
        }
    for (CGangMember* m : m_Members)
        if (m) {
            delete m->m_pTask;
            m->m_pTask = nullptr;
        }
}

void CGangLeader::StaggerDepartures() {
    // Distinct team bases in order of first appearance, each with its own counter: crews that
    // leave one base start apart wherever their lieutenants stand.
    std::vector<std::pair<CMapPos, int32_t>> bases;
    auto counterAt = [&bases](const CMapPos& at) -> int32_t& {
        for (auto& b : bases)
            if (b.first.m_X == at.m_X && b.first.m_Y == at.m_Y) return b.second;
        bases.emplace_back(at, 0);
        return bases.back().second;
    };
    for (CLieutenant* l : m_Lieutenants)
        if (l) counterAt(l->m_Base);
    for (auto& b : bases)
        for (CLieutenant* l : m_Lieutenants)
            if (l && l->m_Base.m_X == b.first.m_X && l->m_Base.m_Y == b.first.m_Y) l->StartTeam(&b.second);
}

void CGangLeader::DistributeWeapons() {
    if (!ComputerControlled(*this)) return;
    const int own = m_GangNumber & 3;
    CList<WeaponClaim> claims;
    auto claim = [&claims](int32_t score, CHood* h) {
        if (h) claims.AddUnique(new WeaponClaim{score, h});
    };
    auto crewClaims = [&](CGangster* leader, int32_t danger) {
        for (CGangMember* m : leader->m_Followers)
            if (CHood* h = AsHood(m)) claim(danger + h->m_Skills[kFirearms], h);
    };
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (CLieutenant* l : *list) {
            if (!l) continue;
            const int32_t d = TaskDanger(l->m_Tasks, own);
            claim(d + l->m_Skills[kFirearms] + 20, l);
            crewClaims(l, d);
            for (CGangster* g : l->m_SubLeaders) {
                if (!g) continue;
                const int32_t d2 = TaskDanger(g->m_Tasks, own);
                claim(d2 + g->m_Skills[kFirearms], g);
                crewClaims(g, d2);
            }
            // Each scheduled person by the danger of his own timetable; an order running on
            // through the next hour counts once.
            for (int i = 0; i < l->m_ScheduleCount && l->m_pSchedule; ++i) {
                const CMemberSchedule& e = l->m_pSchedule[i];
                CHood* h = AsHood(e.m_pMember);
                if (!h || h == l) continue;
                int32_t d3 = 0;
                for (int s = 0; s < kTeamSlots; ++s)
                    if (e.m_pSlots[s] && (s == 0 || e.m_pSlots[s] != e.m_pSlots[s - 1]))
                        d3 += OrderDanger(e.m_pSlots[s]->m_Order, own);
                claim(d3 + h->m_Skills[kFirearms], h);
            }
        }
    claims.Sort(CompareWeaponClaims, nullptr);
    // The stock is what the gang owns: copies are handed out afresh every week.
    static constexpr int kOrder[5] = {10, 3, 1, 2, 9};
    int32_t left[5];
    for (int i = 0; i < 5; ++i) left[i] = m_Stock[CHood::StockSlot(kOrder[i])];
    for (WeaponClaim* w : claims) {
        int kind = 9;
        for (int i = 0; i < 5; ++i)
            if (left[i] > 0) {
                kind = kOrder[i];
                --left[i];
                break;
            }
        w->person->SetWeapon(kind);
    }
    claims.DeleteAll();
}

void CGangLeader::RunComputerWeek() {
    ++m_TurnSteps[1];
    for (int32_t& w : m_GroupWords) w = 0;
    const int own = m_GangNumber & 3;
    if (g_pCity && g_pCity->m_MessageLogs[own]) g_pCity->m_MessageLogs[own]->m_bSilent = 1;
    DropFinishedTrackers(*this);
    if (!IsAlive() || m_bEliminated) return;
    if (g_pCity && g_pCity->m_ComputerAi) {
        TidyHierarchy();
        ChooseRivalTarget();
        UpdateHostilityToGangs();
        for (int g = 0; g < 4; ++g)
            if (g != own) m_RivalIntel[g].Update(own, g);
        DisbandTeams();
        Recruit();
        AllocateGroups();
        ReleaseRecruits();
        ClearWeeklyMoney(*this);
        // The lawyer's week is part of the computer's own turn: with the computer players off
        // his orders wait, as the rest of the gang's do.
        if (CLawyer* lawyer = AsLawyer(m_pLawyer)) lawyer->ExecuteOrders();
        TidyHierarchy();
    }
    ApplyPendingHostility();
    StaggerDepartures();
}

void CGangLeader::RunPlayerWeek() {
    ++m_TurnSteps[0];
    TidyHierarchy();
    for (int32_t& w : m_GroupWords) w = 0;
    DropFinishedTrackers(*this);
    const int own = m_GangNumber & 3;
    for (int32_t id : m_NotedIds) {
        CGangMember* m = g_pCity ? AsGangMember(g_pCity->FindObjectById(id)) : nullptr;
        if (m && m->m_pBoss == this && !m->m_dwMemberFlags.m_bWanted) m->AddHostility(own, 32);
    }
    m_NotedIds.clear();
    UpdateDiplomacyLevels();
    for (CLieutenant* l : m_Lieutenants)
        if (l) l->PlanTeam();
    ReleaseRecruits();
    // The week's money fields start afresh before the lawyer's week books into them.
    ClearWeeklyMoney(*this);
    if (CLawyer* lawyer = AsLawyer(m_pLawyer)) lawyer->ExecuteOrders();
    ApplyPendingHostility();
    StaggerDepartures();
    TidyHierarchy();
}
