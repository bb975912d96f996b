// The team planner, which carries out the week's schedule on the people (leaders promoted,
// followers picked by skill, free members put into the timetable, weapons and cars handed out),
// the hourly dispatch of the timetable's orders and the staggered start of a team.
#include <algorithm>
#include <vector>

#include "ai/gang_leader.h"
#include "ai/member_replace.h"
#include "city/city.h"
#include "foundation/random.h"
#include "gang/followers.h"
#include "gang/team_pass.h"
#include "host/log.h"
#include "movement/vehicle.h"
#include "people/action.h"

namespace {

/// For the debug log's readers: which team order went out, and with how many people.
void LogStart(const CTeamOrder& o, int people, const CMapObject* car) {
    HOST_LOG("orders", Debug, "team order %u (type %d) goes out with %d people%s", o.m_Order.m_nId, o.m_Order.m_Type,
             people, car ? " and a car" : "");
}

/// Order flag bit 9: the order stays with the team for the following weeks.
constexpr uint32_t kOrderStanding = 1u << 9;

/// The skill profile an order type calls for.
int ProfileOf(int type) {
    // The numbers are ranked as well as named: PlanTeam takes the highest profile among several
    // orders, so one order of profile 2 makes the whole party be picked for violence.
    switch (type) {
        case 7: case 17: case 18: case 19: case 22: case 30: return 1;
        case 14: case 20: case 21: case 23: case 24: case 25: case 26: case 27: case 28: case 31: return 2;
        default: return 0;
    }
}

/// The skills each profile weighs: organising work, persuasion and money, and violence.
constexpr uint16_t kProfileSkills[3] = {
    (1u << kOrganization) | (1u << kStealth) | (1u << kDriving) | (1u << kBusiness),
    (1u << kIntimidation) | (1u << kBusiness) | (1u << kFists),
    (1u << kFirearms) | (1u << kFists) | (1u << kKnives) | (1u << kExplosives) | (1u << kArson),
};

// Adds a territory share to the danger of the order type. Type 23 gives 30 + 1 = 31 where
// CheckTerritory returns 1, and 30 + 5 = 35 where it returns neither 1 nor 3.
int32_t DangerOf(const COrder& o, int gang) {
    int32_t d = 1;
    switch (o.m_Type) {
        case 1: d = 5; break;
        case 14: d = 20; break;
        case 21: d = 10; break;
        case 23: d = 30; break;
        case 26: d = (o.m_Flags & ORDER_FOUR_STAGES) ? 10 : 20; break;
        default: break;
    }
    switch (o.CheckTerritory(gang)) {
        case 3: return d + 2;
        case 1: return d + 1;
        default: return d + 5;
    }
}

int32_t TaskDangerOf(const CGangMember& m, int gang) {
    int32_t d = 0;
    CTask* t = nullptr;
    for (int more = m.m_Tasks.GetFirst(t); more; more = m.m_Tasks.GetNext(t)) d += DangerOf(t->m_Order, gang);
    return d;
}

/// A hood of the team raised to a gangster under the lieutenant: a new object takes its id.
CGangster* PromoteToSubLeader(CLieutenant& l, CGangMember* hood) {
    // The old object is unlinked from the team and from his crew before it is replaced. Callers
    // must go on with the returned pointer and correct their own: PlanTeam does so for the group's
    // orders, FormSubTeam for its timetable entries.
    l.m_Hoods.Remove(hood);
    if (CHood* h = AsHood(hood); h && h->m_pCrewLeader) h->m_pCrewLeader->m_Followers.Remove(hood);
    auto* g = ReplaceMember<CGangster>(hood);
    Retired(hood);
    g->m_pTeamLeader = &l;
    g->m_pBoss = l.m_pBoss;
    l.m_SubLeaders.AddUnique(g);
    return g;
}

// Sets both ends of the link, the hood's crew leader and the leader's follower list. Taking him
// out of m_Hoods is left to the caller, and a null position leaves him where he stands.
void Follow(CGangster* leader, CGangMember* m, const CMapPos* at) {
    if (CHood* h = AsHood(m)) h->m_pCrewLeader = leader;
    leader->m_Followers.AddUnique(m);
    if (at) m->SetPosition(*at);
}

}  // namespace

