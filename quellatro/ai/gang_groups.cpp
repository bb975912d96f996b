// A computer gang's order groups: the week's proposals gathered by plan number, the people
// each group wants, its lieutenant and hoods chosen by skill in three passes, and its orders
// queued and scheduled on the lieutenant, with the refusals answered by vehicles, bombs or
// a recruiting goal.
#include <cstdio>
#include <cstring>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "ai/order_group.h"
#include "city/city.h"
#include "gang/gangster.h"
#include "movement/vehicle.h"
#include "shell/session.h"

namespace {

constexpr uint32_t kAllocatedBit = 1u << 18;

struct SkillRow {
    int16_t mask;
    bool adds;  // + c to wanted, else wanted at least c
};

SkillRow AssessRow(int t) {
    auto bits = [](std::initializer_list<int> skills) {
        int16_t m = 0;
        for (int s : skills) m = static_cast<int16_t>(m | (1 << s));
        return m;
    };
    switch (t) {
        case 1:
            return {bits({kFirearms}), true};
        case 2:
        case 6:
        case 9:
            return {bits({kBusiness, kOrganization}), true};
        case 7:
        case 12:
        case 15:
            return {0, true};
        case 14:
        case 23:
            return {bits({kArson, kStealth, kFirearms}), true};
        case 18:
        case 19:
            return {bits({kIntimidation}), true};
        case 20:
        case 26:
            return {bits({kStealth, kIntimidation, kFirearms}), false};
        case 24:
            return {bits({kFists, kStealth, kIntimidation, kKnives}), false};
        case 25:
            return {bits({kExplosives}), false};
        case 28:
            return {bits({kArson}), false};
        default:
            return {0, false};
    }
}

/// The types whose count sets the running need of the grouping.
bool SetsNeed(int t) {
    switch (t) {
        case 0:
        case 1:
        case 2:
        case 6:
        case 7:
        case 9:
        case 12:
        case 14:
        case 15:
        case 18:
        case 19:
        case 20:
        case 23:
        case 24:
        case 26:
            return true;
        default:
            return false;
    }
}

/// A hood the week's groups may take: not marked, and not in custody (promoted, a held hood
/// would lose his custodian and walk free; given orders, he could not carry them out).
bool Free(const CHood* h) {
    return h && (h->m_dwMemberFlags.Pack() & kAllocatedBit) == 0 && !h->IsHeld();
}

int BitCount(int mask) {
    int n = 0;
    for (int i = 0; i < 10; ++i) n += (mask >> i) & 1;
    return n;
}

int Score(const CHood* h, int mask) {
    int sum = h->m_bIntelligence;
    for (int i = 0; i < 10; ++i)
        if (mask & (1 << i)) sum += h->m_Skills[i];
    return sum / (1 + BitCount(mask));
}

/// The first free hood with the highest score; `organisation` adds his Organization skill.
CHood* BestHood(CList<CGangMember>& hoods, int mask, bool organisation) {
    CHood* best = nullptr;
    int bestScore = -1;
    for (CGangMember* m : hoods) {
        CHood* h = AsHood(m);
        if (!Free(h)) continue;
        const int s = Score(h, mask) + (organisation ? h->m_Skills[kOrganization] : 0);
        if (s > bestScore) best = h, bestScore = s;
    }
    return best;
}

void AddTeamMember(CLieutenant* l, CHood* h) {
    h->m_pTeamLeader = l;
    l->m_Hoods.AddUnique(h);
}

void LogOrderName(int gang, int type) {
    char name[128];
    FormatOrderTypeName(name, type);
    std::strncat(name, "\r\n", sizeof name - std::strlen(name) - 1);
    AiLog(gang, name);
}

int32_t TargetDistance(const CGangLeader* gang, const COrder& o) {
    const CMapPos at = o.GetTargetPosition();
    const int dx = at.m_X - gang->m_BasePos.m_X, dy = at.m_Y - gang->m_BasePos.m_Y;
    return dx * dx + dy * dy;
}

}  // namespace

int OrderSkillMask(int orderType) {
    return AssessRow(orderType).mask;
}

int OrderBasePriority(int t) {
    return g_pCity && t >= 0 && t < kCrimeKindCount ? g_pCity->m_CrimeKinds[t].m_bSortRank : 0;
}

void COrderGroup::Assess() {
    m_LargestNeed = 0;
    for (CGoalOrder* p : m_Proposals) {
        const int c = OrderPeople(p->m_Order);
        if (c > m_LargestNeed) m_LargestNeed = static_cast<int16_t>(c);
        const SkillRow row = AssessRow(p->m_Order.m_Type);
        if (row.adds)
            m_Wanted = static_cast<int16_t>(m_Wanted + c);
        else if (m_Wanted < c)
            m_Wanted = static_cast<int16_t>(c);
        m_SkillMask = static_cast<int16_t>(m_SkillMask | row.mask);
    }
}

