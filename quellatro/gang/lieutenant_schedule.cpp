// Scheduling a team's orders on paper: money, weapons, bombs, the groups of assigned leaders
// and a timetable of 24 hour slots per free member; the share of the team's week the orders
// book, or a refusal code.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "foundation/spiral_search.h"
#include "gang/team_pass.h"
#include "map/map_tile.h"
#include "map/plot.h"
#include "net/net_session.h"
#include "orders/order_ids.h"

namespace {

// Works out on paper whether a team's orders fit into its week. ScheduleOrders lists the orders,
// picks a starting base, splits area orders into pieces and checks money, weapons and bombs.
// Orders with a leader then go to FormGroups, the others to a full-week list or to one of the slot
// lists that FillTimetable places. Efforts come from GetOrderEffort, which depends on m_Base and
// m_bHasVehicle, so both must be set before a measurement. FitOrderArea shrinks one area order by
// running the whole scheduling again for each trial size.
bool HasPosition(const CMapPos& p) { return p.m_X >= 0; }

double DistanceBetween(const CMapPos& a, const CMapPos& b) { return a.Distance(b); }

/// The tour over the orders' targets from a start: the nearest next target each time, unset
/// positions last.
double TourLength(const CMapPos& start, const std::vector<CMapPos>& targets) {
    std::vector<bool> used(targets.size(), false);
    CMapPos at = start;
    double length = 0;
    for (size_t n = 0; n < targets.size(); ++n) {
        size_t best = targets.size();
        double bestD = 0;
        for (size_t i = 0; i < targets.size(); ++i) {
            if (used[i]) continue;
            const bool set = HasPosition(targets[i]);
            // An unset target counts as infinitely far, so any set one beats it. Once unset ones
            // alone remain they are marked used, but add no length and leave the current place
            // unchanged.
            const double d = set ? DistanceBetween(at, targets[i]) : INFINITY;
            if (best == targets.size() || d < bestD) best = i, bestD = d;
        }
        used[best] = true;
        if (HasPosition(targets[best])) {
            length += bestD;
            at = targets[best];
        }
    }
    return length;
}

struct NearestCell {
    const CBitGrid* grid;
    // Stays -1 when the search meets no set cell, which is how NearestSetCell tells a miss.
    int x = -1, y = -1;
};

int FindCell(int x, int y, void* c1, void*, void*, void*) {
    auto* n = static_cast<NearestCell*>(c1);
    // The bounds tests must come before TestBit, so that cells outside the grid are passed over
    // without being read.
    if (x < 0 || y < 0 || x >= n->grid->GetWidth() || y >= n->grid->GetHeight() || !n->grid->TestBit(x, y)) return 1;
    n->x = x;
    n->y = y;
    return 0;
}

bool NearestSetCell(const CBitGrid& grid, int fromX, int fromY, int& x, int& y) {
    NearestCell n{&grid};
    SpiralSearch(fromX, fromY, grid.GetWidth(), grid.GetHeight(), FindCell, &n, nullptr, nullptr, nullptr);
    if (n.x < 0) return false;
    x = n.x;
    y = n.y;
    return true;
}

bool IsSplitArea(const COrder& o) {
    switch (o.m_Type) {
        case 7: case 12: case 18: return true;
        // These two types have an area to divide when the order names no target.
        case 15: case 19: return o.m_pTarget == nullptr;
        default: return false;
    }
}

/// Sort for booking: fits the members left first, then more people, more slots, shorter way.
int32_t CompareForBooking(CTeamOrder* const* pivot, CTeamOrder* const* other, void* context) {
    // The context must point at the number of members left, because it is read without a null
    // check.
    const int left = *static_cast<int*>(context);
    const CTeamOrder& a = **pivot;
    const CTeamOrder& b = **other;
    const bool fa = a.m_Order.m_ParamB <= left, fb = b.m_Order.m_ParamB <= left;
    if (fa != fb) return fb ? 1 : -1;
    return CompareForRepair(pivot, other, nullptr);
}

/// The hour slots the order would take in entries b.. and slots i..; 1 when all are free.
bool CellsFree(const CMemberSchedule* s, int b, int people, int i, int slots) {
    // The caller keeps b + people and i + slots inside the timetable; nothing is checked here.
    for (int e = b; e < b + people; ++e)
        for (int j = i; j < i + slots; ++j)
            if (s[e].m_pSlots[j]) return false;
    return true;
}

// Passing a null order clears the cells again, which is how FillTimetable takes back a trial
// booking.
void WriteCells(CMemberSchedule* s, int b, int people, int i, int slots, CTeamOrder* o) {
    for (int e = b; e < b + people; ++e)
        for (int j = i; j < i + slots; ++j) s[e].m_pSlots[j] = o;
}

}  // namespace