// Scores each hood of m_Hoods by intelligence and the profile's skills and puts the best into out.
// The result is 1 only for a score above 31, yet out is filled below that too, and PlanTeam relies
// on out alone. The hood stays in m_Hoods, so the caller must remove him or the next call may pick
// him again.
int CLieutenant::PickMember(int profile, CHood** out) {
    if (out) *out = nullptr;
    const int g = GetGang();
    // The spread of the lieutenant's misjudgement. Hostility 32 and favour 0 give 2, organisation
    // 16 gives 4, intelligence 64 gives 4: e is 10 and r falls between 0 and 9. The floor of 1
    // below keeps the modulo from dividing by zero.
    int e = (GetHostility(g) - GetFavour(g)) / 16 + (32 - m_Skills[kOrganization]) / 4 + (128 - m_bIntelligence) / 16;
    if (e <= 0) e = 1;
    const int r = static_cast<int>(static_cast<uint32_t>(GameRandom()) % static_cast<uint32_t>(e));
    const uint16_t skills = kProfileSkills[profile >= 0 && profile < 3 ? profile : 0];
    int flagged = 0;
    for (int k = 0; k < 10; ++k) flagged += (skills >> k) & 1;
    CHood* best = nullptr;
    int bestScore = -1;
    for (CGangMember* m : m_Hoods) {
        CHood* h = AsHood(m);
        if (!h) continue;
        int sum = h->m_bIntelligence;
        for (int k = 0; k < 10; ++k)
            if ((skills >> k) & 1) sum += r + h->m_Skills[k] - e / 2;
        // The average of intelligence and the weighed skills. With e 10, r 3, intelligence 60 and
        // four skills of 20, each skill adds 18, so the score is 132 / 5 = 26. As r is drawn once
        // per call, it shifts each hood's skills alike.
        const int score = sum / (1 + flagged);
        // The strict comparison keeps the earlier hood on a tie, and a negative score is never
        // chosen.
        if (score > bestScore && score >= 0) best = h, bestScore = score;
    }
    if (out) *out = best;
    return best && bestScore > 31 ? 1 : 0;
}

void CLieutenant::StartExports(const CMapPos& warehouse) const {
    CMapTile* tile = g_pCity && warehouse.m_X != -1 ? g_pCity->GetTile(warehouse.m_X, warehouse.m_Y) : nullptr;
    if (!tile || !m_pBoss) return;
    // The warehouse's whole crates of every good leave for the nearer export point.
    CAiEconomy& economy = g_pCity->m_AiEconomies[m_pBoss->m_GangNumber & 3];
    for (int good = 0; good < 3; ++good) economy.ExportCrates(tile, good, 0);
}