int32_t CGangLeader::CompareOrderRequests(CGoalOrder* const* a, CGoalOrder* const* b, void* gang) {
    const int d = OrderBasePriority((*a)->m_Order.m_Type) - OrderBasePriority((*b)->m_Order.m_Type);
    if (d != 0 || !gang) return d;
    const auto* g = static_cast<const CGangLeader*>(gang);
    return TargetDistance(g, (*a)->m_Order) - TargetDistance(g, (*b)->m_Order);
}

int32_t CGangLeader::CompareGroupsByTime(COrderGroup* const* a, COrderGroup* const* b, void*) {
    return (*a)->m_Time - (*b)->m_Time;
}

void CGangLeader::GroupOrderRequests(CList<CGoalOrder>& proposals, CList<COrderGroup>& groups) {
    int32_t n = 0;
    while (proposals.m_Head) {
        CGoalOrder* p = proposals.m_Head->m_Element;
        proposals.Remove(p);
        const int t = p->m_Order.m_Type;
        if (SetsNeed(t)) n = OrderPeople(p->m_Order);
        int32_t f = 0;
        COrderGroup* taker = nullptr;
        for (COrderGroup* g : groups) {
            if (g->m_PlanNumber != p->m_PlanNumber) continue;
            if (g->m_Size >= 10) {
                f += 4;
                continue;
            }
            taker = g;
            break;
        }
        if (taker) {
            taker->m_Proposals.AddUnique(p);
            taker->m_Size += n;
            const int32_t time = OrderBasePriority(t) + p->m_PriorityOffset;
            if (time < taker->m_Time) taker->m_Time = time;
            continue;
        }
        auto* g = new COrderGroup;
        g->m_PlanNumber = p->m_PlanNumber;
        g->m_Time = OrderBasePriority(t) + f;
        g->m_Size = n;
        g->m_Proposals.AddUnique(p);
        groups.AddUnique(g);
    }
}

CHood* CGangLeader::TakeBestHood(int mask) {
    CHood* h = BestHood(m_Members, mask, false);
    if (h) m_Members.Remove(h);
    return h;
}

CLieutenant* CGangLeader::MakeGroupLeader(int mask) {
    CHood* h = BestHood(m_Members, mask, true);
    if (!h) return nullptr;
    m_Members.Remove(h);
    auto* l = ReplaceMember<CLieutenant>(h);
    l->m_pBoss = this;
    m_Lieutenants.AddUnique(l);
    return l;
}

namespace {

/// One person for the group: a hood for its leader, or the leader himself; 1 when given.
int GiveOne(CGangLeader& gang, COrderGroup& g) {
    if (g.m_pLeader) {
        CHood* h = gang.TakeBestHood(g.m_SkillMask);
        if (!h) return 0;
        AddTeamMember(g.m_pLeader, h);
        return 1;
    }
    g.m_pLeader = gang.MakeGroupLeader(g.m_SkillMask);
    return g.m_pLeader ? 1 : 0;
}

}  // namespace

namespace {

/// Recruiting goes on below the difficulty's hood limit.
bool RecruitingAllowed(int32_t hoods) {
    const int d = g_pCity ? g_pCity->m_Difficulty : 0;
    if (d == 0) return hoods < 60;
    if (d >= 1 && d <= 3) return hoods < 80;
    return true;
}

/// The recruiting goal's proposals, cut by difficulty, tried on the promoted lieutenants.
void RecruitForRefusals(CGangLeader& gang) {
    const int own = gang.m_GangNumber & 3;
    CGoal goal(30, &gang, &gang.m_GoalTree, 0);
    CList<CGoalOrder> list;
    goal.Execute(list);
    list.Sort(CGangLeader::CompareOrderRequests, &gang);
    const int difficulty = g_pCity ? g_pCity->m_Difficulty : 0;
    int32_t d = list.m_Count;
    if (difficulty == 0)
        d = d / 2;
    else if (difficulty == 1 || difficulty == 3)
        d = d * 3 / 4;
    if (d < 1) d = 1;
    while (list.m_Count > d) {
        CGoalOrder* last = list.m_Tail->m_Element;
        list.Remove(last);
        delete last;
    }
    for (CLieutenant* l : gang.m_Lieutenants2) {
        if (!l) continue;
        for (int more = list.First(); more; more = list.Next()) {
            CGoalOrder* p = list.GetCurrent();
            const int32_t key = l->AddOrder(p->m_Order, nullptr);
            if (l->ScheduleOrders() < 0) {
                l->RemoveOrder(key);
                continue;
            }
            if (DiagnosticSwitch) LogOrderName(own, p->m_Order.m_Type);
            list.Remove(p);
            delete p;
        }
    }
    list.DeleteAll();
}

}  // namespace