bool IsHumanTeam(const CLieutenant& l) {
    const int g = l.GetGang();
    // In a network game the session decides who is human; otherwise the boss does, and a team
    // without a boss counts as not human.
    if (g_pNetSession && g_pNetSession->IsNetworkGame()) return g_pNetSession->IsHumanGang(g) != 0;
    return l.m_pBoss && l.m_pBoss->IsPlayerGang();
}

// Gives the index into pass.m_Slots: 0 for unchecked, 1 for unchecked and called off, 2 for
// neither flag, 3 for called off alone. ScheduleOrders fills the lists in index order, so
// unchecked orders get the first choice of slots.
int SlotListOf(const COrder& o) {
    const bool bit1 = (o.m_Flags & ORDER_UNCHECKED) != 0, bit8 = (o.m_Flags & ORDER_CALLED_OFF) != 0;
    return bit1 ? (bit8 ? 1 : 0) : (bit8 ? 3 : 2);
}

// Puts the highest key first. Pieces from SplitAreaOrders draw fresh keys from the running
// counter.
int32_t CompareTeamKeys(CTeamOrder* const* pivot, CTeamOrder* const* other, void*) {
    const int32_t a = (*pivot)->m_Key, b = (*other)->m_Key;
    return b > a ? 1 : b < a ? -1 : 0;
}

// Orders by ascending leader id, which brings the orders of one leader next to each other as
// FormGroups needs.
int32_t CompareTeamLeaders(CTeamOrder* const* pivot, CTeamOrder* const* other, void*) {
    const CGangMember* a = (*pivot)->m_pLeader;
    const CGangMember* b = (*other)->m_pLeader;
    if (!a || !b) return 0;
    return b->m_Id < a->m_Id ? 1 : b->m_Id > a->m_Id ? -1 : 0;
}

int32_t CompareForRepair(CTeamOrder* const* pivot, CTeamOrder* const* other, void*) {
    const CTeamOrder& a = **pivot;
    const CTeamOrder& b = **other;
    if (a.m_Order.m_ParamB != b.m_Order.m_ParamB) return b.m_Order.m_ParamB > a.m_Order.m_ParamB ? 1 : -1;
    if (a.m_Slots != b.m_Slots) return b.m_Slots > a.m_Slots ? 1 : -1;
    if (a.m_Distance != b.m_Distance) return b.m_Distance < a.m_Distance ? 1 : -1;
    return 0;
}

void SortIntoLists(CLieutenant&, CTeamPass& pass, CTeamOrder* o, int32_t effort) {
    // An order that fills the week exactly needs no timetable: its people are counted out of the
    // free members instead. Larger efforts must be refused by the caller beforehand.
    if (effort == kTeamWeekEffort) {
        pass.m_FullWeek.AddUnique(o);
        pass.m_FullWeekPeople += o->m_Order.m_ParamB;
    } else {
        pass.m_Slots[SlotListOf(o->m_Order)].AddUnique(o);
    }
}