// Turns the team's orders into booked and manned work: copies and splits them, sorts them into
// groups, full-week orders and timetable lists, then finds people in that sequence. Returns 0 at
// the first order or post that can't be manned. What was done by then stays done, such as removed
// orders and promotions.
int CLieutenant::PlanTeam() {
    m_BombingOrders = 0;
    COrder back;
    back.m_Type = 16;
    if (m_pBoss) back.m_TargetPos = m_pBoss->m_BasePos;
    m_Scheduled.DeleteAll();
    // Runs over a snapshot because the loop removes records from m_Orders. Type 5 goes to the
    // lieutenant's own queue; the others are copied, since the original is deleted here unless the
    // order is standing.
    for (CTeamOrder* o : SnapshotOf(m_Orders)) {
        if (o->m_Order.m_Type == 5) {
            QueueOrder(o->m_Order);
        } else {
            CTeamOrder* c = o->Copy();
            c->m_bPlannerCopy = 1;
            m_Scheduled.AddUnique(c);
        }
        if (!(o->m_Order.m_Flags & kOrderStanding)) {
            m_Orders.Remove(o);
            delete o;
        }
    }
    m_Scheduled.Sort(CompareTeamKeys, nullptr);
    m_bHasVehicle = m_Vehicles.m_Count > 0 ? 1 : 0;
    ChooseTeamBase(m_Scheduled);
    const CMapPos base = m_Base;
    SplitAreaOrders(m_Scheduled);
    CTeamPass pass;
    pass.m_Base = base;
    for (CTeamOrder* o : m_Scheduled) {
        o->m_pVehicle = nullptr;
        if (o->m_Order.m_ParamB == 0) return 0;
        // m_Stock[5] holds the bombs, and each type 25 order needs one. With two bombs the third
        // such order ends the planning. Counting comes after SplitAreaOrders, so pieces count
        // singly.
        if (o->m_Order.m_Type == 25 && ++m_BombingOrders > m_Stock[5]) return 0;
        if (o->m_Order.m_Type == 31) StartExports(o->m_Order.m_TargetPos);
        if (o->m_Order.m_Type == 5) continue;
        if (o->m_pLeader) {
            pass.m_Assigned.AddUnique(o);
            continue;
        }
        SortIntoLists(*this, pass, o, GetOrderEffort(o));
    }
    if (!FormGroups(*this, pass)) return 0;
    // The timetable gets whoever is left, plus one for the lieutenant himself. Ten hoods with 4
    // people on full-week orders and 3 in groups leave 10 - 4 - 3 + 1 = 4 entries.
    const int32_t n = m_Hoods.m_Count - pass.m_FullWeekPeople - pass.m_GroupPeople + 1;
    if (n < 0) return 0;
    const bool carsLeft = m_bHasVehicle != 0;
    NewTimetable(n);
    m_bHasVehicle = carsLeft ? 1 : 0;
    // A list that doesn't fit is only emptied. Its orders remain in m_Scheduled without
    // m_bStarted, so SettleWeekOrders reports them as never gone out.
    for (CList<CTeamOrder>& list : pass.m_Slots)
        if (FillTimetable(list) < 0) list.Clear();
    // Whether the lieutenant already has a post. He is the one extra person in the count above and
    // may be used once: as a group's leader, on a full-week order or in the timetable.
    bool used = false;
    for (CTeamOrderGroup* g : pass.m_Groups) {
        if (g->m_pLeader == this) {
            used = true;
        } else {
            CGangster* leader = PromoteToSubLeader(*this, g->m_pLeader);
            for (CTeamOrder* o : g->m_Orders) o->m_pLeader = leader;
            g->m_pLeader = leader;
        }
        // m_Size counted the leader too. From here on it is the number of followers still to find,
        // which is why the log adds 1.
        g->m_Size = static_cast<int16_t>(g->m_Size - 1);
        g->m_pLeader->SetPosition(g->m_Start);
    }
    for (CTeamOrderGroup* g : pass.m_Groups) {
        auto* leader = AsGangster(g->m_pLeader);
        if (!leader) continue;
        int profile = 0;
        for (CTeamOrder* o : g->m_Orders) {
            leader->QueueOrder(o->m_Order);
            o->m_bStarted = 1;
            LogStart(*o, g->m_Size + 1, g->m_pVehicle);
            profile = std::max(profile, ProfileOf(o->m_Order.m_Type));
        }
        leader->QueueOrder(back);
        leader->m_pCar = g->m_pVehicle;
        while (g->m_Size > 0) {
            --g->m_Size;
            CHood* h = nullptr;
            PickMember(profile, &h);
            if (!h) return 0;
            m_Hoods.Remove(h);
            Follow(leader, h, &g->m_Start);
        }
    }
    for (CTeamOrder* o : pass.m_FullWeek) {
        const int people = o->m_Order.m_ParamB;
        const int profile = ProfileOf(o->m_Order.m_Type);
        CGangster* leader = this;
        // The lieutenant leads only when a hood can't be spared. For 4 people and 4 hoods, one is
        // promoted and 3 follow, leaving the lieutenant free; with 3 hoods he leads them himself,
        // unless he already has a post.
        if (m_Hoods.m_Count >= people || used) {
            CHood* h = nullptr;
            PickMember(profile, &h);
            if (!h) return 0;
            leader = PromoteToSubLeader(*this, h);
        } else {
            used = true;
        }
        leader->SetPosition(base);
        leader->QueueOrder(o->m_Order);
        o->m_bStarted = 1;
        LogStart(*o, people, leader->m_pCar);
        leader->QueueOrder(back);
        for (int i = 1; i < people; ++i) {
            CHood* h = nullptr;
            PickMember(profile, &h);
            if (!h) return 0;
            m_Hoods.Remove(h);
            Follow(leader, h, &base);
        }
    }
    // Mans the entries one by one, each by the highest profile among its booked orders. A chosen
    // hood leaves m_Hoods at once so that he isn't picked twice; the loop after this one puts them
    // all back.
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        int profile = 0;
        for (CTeamOrder* o : e.m_pSlots)
            if (o) profile = std::max(profile, ProfileOf(o->m_Order.m_Type));
        e.m_State = 0;
        CHood* h = nullptr;
        PickMember(profile, &h);
        if (h) {
            m_Hoods.Remove(h);
            e.m_pMember = h;
        } else {
            if (used) {
                // The hoods booked so far stay the team's: the timetable alone would lose them.
                for (int k = 0; k < i; ++k)
                    if (CHood* booked = AsHood(m_pSchedule[k].m_pMember)) m_Hoods.AddUnique(booked);
                return 0;
            }
            e.m_pMember = this;
            used = true;
        }
        if (CHood* m = AsHood(e.m_pMember)) m->m_HoodFlags |= HOOD_TEAM_DUTY;
    }
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CGangMember* m = m_pSchedule[i].m_pMember;
        m->SetPosition(base);
        if (m != this) {
            if (CHood* h = AsHood(m)) h->m_pCrewLeader = nullptr;
            m_Hoods.AddUnique(m);
        }
    }
    // The sequence matters: arming weighs the tasks and slots handed out above, and the cars must
    // be in the entries before the dispatch, where FormSubTeam gives the leader the car of his
    // entry.
    ArmTeam();
    AssignVehicles();
    DispatchOrders();
    m_Base = base;
    for (CVehicle* v : m_Vehicles)
        if (v) v->ParkNear(base);
    return 1;
}

