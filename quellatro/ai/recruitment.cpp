// A computer gang's recruits: the week's offer trimmed by difficulty, hoods hired while the
// gang is small, rich enough or short of the skills its refused orders needed, members of
// other gangs on offer poached, and the recruiting lieutenants that bring next week's offer.
#include <cstdio>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "ai/order_group.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "shell/session.h"

namespace {

/// The hood's skills suit one of the refused order types of the mask.
int SuitsFailedOrders(const CHood& h, uint32_t mask) {
    if (h.m_bIntelligence < 32) return 0;
    for (int t = 0; t < 32; ++t) {
        if (!(mask & (1u << t))) continue;
        // Guards are asked for Knives here.
        const int skills = t == 1 ? (1 << kKnives) : OrderSkillMask(t);
        bool suited = true;
        for (int i = 0; i < 10; ++i)
            if ((skills & (1 << i)) && h.m_Skills[i] < 20) suited = false;
        if (suited) return 1;
    }
    return 0;
}

void BackToPool(CGangMember* m) {
    m->m_dwMemberFlags.m_nMemberGang = 15;
    if (g_pCity)
        g_pCity->m_HirePool.AddUnique(m);
    else
        delete m;
}

void Unlead(CHood* h) {
    h->m_pTeamLeader = nullptr;
    h->m_pCrewLeader = nullptr;
}

}  // namespace

void CGangLeader::Recruit() {
    const int own = m_GangNumber & 3;
    if (DiagnosticSwitch) {
        char line[64];
        std::snprintf(line, sizeof line, "%d people up for recruitment\r\n", m_Candidates.m_Count);
        AiLog(own, line);
    }
    const int difficulty = g_pCity ? g_pCity->m_Difficulty : 0;
    int32_t offer = m_Candidates.m_Count;
    const int32_t hoods = m_Members.m_Count;
    bool allowed = true;
    if (difficulty == 0) {
        allowed = hoods < 60;
        offer /= 2;
    } else if (difficulty >= 1 && difficulty <= 3) {
        allowed = hoods < 80;
        offer = offer * 3 / 4;
    }
    while (m_Candidates.m_Count > offer && m_Candidates.m_Count > 1) {
        CGangMember* last = m_Candidates.m_Tail->m_Element;
        m_Candidates.Remove(last);
        if (last && !last->m_pBoss) BackToPool(last);
    }

    if (allowed) {
        const int t1 = m_Character.m_Traits[1];
        for (int more = m_Candidates.First(); more; more = m_Candidates.Next()) {
            CGangMember* x = m_Candidates.GetCurrent();
            if (!x) continue;
            // With trait 1 at 22 there is no divisor: the third test fails.
            const bool rich = t1 != 22 && m_Cash / (22 - t1) > m_anExpense[kWagesPaid];
            const bool hire =
                m_Manpower < 30 + t1 / 2 ||
                GetWageBill() + x->GetBaseWage() < m_anIncome[kLegalIncome] + m_anIncome[kIllegalIncome] ||
                rich;
            if (!hire) continue;
            if (CGangLeader* boss = x->m_pBoss) {
                const int32_t id = x->m_Id;
                boss->RemoveMember(x);
                CHood* h = g_pCity ? AsHood(g_pCity->FindObjectById(id)) : nullptr;
                if (!h || !h->IsAlive() || h->m_Kind != 29) continue;
                AttachMember(h);
                m_Budget -= h->m_nWage;
                if (g_pCity) {
                    g_pCity->m_Civilians.Remove(h);
                    g_pCity->m_HirePool.Remove(h);
                }
                Unlead(h);
                m_Members.AddUnique(h);
                ++m_Manpower;
                continue;
            }
            CHood* h = x->m_Kind == 29 ? AsHood(x) : nullptr;
            if (!h || !(SuitsFailedOrders(*h, m_PlanningFlags) || m_Members.m_Count < 4)) continue;
            m_Budget -= h->m_nWage;
            m_Candidates.Remove(h);
            AttachMember(h);
            Unlead(h);
            m_Members.AddUnique(h);
            ++m_Manpower;
        }
    }
    m_PlanningFlags = 0;

    int32_t wanted = m_Members.m_Count * 30 / 100;
    if (wanted < 1) wanted = 1;
    if (wanted > 3) wanted = 3;
    auto promote = [this](CGangMember* m) {
        auto* l = ReplaceMember<CLieutenant>(m);
        l->m_pBoss = this;
        m_Lieutenants2.AddUnique(l);
    };
    while (m_Lieutenants2.m_Count < wanted) {
        if (CHood* h = TakeBestHood(0)) {
            promote(h);
            continue;
        }
        if (m_Lieutenants.m_Head) {
            CLieutenant* withTeam = nullptr;
            for (CLieutenant* l : m_Lieutenants)
                if (l && l->m_Hoods.m_Head) {
                    withTeam = l;
                    break;
                }
            if (withTeam) {
                CGangMember* first = withTeam->m_Hoods.m_Head->m_Element;
                withTeam->m_Hoods.Remove(first);
                promote(first);
            } else {
                CLieutenant* l = m_Lieutenants.m_Head->m_Element;
                m_Lieutenants.Remove(l);
                m_Lieutenants2.AddUnique(l);
            }
            continue;
        }
        CHood* found = nullptr;
        for (CGangMember* m : m_Candidates) {
            if (!m) continue;
            m_Budget -= m->m_nWage;
            // A recruit with a boss is some gang's member already (one hired above is ours):
            // attaching him again would leave him in two lists.
            if (m->m_Kind == 29 && !m->m_pBoss && (found = AsHood(m))) break;
        }
        if (!found) break;
        m_Candidates.Remove(found);
        AttachMember(found);
        promote(found);
    }
}
