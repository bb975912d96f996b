// The top of every computer gang's goal tree: "Win Game" and its two ways of winning, the
// mayoral election ("Elections") and outgrowing the other gangs ("Become Sole Gang Leader").
#include <vector>

#include "ai/gang_leader.h"
#include "ai/goal.h"
#include "city/city.h"
#include "shell/game_constants.h"
#include "weekly/weekly_cycle.h"

namespace {

// The election as the planner sees it: candidate slots from 1, slot 0 for none.

/// The week of the running campaign; 0 when no election runs.
int CampaignWeek(const CElection& e) { return e.m_Week; }

int FindGangSlot(const CElection& e, const CGangLeader* gang) { return e.FindGangSlot(gang); }

int32_t PollPoints(const CElection& e, int slot) { return e.GetPollPoints(slot); }

/// The slot with the highest poll figure above 0 (the first of equals) and that figure.
int FindLeader(CElection& e, int32_t* figure) {
    int slot = 0;
    e.GetLeader(&slot, figure);
    return slot;
}

/// Enters the gang; its slot, 0 when the race is full.
int AddGangCandidate(CElection& e, CGangLeader* gang) {
    e.AddGangCandidate(gang);
    return e.FindGangSlot(gang);
}

void RemoveGangCandidate(CElection& e, CGangLeader* gang) { e.RemoveGangCandidate(gang); }

}  // namespace

uint8_t CGoal::PlanWinGame(CList<CGoalOrder>& list) {
    BeginReplanning();
    bool planned = false;
    for (int type : {50, 25}) {
        if (HasGoalOfType(type)) continue;
        if (RunChild(type, list) != 0) planned = true;
    }
    return planned || m_ChildCount ? 1 : 0;
}

uint8_t CGoal::PlanSoleGangLeader(CList<CGoalOrder>& list) {
    BeginReplanning();
    if (!m_pGang || !g_pCity) return 0;
    const int own = m_pGang->m_GangNumber & 3;
    const int32_t o = g_pCity->m_PowerPercent[own];
    const int k = m_pGang->m_Character.m_Traits[0] / 5 + 1, rise = m_pGang->m_Character.m_Level + 1;
    bool alone = true;
    for (int i = 0; i < 4; ++i) {
        if (!g_pCity->m_GangActive[i]) continue;
        const int32_t p = g_pCity->m_PowerPercent[i];
        if (i != own) alone = false;
        int amount = 0;
        if (k * p < o) {  // much weaker
            if (3 * k * p < o) amount = 20 * rise;
            else if (2 * k * p < o) amount = 10 * rise;
        } else if (p / k > o && p / (2 * k) > o) {  // much stronger
            amount = p / (3 * k) > o ? 20 * rise : 10 * rise;
        }
        if (amount) m_pGang->AdjustGangByteMin106(i, amount);
    }
    if (alone) {
        m_bPlanned = 1;
        return 2;
    }
    for (int type : {22, 23})
        if (!HasGoalOfType(type)) RunChild(type, list);
    return m_ChildCount ? 1 : 0;
}

uint8_t CGoal::PlanElections(CList<CGoalOrder>& list) {
    if (!m_pGang || !g_pCity) return 0;
    CGangLeader& gang = *m_pGang;
    CElection& e = g_pCity->m_Election;
    // A leading rival gang is fought; a leading city candidate is bribed when the gang stands.
    // A standing gang then also donates, whoever leads.
    auto actAgainstLeader = [&](int slot, bool standing) {
        CPerson* leader = e.GetCandidate(slot);
        if (CGangLeader* rival = AsGangLeader(leader)) {
            const int g = rival->m_GangNumber & 3;
            // Only that rival's status and level change: the levels' weekly update would put
            // every status back to the requested one, which a computer gang never moves, and
            // would overwrite the previous statuses the attack goals read.
            gang.m_abStance[g] = kWar;
            gang.m_abDiplomacyLevel[g] = static_cast<uint8_t>(2 + 5 * kWar);
            if (!HasGoalOfType(26)) RunChild(26, list, [g](CGoal& c) { c.m_TypeData[0] = static_cast<uint8_t>(g); });
        } else if (standing && leader) {
            if (RunChild(36, list, [leader](CGoal& c) { c.m_pPerson = leader; }) == 1) m_bPlanned = 1;
        }
        if (standing && leader && !HasGoalOfType(37)) RunChild(37, list);
    };
    for (bool restarted = false;;) {
        BeginReplanning();
        const int32_t perWeek = GameConstant(122);
        const int32_t cost = perWeek != 0 ? gang.GetTerritoryValue() / perWeek : 0;
        const int week = CampaignWeek(e);
        if (week == 0) {
            gang.m_bElectionCandidate = 0;
            break;
        }
        int32_t figure = 0;
        if (gang.m_bElectionCandidate) {
            gang.m_Budget -= cost;
            const int slot = FindLeader(e, &figure);
            if (slot != 0 && slot != FindGangSlot(e, &gang)) actAgainstLeader(slot, true);
            break;
        }
        if (gang.m_Territory.CountSet() >= GameConstant(121) && week <= 3 && gang.m_Cash > cost) {
            if (!gang.m_pLawyer) {
                if (!m_pTree || !m_pTree->m_TypeFlags[39]) RunChild(39, list);
                break;
            }
            const int mine = AddGangCandidate(e, &gang);
            const int slot = FindLeader(e, &figure);
            if ((slot != 0 && slot == mine) || PollPoints(e, mine) > figure * 4 / 5) {
                gang.m_bElectionCandidate = 1;
                gang.m_Budget -= cost;
                if (restarted) break;
                restarted = true;
                continue;  // the first week's campaign is paid at once
            }
            RemoveGangCandidate(e, &gang);
            gang.m_bElectionCandidate = 0;
            break;
        }
        const int slot = FindLeader(e, &figure);
        if (slot != 0) actAgainstLeader(slot, false);
        break;
    }
    return m_ChildCount ? 1 : 2;
}