// Ranks the people by the danger of their work plus their firearms skill and hands out the stock
// from the top. Followers share their leader's danger, and the lieutenant gets 20 on top. A human
// player's team is left as it is.
void CLieutenant::ArmTeam() {
    if (IsHumanTeam(*this)) return;
    const int gang = GetGang();
    struct Claim {
        int32_t score;
        CHood* person;
    };
    std::vector<Claim> claims;
    const int32_t own = TaskDangerOf(*this, gang);
    claims.push_back({own + m_Skills[kFirearms] + 20, this});
    auto party = [&](CGangster* leader, int32_t danger) {
        for (CGangMember* f : leader->m_Followers)
            if (CHood* h = AsHood(f)) claims.push_back({danger + h->m_Skills[kFirearms], h});
    };
    party(this, own);
    for (CGangster* g : m_SubLeaders) {
        if (!g) continue;
        const int32_t d = TaskDangerOf(*g, gang);
        claims.push_back({d + g->m_Skills[kFirearms], g});
        party(g, d);
    }
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CHood* h = AsHood(m_pSchedule[i].m_pMember);
        if (!h || h == this) continue;
        int32_t d = 0;
        const CTeamOrder* last = nullptr;
        // An order fills several neighbouring slots but counts once per run: A A A B B adds the
        // danger of A and of B, not five dangers.
        for (const CTeamOrder* o : m_pSchedule[i].m_pSlots) {
            if (o && o != last) d += DangerOf(o->m_Order, gang);
            last = o;
        }
        claims.push_back({d + h->m_Skills[kFirearms], h});
    }
    // A stable sort, so equal scores keep the order of listing: the lieutenant and his followers,
    // then the sub-leaders' parties, then the timetable.
    std::stable_sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) { return a.score > b.score; });
    static constexpr int kOrder[5] = {10, 3, 1, 2, 9};
    int32_t left[5];
    // The hand-out works on a copy of the counts. With one weapon of kind 10 and one of kind 3,
    // the first three people get kinds 10, 3 and 0, where 0 stands for none left.
    for (int i = 0; i < 5; ++i) left[i] = m_Stock[CHood::StockSlot(kOrder[i])];
    for (Claim& c : claims) {
        int kind = 0;
        for (int i = 0; i < 5; ++i)
            if (left[i] > 0) {
                kind = kOrder[i];
                --left[i];
                break;
            }
        c.person->SetWeapon(kind);
    }
}