void CGangLeader::AllocateGroups() {
    const int own = m_GangNumber & 3;
    const int32_t h0 = m_Members.m_Count;
    AiLog(own, "\r\n");
    CList<CGoalOrder> proposals;
    m_GoalTree.RunTurn(proposals);
    m_PlanningWords[0] = 0;

    CList<COrderGroup> groups;
    GroupOrderRequests(proposals, groups);
    groups.Sort(CompareGroupsByTime, nullptr);
    for (COrderGroup* g : groups) {
        g->Assess();
        if (g->m_Wanted > 10) g->m_Wanted = 10;
    }

    int32_t a = 0;
    for (CGangMember* m : m_Members)
        if (Free(AsHood(m))) ++a;
    if (DiagnosticSwitch) {
        char line[64];
        std::snprintf(line, sizeof line, "%d members available\r\n", a);
        AiLog(own, line);
    }

    // First pass: each group as many as it wants and its largest order needs.
    for (COrderGroup* g : groups) {
        if (a <= 0) break;
        while (g->m_Wanted > 0 && g->m_LargestNeed > 0 && a > 0) {
            if (!GiveOne(*this, *g)) break;
            --a;
            --g->m_Wanted;
            --g->m_LargestNeed;
        }
    }
    // Second pass: sweeps serving the first 1, 2, 3, ... groups that still want people.
    for (int r = 1, given = 1; a > 0 && given; ++r) {
        given = 0;
        int served = 0;
        for (COrderGroup* g : groups) {
            if (a <= 0 || served >= r) break;
            if (g->m_Wanted <= 0) continue;
            ++served;
            if (!GiveOne(*this, *g)) continue;
            --a;
            --g->m_Wanted;
            given = 1;
        }
    }
    // Third pass: the rest round the groups whatever they want, while anyone can be given.
    for (int given = 1; a > 0 && given;) {
        given = 0;
        for (COrderGroup* g : groups) {
            if (a <= 0) break;
            if (GiveOne(*this, *g)) --a, given = 1;
        }
    }
    bool needRecruits = false, bombsRefused = false;
    for (COrderGroup* g : groups) {
        CLieutenant* l = g->m_pLeader;
        if (!l) {
            needRecruits = true;
            continue;
        }
        CList<CGoalOrder>& work = g->m_Proposals;
        work.Sort(CompareOrderRequests, this);
        CList<CGoalOrder> tried;
        int32_t time = 0;
        bool scheduled = false;
        // A scheduler that keeps refusing bombs or cars would keep the retries going: each
        // proposal gets a bounded number of tries.
        int32_t tries = work.m_Count * 16;
        while (work.m_Head) {
            CGoalOrder* p = work.m_Head->m_Element;
            COrder& o = p->m_Order;
            const int t = o.m_Type;
            const int32_t key = l->AddOrder(o, nullptr);
            int32_t r = l->ScheduleOrders();
            if ((r == -1 || r == -2) && IsAreaOrder(t))
                if (COrder* queued = l->FindOrder(key)) r = l->FitOrderArea(*queued);
            // -10: the area was made smaller until it fitted.
            if (r == -10) r = l->m_TeamTime;
            if (r >= 0) {
                time = r;
                scheduled = true;
                if (DiagnosticSwitch) LogOrderName(own, t);
                work.Remove(p);
                tried.AddUnique(p);
                continue;
            }
            l->RemoveOrder(key);
            if (r == -6) bombsRefused = true;
            if (r == -1 || r == -2) needRecruits = true;
            bool retry = false;
            if ((r == -3 || r == -2) && l->m_Vehicles.m_Count < 4) {
                if (m_Vehicles.m_Head) {
                    CVehicle* v = m_Vehicles.m_Head->m_Element;
                    m_Vehicles.Remove(v);
                    l->m_Vehicles.AddUnique(v);
                    retry = true;
                } else {
                    m_PlanningWords[0] = 1;
                }
            } else if (r == -6) {
                ++l->m_Stock[5];
                retry = true;
            } else if (t < 32) {
                m_PlanningFlags |= 1u << t;
            }
            work.Remove(p);
            if (retry && --tries > 0)
                work.AddUnique(p);
            else
                tried.AddUnique(p);
        }
        if (DiagnosticSwitch) {
            if (!scheduled) {
                AiLog(own, "No orders allocated, orders were:\r\n");
                for (CGoalOrder* p : tried) LogOrderName(own, p->m_Order.m_Type);
            } else {
                char line[64];
                std::snprintf(line, sizeof line, "Group time = %d, size = %d\r\n", time,
                              l->m_Hoods.m_Count + 1);
                AiLog(own, line);
            }
        }
        tried.DeleteAll();
        if (!l->PlanTeam()) {
            // His team goes back among the hoods first: leaving with him they would be lost
            // to the gang's lists while still his.
            l->m_Orders.DeleteAll();
            l->Disband();
            // He leaves as a hood: the city's pool of free persons holds no lieutenants.
            m_Lieutenants.Remove(l);
            CHood* h = ReplaceMember<CHood>(l, true);
            h->m_pBoss = this;
            m_Members.AddUnique(h);
            RemoveMember(h);
            g->m_pLeader = nullptr;
        }
    }

    if (needRecruits && RecruitingAllowed(h0)) RecruitForRefusals(*this);
    if (bombsRefused) m_Stock[5] += 5;
    for (CLieutenant* l : m_Lieutenants2)
        if (l) l->PlanTeam();
    DistributeWeapons();
    groups.DeleteAll();
}