int FormGroups(CLieutenant& l, CTeamPass& pass) {
    // The loop below starts a new group whenever the leader changes, so without this sort one
    // leader could end up with several groups.
    pass.m_Assigned.Sort(CompareTeamLeaders, nullptr);
    CListNode<CVehicle>* car = l.m_Vehicles.m_Head;
    CTeamOrderGroup* group = nullptr;
    auto close = [&]() {
        if (!group) return;
        // A group needs as many people as its largest order, since the same people work through
        // its orders in turn: orders for 3 and 5 people add 5, not 8. The full size is added
        // before m_Size is lowered by one.
        pass.m_GroupPeople += group->m_Size;
        group->m_Size = static_cast<int16_t>(group->m_Size - 1);
        // ChooseTeamBase writes its answer to m_Base, so the group's start is saved from there and
        // the team's own base put back.
        l.ChooseTeamBase(group->m_Orders);
        group->m_Start = l.m_Base;
        l.m_Base = pass.m_Base;
    };
    for (CTeamOrder* o : pass.m_Assigned) {
        if (!group || group->m_pLeader != o->m_pLeader) {
            close();
            group = new CTeamOrderGroup;
            group->m_pLeader = o->m_pLeader;
            pass.m_Groups.push_back(group);
            // A leader who is no longer in the team refuses the whole pass. The new group is
            // already in pass.m_Groups at this point.
            if (!l.IsInTeam(o->m_pLeader)) {
                group = nullptr;
                return 0;
            }
            // Vehicles go out one per group in leader order until the list runs dry; later groups
            // keep the vehicle they were constructed with.
            if (car) {
                group->m_pVehicle = car->m_Element;
                car = car->m_Next;
            }
        }
        o->m_pVehicle = group->m_pVehicle;
        group->m_Orders.AddUnique(o);
        group->m_Size = std::max<int16_t>(group->m_Size, o->m_Order.m_ParamB);
    }
    close();
    // What cars the groups leave.
    l.m_bHasVehicle = car ? 1 : 0;
    return 1;
}

int32_t CLieutenant::OrderEffortFrom(CTeamOrder* order, const CMapPos& from) {
    return order ? order->m_Order.GetEffort(from, m_bHasVehicle) : 0;
}

int32_t CLieutenant::GetOrderEffort(CTeamOrder* order) { return OrderEffortFrom(order, m_Base); }

// Tries each possible start with TourLength and leaves the shortest in m_Base. With a boss the
// candidates are his base and his gang base sites, without one the lieutenant's own position, so
// there is at least one. A tie keeps the earlier candidate.
void CLieutenant::ChooseTeamBase(CList<CTeamOrder>& orders) {
    std::vector<CMapPos> targets;
    for (CTeamOrder* o : orders) targets.push_back(o->m_Order.GetTargetPosition());
    std::vector<CMapPos> starts;
    if (m_pBoss) {
        starts.push_back(m_pBoss->m_BasePos);
        for (CPlot* site : m_pBoss->m_Sites)
            if (site && IsGangBase(site)) starts.push_back(CMapPos(site->m_X, site->m_Y, 48, 48));
    } else {
        starts.push_back(m_Pos);
    }
    size_t best = 0;
    double bestLength = TourLength(starts[0], targets);
    for (size_t i = 1; i < starts.size(); ++i) {
        const double length = TourLength(starts[i], targets);
        if (length < bestLength) best = i, bestLength = length;
    }
    m_Base = starts[best];
}

void CLieutenant::SplitAreaOrders(CList<CTeamOrder>& orders, CList<CTeamOrder>* made) {
    // The orders to split are collected first, because removing them while walking the list would
    // disturb the walk.
    std::vector<CTeamOrder*> split, pieces;
    for (CTeamOrder* o : orders)
        if (IsSplitArea(o->m_Order) && !o->m_Order.m_Area.IsEmpty() && o->m_Order.m_ParamB != 1) split.push_back(o);
    for (CTeamOrder* o : split) {
        orders.Remove(o);
        CBitGrid work(o->m_Order.m_Area);
        // A grid narrower than 200 holds blocks of five tiles a side, so the base position is
        // divided by 5 before the search starts from it.
        const bool blocks = work.GetWidth() < 200;
        const size_t first = pieces.size();
        while (!work.IsEmpty()) {
            CTeamOrder* piece = o->Copy();
            piece->m_Order.m_nFirstId = g_OrderIdCounter;
            g_OrderIdCounter = static_cast<uint16_t>(g_OrderIdCounter + 1);
            piece->m_Key = g_TeamOrderKeyCounter++;
            piece->m_Order.m_Area.ClearAll();
            piece->m_Order.m_ParamB = 0;
            int cx = blocks ? m_Base.m_X / 5 : m_Base.m_X, cy = blocks ? m_Base.m_Y / 5 : m_Base.m_Y;
            int cells = 0;
            int x = 0, y = 0;
            while (NearestSetCell(work, cx, cy, x, y)) {
                work.ClearBit(x, y);
                piece->m_Order.m_Area.SetBit(x, y);
                ++cells;
                // Each piece grows by the nearest remaining cell until its effort passes a full
                // week; the last cell then goes back for the next piece. The first cell stays even
                // when it is too much alone, otherwise the piece would be empty and the loop would
                // not advance.
                if (GetOrderEffort(piece) > kTeamWeekEffort && cells > 1) {
                    piece->m_Order.m_Area.ClearBit(x, y);
                    work.SetBit(x, y);
                    break;
                }
                cx = x, cy = y;
            }
            pieces.push_back(piece);
        }
        const int n = static_cast<int>(pieces.size() - first);
        const int people = o->m_Order.m_ParamB;
        // Shares the people out evenly, the remainder going to the first pieces: 7 people over 3
        // pieces give 3, 2 and 2. With more pieces than people some get 0, which ScheduleOrders
        // refuses with -2.
        for (int i = 0; i < n; ++i)
            pieces[first + static_cast<size_t>(i)]->m_Order.m_ParamB = static_cast<uint8_t>(people / n + (i < people % n ? 1 : 0));
        if (o->m_bPlannerCopy) delete o;
    }
    for (CTeamOrder* p : pieces) {
        orders.AddUnique(p);
        if (made) made->AddUnique(p);
    }
}