void CLieutenant::AssignVehicles() {
    CListNode<CVehicle>* car = m_Vehicles.m_Head;
    CVehicle* current = nullptr;
    const CTeamOrder* previous = nullptr;
    bool lieutenantListed = false;
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        if (e.m_pMember == this) lieutenantListed = true;
        const CTeamOrder* first = e.m_pSlots[0];
        // Neighbouring entries that start with the same order share a car. First slots A A B B use
        // up two cars, not four; an entry with an empty first slot gets none and uses none up.
        // Cars left over go to the lieutenant, if he isn't in the timetable, and then to the
        // sub-leaders.
        if (first && first != previous) {
            current = car ? car->m_Element : nullptr;
            if (car) car = car->m_Next;
        }
        if (first) e.m_pVehicle = current;
        previous = first;
    }
    if (!lieutenantListed && car) {
        m_pCar = car->m_Element;
        car = car->m_Next;
    }
    for (CGangster* g : m_SubLeaders) {
        if (!car) break;
        if (g) g->m_pCar = car->m_Element;
        car = car->m_Next;
    }
}

// Makes one party out of the entries, led by the member of the highest rank: kind 31, then 28,
// then 29, the first one on a tie. Members may be replaced by new objects on the way, and the
// entries are corrected to match. Returns null for an empty list, an entry without a member or a
// member of another kind.
CGangster* CLieutenant::FormSubTeam(CList<CMemberSchedule>& entries) {
    CMemberSchedule* chosen = nullptr;
    auto rank = [](const CGangMember* m) { return m->m_Kind == 31 ? 3 : m->m_Kind == 28 ? 2 : m->m_Kind == 29 ? 1 : 0; };
    for (CMemberSchedule* e : entries) {
        if (!e->m_pMember || rank(e->m_pMember) == 0) return nullptr;
        if (!chosen || rank(e->m_pMember) > rank(chosen->m_pMember)) chosen = e;
    }
    if (!chosen) return nullptr;
    CGangMember* head = chosen->m_pMember;
    CGangster* leader = AsGangster(head);
    const bool fromHood = !leader;
    if (fromHood) {
        if (CHood* h = AsHood(head); h && h->m_pCrewLeader) h->m_pCrewLeader->m_Followers.Remove(head);
        leader = PromoteToSubLeader(*this, head);
        leader->ClearAllTasks();
        for (CMemberSchedule* e : entries)
            if (e->m_pMember == head) e->m_pMember = leader;
    }
    leader->m_pCar = chosen->m_pVehicle;
    for (CMemberSchedule* e : entries) {
        CGangMember* m = e->m_pMember;
        if (m == leader) continue;
        // A gangster who isn't to lead becomes a hood again. He leaves m_SubLeaders before the
        // replacement, and his entry is pointed at the new object, as the timetable would
        // otherwise keep the old one.
        if (m->m_Kind == 28) {
            auto* g = AsGangster(m);
            g->m_Followers.Clear();
            m_SubLeaders.Remove(g);
            CHood* h = ReplaceMember<CHood>(g);
            Retired(g);
            h->m_pTeamLeader = this;
            e->m_pMember = h;
            m = h;
        } else if (m->m_Kind != 29) {
            return nullptr;
        }
        CHood* h = AsHood(m);
        m_Hoods.Remove(m);
        if (h->m_pCrewLeader) h->m_pCrewLeader->m_Followers.Remove(m);
        Follow(leader, m, nullptr);
    }
    return leader;
}