// Goes slot by slot, and within a slot member by member, booking blocks of neighbouring members
// over consecutive slots. Booked orders leave the list, so 0 means it was emptied; -1 means an
// order could not be placed, -2 that the week ran out with orders left.
int CLieutenant::FillTimetable(CList<CTeamOrder>& orders) {
    orders.Sort(CompareTeamKeys, nullptr);
    const int count = m_ScheduleCount;
    CMemberSchedule* s = m_pSchedule;
    for (int i = 0; i < kTeamSlots && orders.m_Count > 0; ++i) {
        for (int b = 0; b < count && orders.m_Count > 0;) {
            if (s[b].m_pSlots[i]) {
                ++b;
                continue;
            }
            m_MembersLeft = count - b;
            // Finds where each remaining member stands at slot i: the target of his latest earlier
            // booking that has a position, else the base. The places are stored counted from b, so
            // s[k] describes member b + k.
            for (int k = 0; k < m_MembersLeft; ++k) {
                s[k].m_Position = m_Base;
                for (int j = i - 1; j >= 0; --j) {
                    CTeamOrder* o = s[b + k].m_pSlots[j];
                    if (o && HasPosition(o->m_Order.GetTargetPosition())) {
                        s[k].m_Position = o->m_Order.GetTargetPosition();
                        break;
                    }
                }
            }
            for (CTeamOrder* o : orders) {
                const CMapPos target = o->m_Order.GetTargetPosition();
                const int people = o->m_Order.m_ParamB;
                CMapPos start = m_Base;
                if (people < count && HasPosition(target)) {
                    double far = -1;
                    // The start is the place of whichever of the order's people is farthest from
                    // the target, so the travel covers the longest way.
                    for (int k = 0; k < people && k < m_MembersLeft; ++k) {
                        const double d = DistanceBetween(s[k].m_Position, target);
                        if (d > far) far = d, start = s[k].m_Position;
                    }
                }
                // GetOrderEffort measures from m_Base, so the start has to be stored there before
                // the slots are worked out.
                m_Base = start;
                o->m_Distance = HasPosition(target) ? static_cast<int32_t>(DistanceBetween(start, target)) : 0;
                // The division comes first and drops the remainder: a distance of 23 gives 4 * 480
                // = 1920.
                o->m_TravelTerm = o->m_Distance / 5 * 480;
                // An effort below one slot still books one, and an exact multiple books one more:
                // twice kTeamSlotEffort gives 3 slots.
                o->m_Slots = GetOrderEffort(o) / kTeamSlotEffort + 1;
            }
            orders.Sort(CompareForBooking, &m_MembersLeft);
            bool booked = false, hopeful = false;
            for (CTeamOrder* o : orders) {
                const int people = o->m_Order.m_ParamB;
                // The slot count is cut to what is left of the week so that CellsFree stays inside
                // the row; the overrun itself is judged below.
                if (b + people > count || !CellsFree(s, b, people, i, std::min(o->m_Slots, kTeamSlots - i))) {
                    // Lack of room is forgiven when b is above 0, and the search moves on to the
                    // next member. At the first member, failing to book anything refuses the list.
                    if (b > 0) hopeful = true;
                    continue;
                }
                // Checked before writing: an order running past the last slot of the week
                // refuses the whole list.
                if (i + o->m_Slots > kTeamSlots) return -1;
                WriteCells(s, b, people, i, o->m_Slots, o);
                // The booking stands if each other waiting order still has a free starting cell
                // from which its people and slots stay within the timetable. Otherwise it is
                // undone and the next order tried.
                bool othersCanStart = true;
                for (CTeamOrder* other : orders) {
                    if (other == o) continue;
                    bool somewhere = false;
                    const int op = other->m_Order.m_ParamB;
                    for (int j = 0; j + op <= count && !somewhere; ++j)
                        for (int t = 0; t + other->m_Slots <= kTeamSlots && !somewhere; ++t)
                            somewhere = s[j].m_pSlots[t] == nullptr;
                    if (!somewhere) {
                        othersCanStart = false;
                        break;
                    }
                }
                if (othersCanStart) {
                    // Removing from the list being walked is possible because the loop is left
                    // straight afterwards.
                    orders.Remove(o);
                    b += people;
                    booked = true;
                    break;
                }
                WriteCells(s, b, people, i, o->m_Slots, nullptr);
            }
            if (!booked) {
                if (!hopeful) return -1;
                ++b;
            }
        }
    }
    return orders.m_Count == 0 ? 0 : -2;
}