// Gives each free or gathered entry its next order, joins neighbouring entries with the same order
// and state into a group, and sends each group home, to a meeting place or out to work. PlanTeam
// runs it first; later a report asks for it through m_bReplan.
void CLieutenant::DispatchOrders() {
    // The repair may free the timetable when nobody is left, so the null check has to follow it.
    RepairTimetable();
    if (!m_pSchedule) return;
    // Runs of entries that share their current order and state.
    std::vector<std::vector<CMemberSchedule*>> groups;
    CVehicle* running = nullptr;
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        if (!e.m_pMember) continue;
        e.m_pCurrent = nullptr;
        // The first slot still booked is the next order, whatever its hour, because OnOrderReport
        // clears the slots of finished ones.
        for (CTeamOrder* o : e.m_pSlots)
            if (o) {
                e.m_pCurrent = o;
                break;
            }
        // A member with neither a current task nor a queued one counts as free, even if his entry
        // still says gathering or working.
        if (!e.m_pMember->m_pTask && e.m_pMember->m_Tasks.GetCount() == 0) e.m_State = 0;
        if (e.m_State != 0 && e.m_State != 2) continue;
        if (e.m_pVehicle) running = e.m_pVehicle;
        else e.m_pVehicle = running;
        CMemberSchedule* prev = groups.empty() ? nullptr : groups.back().back();
        // Compares with the last entry taken in, so only entries that follow one another join up.
        // Busy entries were skipped above and don't break a run.
        if (!prev || prev->m_pCurrent != e.m_pCurrent || prev->m_State != e.m_State) groups.emplace_back();
        groups.back().push_back(&e);
    }
    for (auto& group : groups) {
        CTeamOrder* o = group.front()->m_pCurrent;
        const int state = group.front()->m_State;
        const int size = static_cast<int>(group.size());
        CList<CMemberSchedule> entries;
        for (CMemberSchedule* e : group) entries.AddUnique(e);
        auto setState = [&](uint8_t s) {
            for (CMemberSchedule* e : group) e->m_State = s;
        };
        if (!o) {
            COrder home;
            home.m_Type = 16;
            home.m_TargetPos = m_pBoss ? m_pBoss->GetNearestBase(m_Pos) : m_Pos;
            const CMapPos base = m_pBoss ? m_pBoss->m_BasePos : m_Pos;
            // Members already at the base drop out and stay free for the next dispatch; the others
            // go home as one party.
            for (CMemberSchedule* e : group)
                if (e->m_pMember->m_Pos.m_X == base.m_X && e->m_pMember->m_Pos.m_Y == base.m_Y) entries.Remove(e);
                else e->m_State = 3;
            if (entries.m_Count == 0) continue;
            if (CGangster* leader = FormSubTeam(entries)) leader->QueueOrder(home);
            continue;
        }
        // Too few neighbours are free at once, so they meet first. For an order of 4, a free pair
        // gathers while the other pair is still at work; once both pairs have gathered they form a
        // run of 4 and the branch below sends them out.
        if (state == 0 && o->m_Order.m_ParamB != size) {
            COrder gather;
            gather.m_Type = 0;
            // The party meets outside: in front of a door, or on the pavement of the street.
            CMapPos target = o->m_Order.GetTargetPosition();
            if (target.m_X >= 0) {
                if (target.IsOnBuildingTile())
                    target.MoveOutsideBuilding();
                else
                    target.SnapToWalkableQuadrant();
            }
            gather.m_TargetPos = target.m_X >= 0 ? target : (m_pBoss ? m_pBoss->m_BasePos : m_Pos);
            // ORDER_GATHERING makes OnOrderReport mark the party as gathered and not strike the
            // real order from the timetable.
            gather.m_Flags |= ORDER_TEAM | ORDER_GATHERING | ORDER_WAITING_FOR_HOODS;
            setState(1);
            HOST_LOG("orders", Debug, "team order %u (type %d): its %d people gather", o->m_Order.m_nId, o->m_Order.m_Type,
                     o->m_Order.m_ParamB);
            if (CGangster* leader = FormSubTeam(entries)) leader->QueueOrder(gather);
        } else if ((state == 0 || state == 2) && o->m_Order.m_ParamB == size) {
            setState(3);
            CGangster* leader = FormSubTeam(entries);
            if (!leader) continue;
            // A gathered leader still holds the gathering task. It is deleted and its pointer
            // cleared before the real order is queued.
            if (state == 2) {
                delete leader->m_pTask;
                leader->m_pTask = nullptr;
                leader->UpdateAnimation();
            }
            leader->QueueOrder(o->m_Order);
            o->m_bStarted = 1;
            LogStart(*o, size, leader->m_pCar);
        }
    }
}

// Brings the timetable in line with the people and targets that are left: lost members and orders
// with a failed target go, the entries are packed together, and orders not yet started are booked
// anew. It may replace or free m_pSchedule, so callers must not keep entry pointers across it.
void CLieutenant::RepairTimetable() {
    if (!m_pSchedule) return;
    int kept = 0;
    for (int i = 0; i < m_ScheduleCount; ++i) {
        CMemberSchedule& e = m_pSchedule[i];
        CGangMember* m = e.m_pMember;
        if (m && !m->IsAlive()) {
            // A member may live on as another object with the same id, as after a promotion, so
            // the id is looked up before he is given up. m_bTeamChanged and m_bMemberCaptured set
            // here choose the code SettleWeekOrders reports for orders that never went out.
            m = g_pCity ? dynamic_cast<CGangMember*>(g_pCity->FindObjectById(m->m_Id)) : nullptr;
            e.m_pMember = m;
            if (m && (!m->IsAlive() || m->IsHeld())) {
                if (CHood* h = AsHood(m); h && h->m_pCrewLeader) h->m_pCrewLeader->m_Followers.Remove(m);
                m_bTeamChanged = 1;
                e.m_pMember = nullptr;
            } else if (!m) {
                m_bTeamChanged = 1;
            }
        } else if (m && m->IsHeld()) {
            m_bMemberCaptured = 1;
            e.m_pMember = nullptr;
        }
        if (e.m_pMember) ++kept;
    }
    auto freeSlots = [this](CTeamOrder* o) {
        bool had = false;
        for (int i = 0; i < m_ScheduleCount; ++i)
            for (CTeamOrder*& slot : m_pSchedule[i].m_pSlots)
                if (slot == o) slot = nullptr, had = true;
        return had;
    };
    for (CTeamOrder* o : SnapshotOf(m_Scheduled))
        if (!o->m_Order.CheckTarget()) {
            // Slots and current pointers to the order must be cleared before it is deleted, as the
            // dispatch and the reports read through them.
            freeSlots(o);
            for (int i = 0; i < m_ScheduleCount; ++i)
                if (m_pSchedule[i].m_pCurrent == o) m_pSchedule[i].m_pCurrent = nullptr;
            m_Scheduled.Remove(o);
            delete o;
        }
    if (kept >= m_ScheduleCount) return;
    if (kept == 0) {
        FreeTimetable();
        return;
    }
    CList<CTeamOrder> rebook;
    for (CTeamOrder* o : m_Scheduled) {
        if (!o->m_bStarted) {
            if (!freeSlots(o)) continue;
            const int fewest = g_pCity ? (g_pCity->m_CrimeKinds[o->m_Order.m_Type % kCrimeKindCount].m_nMinTeam & 0xFF) : 1;
            // The order shrinks to the people left if its kind allows it. For 5 people with 3
            // left, a minimum of 2 cuts it to 3, while a minimum of 4 leaves it unbooked.
            if (o->m_Order.m_ParamB > kept) {
                if (kept < fewest) continue;
                o->m_Order.m_ParamB = static_cast<uint8_t>(kept);
            }
            // Only orders that had slots get here; freeSlots has just emptied them, so the old
            // booking can't block the new one.
            rebook.AddUnique(o);
        } else if (!o->m_State) {
            // A started order that no remaining member is working on is closed with the stage it
            // has, so that the week's settlement still judges it.
            bool current = false;
            for (int i = 0; i < m_ScheduleCount; ++i)
                if (m_pSchedule[i].m_pMember && m_pSchedule[i].m_pCurrent == o) current = true;
            if (!current) {
                freeSlots(o);
                o->m_State = 1;
            }
        }
    }
    auto* packed = new CMemberSchedule[static_cast<size_t>(kept)];
    int k = 0;
    for (int i = 0; i < m_ScheduleCount; ++i)
        if (m_pSchedule[i].m_pMember) packed[k++] = m_pSchedule[i];
    delete[] m_pSchedule;
    m_pSchedule = packed;
    m_ScheduleCount = kept;
    rebook.Sort(CompareForRepair, nullptr);
    // First fit, by hour and then by entry. An order for 2 people and 3 slots placed at entry 1,
    // hour 5 takes entries 1 and 2 in slots 5 to 7. At hour 22 it would end at 25, beyond the 24
    // slots, and is refused. Orders that fit nowhere stay unbooked.
    for (int i = 0; i < kTeamSlots && rebook.m_Count > 0; ++i)
        for (int b = 0; b < kept && rebook.m_Count > 0; ++b) {
            if (m_pSchedule[b].m_pSlots[i]) continue;
            for (CTeamOrder* o : rebook) {
                const int people = o->m_Order.m_ParamB;
                if (b + people > kept || i + o->m_Slots > kTeamSlots) continue;
                bool free = true;
                for (int e = b; e < b + people && free; ++e)
                    for (int j = i; j < i + o->m_Slots && free; ++j) free = !m_pSchedule[e].m_pSlots[j];
                if (!free) continue;
                for (int e = b; e < b + people; ++e)
                    for (int j = i; j < i + o->m_Slots; ++j) m_pSchedule[e].m_pSlots[j] = o;
                rebook.Remove(o);
                break;
            }
        }
}

// Lets the parties set off one after another, the lieutenant's first. From a delay of 0 with two
// sub-leaders they wait 0, 16 and 32, and the caller gets 48 back, ready for the next team.
void CLieutenant::StartTeam(int32_t* delay) {
    if (!delay) return;
    if (IsHumanTeam(*this)) GatherTeam();
    auto hold = [](CGangMember* m, int32_t ticks) {
        // A wait needs a task to sit in, so an idle member gets one of type 4. In an existing task
        // the wait goes in front of the steps already there.
        if (!m->m_pTask) {
            m->m_pTask = new CTask;
            m->m_pTask->m_Order.m_Type = 4;
        }
        m->m_pTask->m_Steps.PushFrontWait(0, ticks);
        m->UpdateAnimation();
    };
    auto party = [&](CGangster* leader) {
        for (CGangMember* f : leader->m_Followers)
            if (f) hold(f, *delay);
        hold(leader, *delay);
        *delay += 16;
    };
    party(this);
    for (CGangster* g : m_SubLeaders)
        if (g) party(g);
}