int32_t CLieutenant::ScheduleOrders() {
    // The paper timetable stands beside the one the team works to this week.
    CMemberSchedule* live = m_pSchedule;
    const int32_t liveCount = m_ScheduleCount;
    // Detaching the live timetable keeps NewTimetable and FreeTimetable off it. The lambda lets
    // every refusal return through the code that puts it back.
    m_pSchedule = nullptr;
    m_ScheduleCount = 0;
    CTeamPass pass;
    const int32_t result = [&]() -> int32_t {
        m_BombingOrders = 0;
        m_CommittedCash = 0;
        int32_t weapons = 0;
        for (int i = 0; i < 5; ++i) weapons += m_Stock[i];
        int64_t committed = 0;
        // Money promised by the boss's other teams counts against the same cash. With 1000 in
        // hand, 600 promised elsewhere and own orders of 300 and 200, the first brings the sum to
        // 900 and passes, the second to 1100 and returns -7.
        if (m_pBoss)
            for (CLieutenant* other : m_pBoss->m_Lieutenants)
                if (other && other != this)
                    for (CTeamOrder* o : other->m_Orders)
                        if (IsMoneyOrder(o->m_Order.m_Type)) committed += o->m_Order.m_nSeenBy;
        for (CTeamOrder* o : m_Orders) pass.m_Work.AddUnique(o);
        pass.m_Work.Sort(CompareTeamKeys, nullptr);
        m_bHasVehicle = m_Vehicles.m_Count > 0 ? 1 : 0;
        ChooseTeamBase(pass.m_Work);
        pass.m_Base = m_Base;
        CList<CTeamOrder> made;
        SplitAreaOrders(pass.m_Work, &made);
        for (CTeamOrder* p : made) pass.m_Pieces.push_back(p);
        const bool human = IsHumanTeam(*this);
        for (CTeamOrder* o : pass.m_Work) {
            const COrder& order = o->m_Order;
            if (order.m_ParamB == 0) return -2;
            if (IsMoneyOrder(order.m_Type)) {
                m_CommittedCash += order.m_nSeenBy;
                committed += order.m_nSeenBy;
                if (!m_pBoss || m_pBoss->m_Cash < committed) return -7;
            }
            // Compared order by order, not summed over the team, and skipped for human teams.
            if (IsArmedOrder(order.m_Type) && !human && order.m_ParamB > weapons) return -12;
            // The count is raised first and lowered again on refusal, so m_BombingOrders holds
            // just the orders the stock covers.
            if (order.m_Type == 25 && ++m_BombingOrders > m_Stock[5]) {
                --m_BombingOrders;
                return -6;
            }
            o->m_pVehicle = nullptr;
            // This type passes the checks above but takes no one's time, so it enters no list.
            if (order.m_Type == 5) continue;
            if (o->m_pLeader) {
                pass.m_Assigned.AddUnique(o);
                continue;
            }
            const int32_t e = GetOrderEffort(o);
            if (e < 0) return e;
            if (e > kTeamWeekEffort) return -1;
            SortIntoLists(*this, pass, o, e);
        }
        if (!FormGroups(*this, pass)) return -4;
        // Saved because the group loop below overwrites m_bHasVehicle with each group's own
        // answer.
        const bool carsLeft = m_bHasVehicle != 0;
        for (CTeamOrderGroup* g : pass.m_Groups) {
            m_bHasVehicle = g->m_pVehicle ? 1 : 0;
            m_Base = g->m_Start;
            int32_t sum = 0;
            for (CTeamOrder* o : g->m_Orders) sum += GetOrderEffort(o);
            if (sum > kTeamWeekEffort) return -1;
        }
        const int32_t hoods = m_Hoods.m_Count;
        // The members still free, with one added to the hoods: 10 hoods, 2 on full weeks and 4 in
        // groups leave 5 entries.
        const int32_t n = hoods - pass.m_FullWeekPeople - pass.m_GroupPeople + 1;
        if (n < 0) return -2;
        NewTimetable(n);
        m_bHasVehicle = carsLeft ? 1 : 0;
        for (CList<CTeamOrder>& list : pass.m_Slots)
            if (int r = FillTimetable(list); r < 0) return r;
        uint64_t booked = 0;
        for (int i = 0; i < m_ScheduleCount; ++i) booked += static_cast<uint64_t>(m_pSchedule[i].BookedSlots());
        const uint64_t whole = static_cast<uint64_t>(pass.m_GroupPeople + pass.m_FullWeekPeople) * kTeamSlots + booked;
        // A team of the lieutenant alone books its whole week with anything at all.
        if (hoods == 0) return whole == 0 ? 0 : kTeamWeekEffort;
        // Multiplied before dividing so the whole-number division does not lose the share. With 10
        // hoods, 6 people booked outright and two full rows of slots give 8/10 of kTeamWeekEffort.
        // The extra timetable entry is not in the divisor, so the share can pass the whole and is
        // capped.
        const uint64_t t = kTeamWeekEffort * whole / (static_cast<uint64_t>(hoods) * kTeamSlots);
        return static_cast<int32_t>(std::min<uint64_t>(t, kTeamWeekEffort));
    }();
    FreeTimetable();
    m_pSchedule = live;
    m_ScheduleCount = liveCount;
    // A refusal leaves the last accepted share in place.
    if (result >= 0) m_TeamTime = result;
    return result;
}

// Searches for a number of blocks the team can manage and leaves the order with that area. The
// order must be one of m_Orders, since ScheduleOrders reads that list. Returns -10 when a reduced
// area was accepted, -2 when none was or, for a type without an area, -1.
int32_t CLieutenant::FitOrderArea(COrder& order) {
    switch (order.m_Type) {
        case 7: case 12: case 15: case 18: case 19: break;
        default: return -1;
    }
    const bool tiles = order.m_Area.GetWidth() == 200 && order.m_Area.GetHeight() == 160;
    const CBitGrid original(order.m_Area);
    CBitGrid blocks(40, 32);
    if (tiles) blocks.ScaleFrom(order.m_Area);
    else blocks = order.m_Area;
    CBitGrid work(blocks);
    // Taken once before the trials, because ScheduleOrders chooses m_Base anew.
    const int px = m_Base.m_X / 5, py = m_Base.m_Y / 5;
    auto trial = [&](int n) {
        work.Thin(n, px, py);
        if (tiles) {
            order.m_Area.ScaleFrom(work);
            // Scaling blocks up to tiles could add tiles the order did not have, so the result is
            // masked with the original area.
            order.m_Area &= original;
        } else {
            order.m_Area = work;
        }
        return ScheduleOrders() >= 0;
    };
    int lo = 0, hi = blocks.CountSet(), n = hi / 2;
    bool accepted = false, first = true;
    while (n != hi && n != lo && n != 0) {
        // After a refusal the next count is smaller and the thinned grid can be thinned further;
        // after an acceptance it is larger, so the work starts again from the full blocks.
        if (!first && accepted) work = blocks;
        first = false;
        accepted = trial(n);
        if (accepted) lo = n;
        else hi = n;
        n = (lo + hi) / 2;
    }
    if (n == 0) {
        work = blocks;
        accepted = trial(1);
    } else {
        work = blocks;
        // The last trial may have been a refused one, so the area is rebuilt from the best count
        // and reduced block by block until it is accepted.
        for (int k = n; k >= 1; --k)
            if ((accepted = trial(k))) break;
    }
    return accepted ? -10 : -2;
}
