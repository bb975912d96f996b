// The goal node: construction with its plan number and counters, the executor and its result
// contract, the proposals and the cutting of map areas into orders, and the saved form.
#include "ai/goal.h"
#include "ai/goals_officials.h"

#include <cstdio>

#include "ai/gang_leader.h"
#include "city/city.h"
#include "city/linked_object.h"
#include "foundation/bit_grid.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "foundation/spiral_search.h"
#include "map/entity.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "orders/order_ids.h"
#include "people/person.h"
#include "shell/session.h"
#include "weekly/weekly_cycle.h"

using namespace mapio;

namespace {

/// Deeper nesting than any planner builds; a saved tree beyond it is damaged.
constexpr int kMaxLoadDepth = 64;

// These types open a new plan number. The constructor raises the tree's counter before copying it,
// so later goals of other types on that tree share the number. With the counter at 4, a type 22
// goal gets 5, a type 30 goal made next also gets 5, and the following type 23 goal gets 6.
int IsMajorType(int t) {
    switch (t) {
        case 1: case 22: case 23: case 24: case 29: case 31: case 40: case 47: case 49: case 53: case 54:
        case 55: case 56: case 57: case 58: case 59: return 1;
        default: return 0;
    }
}

// Guards the per-type arrays of the tree and the gang, which are indexed directly by the type, and
// refuses unknown types from a saved tree.
int IsKnownType(int t) { return t >= 0 && t < kGoalTypeCount; }

// Null without a city or for a type outside the table, so callers must test the row before reading
// it.
const CCrimeKind* OrderTypeRow(int k) {
    return g_pCity && k >= 0 && k < kCrimeKindCount ? &g_pCity->m_CrimeKinds[k] : nullptr;
}

int32_t OrderTimeLimit() { return g_pCity ? static_cast<int32_t>(g_pCity->m_DayLength) : 0; }

/// The first set cell of a grid met by the spiral; stops there.
struct FirstSet {
    const CBitGrid* grid;
    int x = -1, y = -1;
};
// Spiral callback: 1 carries the search on, 0 ends it. Cells off the grid are passed over, and
// f->x stays -1 when no set cell was met, which is how the caller tells that nothing was found.
int StopAtSet(int x, int y, void* c1, void*, void*, void*) {
    auto* f = static_cast<FirstSet*>(c1);
    if (x < 0 || y < 0 || x >= f->grid->GetWidth() || y >= f->grid->GetHeight() || !f->grid->TestBit(x, y)) return 1;
    f->x = x, f->y = y;
    return 0;
}

struct Taking {
    CBitGrid* from;
    CBitGrid* to;
    // Cells still to take; TakeNear counts it down.
    int n;
};
int TakeNear(int x, int y, void* c1, void*, void*, void*) {
    auto* t = static_cast<Taking*>(c1);
    if (x < 1 || x >= t->from->GetWidth() || y < 0 || y >= t->from->GetHeight()) return 1;
    // The quota is tested before the cell, so the search ends on the first cell inside the bounds
    // after the last one taken, and at once when nothing was left to take.
    if (t->n < 1) return 0;
    if (t->from->TestBit(x, y)) {
        t->from->ClearBit(x, y);
        t->to->SetBit(x, y);
        --t->n;
    }
    return 1;
}

/// Only a 200 x 160 tile area: of a building's inner tiles, only its entrance tile stays.
void KeepEntranceTiles(CBitGrid& a) {
    if (a.GetWidth() != 200 || a.GetHeight() != 160) return;
    for (int by = 0; by < 32; ++by)
        for (int bx = 0; bx < 40; ++bx)
            for (int oy = 1; oy <= 3; ++oy)
                for (int ox = 1; ox <= 3; ++ox) {
                    // The grid is 40 x 32 blocks of 5 x 5 tiles, and offsets 1 to 3 are a block's
                    // inner tiles. Block (2, 1) with offsets (3, 1) gives tile (13, 6). Tiles at
                    // offsets 0 and 4 are never touched.
                    const int x = bx * 5 + ox, y = by * 5 + oy;
                    if (!a.TestBit(x, y)) continue;
                    int ex = x, ey = y;
                    GetEntrancePosition(ex, ey);
                    // A tile stays only if the entrance lookup leaves its position unchanged. The
                    // entrance is not set on a building's behalf, so a building marked only on
                    // other inner tiles drops out of the area.
                    if (ex != x || ey != y) a.ClearBit(x, y);
                }
}

int PutRef(CBuffer& s, const CEntity* o) {
    // The braced list is evaluated left to right, which puts the flag in the stream before the id,
    // as GetRef reads them.
    return o ? AllInOrder({PutI32(s, 1), PutI32(s, o->m_Id)}) : PutI32(s, 0);
}

/// A reference written by PutRef: 1 with the id when present, 1 with `present` 0 when absent.
int GetRef(CBuffer& s, int32_t& present, int32_t& id) {
    present = 0;
    if (!GetI32(s, present)) return 0;
    if (present == 0) return 1;
    // Any flag other than 0 or 1 counts as damage and fails the read.
    return present == 1 && GetI32(s, id);
}

CMapObject* FindObject(int32_t id) { return g_pCity ? g_pCity->FindObjectById(id) : nullptr; }

// Matches on the crime event id because that is what SaveRefs writes for a case.
CWeeklyCase* FindWeeklyCase(int32_t crimeEventId) {
    if (!g_pCity) return nullptr;
    for (CWeeklyCase* c : g_pCity->m_WeeklyCases.m_Cases)
        if (c && c->m_CrimeEventId == crimeEventId) return c;
    return nullptr;
}

// Compares addresses only and never reads through c, so it can be asked about a case that may
// already be gone.
int IsCaseListed(const CWeeklyCase* c) {
    if (!g_pCity || !c) return 0;
    for (CWeeklyCase* k : g_pCity->m_WeeklyCases.m_Cases)
        if (k == c) return 1;
    return 0;
}

}  // namespace

CGoal::CGoal() = default;

CGoal::CGoal(int type, CGangLeader* gang, CGoalTree* tree, int32_t value)
    : m_Type(type), m_pGang(gang), m_pTree(tree), m_Value(value) {
    if (type >= 26 && type <= 29) m_TypeData[0] = 15;
    if (IsKnownType(type)) {
        if (tree) tree->m_TypeFlags[type] = 1;
        if (gang) ++gang->m_GoalCounts[type];
    }
    if (tree) {
        if (IsMajorType(type)) ++tree->m_PlanCounter;
        m_PlanNumber = tree->m_PlanCounter;
    }
}

// Undoes the constructor's marks on the tree and the gang. Both are written through here, so they
// must still exist when a goal is deleted.
CGoal::~CGoal() {
    if (IsKnownType(m_Type)) {
        if (m_pTree) m_pTree->m_TypeFlags[m_Type] = 0;
        if (m_pGang) --m_pGang->m_GoalCounts[m_Type];
    }
    DeleteChildren();
    m_OrderIds.DeleteAll();
}

void CGoal::DeleteChildren() {
    for (int i = 0; i < kChildSlots; ++i) {
        delete m_Children[i];
        m_Children[i] = nullptr;
    }
    m_ChildCount = 0;
}

// Takes ownership whatever the answer: after a 0 for a full goal the pointer is already deleted,
// and the caller must not use it.
int CGoal::AddChild(CGoal* goal) {
    if (!goal) return 0;
    if (m_ChildCount >= kChildSlots) {
        delete goal;
        return 0;
    }
    m_Children[m_ChildCount++] = goal;
    return 1;
}

int CGoal::HasGoalOfType(int type) const {
    for (int i = 0; i < m_ChildCount; ++i)
        if (m_Children[i] && (m_Children[i]->m_Type == type || m_Children[i]->HasGoalOfType(type))) return 1;
    return 0;
}

uint8_t CGoal::Execute(CList<CGoalOrder>& list) {
    if (DiagnosticSwitch) {
        char name[48];
        FormatGoalTypeName(name, m_Type);
        Trace(name);
    }
    bool finished = false;
    for (int i = 0; i < m_ChildCount;) {
        const uint8_t r = m_Children[i]->Execute(list);
        // One failed child takes all its siblings with it. If no child finished earlier in this
        // pass, the cleared flag lets the handler below plan afresh at once.
        if (r == 0) {
            DeleteChildren();
            m_bPlanned = 0;
            break;
        }
        if (r == 2) {
            delete m_Children[i];
            // Closes the gap. With three children and slot 1 done, the child from slot 2 moves to
            // slot 1 and slot 2 is emptied. Emptying it matters because DeleteChildren frees every
            // slot, not just the counted ones, and would otherwise free the moved child twice.
            for (int j = i + 1; j < m_ChildCount; ++j) m_Children[j - 1] = m_Children[j];
            m_Children[--m_ChildCount] = nullptr;
            m_bPlanned = 0;
            finished = true;
            continue;  // the child moved into this slot runs next
        }
        ++i;
    }
    // A child that finished has just cleared the planned flag, so `finished` holds the handler
    // back for this pass. The goal answers 2 if that was the last child, else 1, and the next pass
    // runs the handler even with children still at work. The re-plan flag overrides all this and
    // runs the handler every time.
    if ((m_bPlanned || finished) && !m_bReplan) return m_ChildCount == 0 ? 2 : 1;
    return RunHandler(list);
}

uint8_t CGoal::RunHandler(CList<CGoalOrder>& list) {
    const Handler h = GoalTypeHandler(m_Type);
    return h ? h(*this, list) : 0;
}

// The caller owns the result until it is proposed, and must delete it if it is not.
CGoalOrder* CGoal::NewOrder(int orderType) {
    auto* p = new CGoalOrder;
    p->m_PlanNumber = m_PlanNumber;
    p->m_Order.m_Type = static_cast<uint8_t>(orderType);
    const CCrimeKind* row = OrderTypeRow(orderType);
    OrderPeople(p->m_Order) = static_cast<uint8_t>(row ? row->m_nMinTeam : 0);
    p->m_PriorityOffset = m_PriorityOffset;
    // The id is recorded at creation, so it stays in this list even if the caller then deletes the
    // proposal.
    m_OrderIds.AddUnique(new int32_t(static_cast<int16_t>(p->m_Order.m_nId)));
    if (DiagnosticSwitch) {
        char line[160];
        std::snprintf(line, sizeof line, "\t%s %d", row ? row->m_szName.c_str() : "",
                      (row ? row->m_bSortRank : 0) + m_PriorityOffset);
        Trace(line);
    }
    return p;
}

// The proposal's own area must already have the same size as `area`, since cells are copied across
// by position.
void CGoal::GrowOrderArea(CBitGrid& area, CGoalOrder* p) {
    if (!m_pGang || !p) return;
    const CMapPos& hq = m_pGang->m_BasePos;
    const bool tiles = area.GetWidth() == 200;
    // The base position is in tiles, so a block grid needs it divided by 5: tile 73 lies in block
    // 14.
    int sx = tiles ? hq.m_X : hq.m_X / 5, sy = tiles ? hq.m_Y : hq.m_Y / 5;
    CBitGrid& mine = p->m_Order.m_Area;
    const int32_t limit = OrderTimeLimit();
    while (!area.IsEmpty()) {
        FirstSet f{&area};
        SpiralSearch(sx, sy, area.GetWidth(), area.GetHeight(), StopAtSet, &f, nullptr, nullptr, nullptr);
        if (f.x < 0) break;
        // The cell goes in first because the effort is worked out over the whole order, and comes
        // out again if that effort is -1 or over the limit. It is still set in `area`, so a later
        // order can start with it.
        mine.SetBit(f.x, f.y);
        const int32_t effort = p->m_Order.GetEffort(hq, 0);
        if (effort == -1 || effort > limit) {
            mine.ClearBit(f.x, f.y);
            break;
        }
        area.ClearBit(f.x, f.y);
        // The next search starts from the cell just taken, so the area grows as a chain and not as
        // rings around the headquarters.
        sx = f.x, sy = f.y;
    }
}

void CGoal::SplitAreaIntoOrders(CBitGrid& area, int orderType, CList<CGoalOrder>& list) {
    KeepEntranceTiles(area);
    for (int made = 0; !area.IsEmpty() && made < 10; ++made) {
        CGoalOrder* p = NewOrder(orderType);
        p->m_Order.m_Area.Resize(area.GetWidth(), area.GetHeight());
        p->m_Order.m_nFirstId = g_OrderIdCounter++;
        OrderPeople(p->m_Order) = 1;
        GrowOrderArea(area, p);
        if (m_pGang) p->m_Order.FitArea(m_pGang->m_BasePos, 0);
        // Empty when there is no gang or when even the nearest cell was refused. Another round
        // would meet the same cell, so the cutting stops and the rest stays in the caller's area.
        if (p->m_Order.m_Area.IsEmpty()) {
            delete p;
            return;
        }
        Propose(list, p);
    }
}

// Works on a copy and has no limit on the number of orders. Each round removes at least one cell,
// so the loop ends. Ten cells at 4 per order give 4, 4 and 2 if the spiral reaches them; cells in
// column 0 are only ever taken as the first of an order.
void CGoal::SplitAreaIntoBatches(const CBitGrid& area, CList<CGoalOrder>& list, int cellsPerOrder) {
    CBitGrid c = area;
    while (!c.IsEmpty()) {
        CGoalOrder* p = NewOrder(14);
        p->m_Order.m_Area.Resize(c.GetWidth(), c.GetHeight());
        OrderPeople(p->m_Order) = 2;
        p->m_Order.m_nFirstId = g_OrderIdCounter++;
        TakeCells(c, p->m_Order.m_Area, cellsPerOrder);
        if (p->m_Order.m_Area.IsEmpty()) {
            delete p;
            return;  // nothing more could be taken
        }
        Propose(list, p);
    }
}

void CGoal::TakeCells(CBitGrid& from, CBitGrid& to, int n) {
    int fx = -1, fy = -1;
    // The break leaves only the inner loop; the test on fx ends the outer one.
    for (int x = 0; x < from.GetWidth() && fx < 0; ++x)
        for (int y = 0; y < from.GetHeight(); ++y)
            if (from.TestBit(x, y)) {
                fx = x, fy = y;
                break;
            }
    if (fx < 0) return;
    from.ClearBit(fx, fy);
    to.SetBit(fx, fy);
    // The first cell is already moved, hence n - 1. An n of 0 or less still moves that one cell.
    Taking t{&from, &to, n - 1};
    SpiralSearch(fx, fy, from.GetWidth(), from.GetHeight(), TakeNear, &t, nullptr, nullptr, nullptr);
}

// ---- the saved form ----

int CGoal::Save(CBuffer& s) const {
    uint8_t data[8];
    std::memcpy(data, m_TypeData, 8);
    if (m_Type == 36) std::memset(data, 0, 4);  // the person goes by id with the references
    // Load reads these fields in this order, so the two must change together. A goal takes 24
    // bytes before its children: alone it is 24, with two childless children 72.
    int ok = AllInOrder({PutI32(s, m_PlanNumber), PutI32(s, m_Value), PutI32(s, m_Type), PutU8(s, m_bPlanned),
                         PutU8(s, m_bReplan), PutU8(s, static_cast<uint8_t>(m_PriorityOffset)), s.Write(data, 8),
                         PutU8(s, m_ChildCount)});
    for (int i = 0; i < m_ChildCount; ++i) ok &= m_Children[i]->Save(s);
    return ok;
}

int CGoal::Load(CBuffer& s, CGoalTree* tree, int depth) {
    m_pTree = tree;
    int32_t type = 0;
    uint8_t offset = 0, count = 0;
    if (!GetI32(s, m_PlanNumber) || !GetI32(s, m_Value) || !GetI32(s, type) || !IsKnownType(type)) return 0;
    m_Type = type;
    if (!GetU8(s, m_bPlanned) || !GetU8(s, m_bReplan) || !GetU8(s, offset) || !s.Read(m_TypeData, 8) ||
        !GetU8(s, count))
        return 0;
    m_PriorityOffset = offset;
    // Checked before any slot is filled. The root is depth 0, so a goal at depth 64 may be read
    // but may not have children.
    if (count > kChildSlots || (count > 0 && depth >= kMaxLoadDepth)) return 0;
    for (int i = 0; i < count; ++i) {
        auto* child = new CGoal;
        // Attached before it is read, so that after a failure the half-read child is freed along
        // with its parent.
        m_Children[m_ChildCount++] = child;
        if (!child->Load(s, tree, depth + 1)) return 0;
    }
    return 1;
}

// A second walk over the same tree, so Load must have built it before LoadRefs runs. The
// children's references lie between this goal's gang and its own order ids.
int CGoal::SaveRefs(CBuffer& s) const {
    int ok = PutRef(s, m_pGang);
    for (int i = 0; i < m_ChildCount; ++i) ok &= m_Children[i]->SaveRefs(s);
    ok &= PutI32(s, m_OrderIds.m_Count);
    for (int32_t* id : m_OrderIds) ok &= PutI32(s, id ? *id : 0);
    if (m_Type == 36) ok &= PutRef(s, m_pPerson);
    if (m_Type == 40) ok &= m_pCase ? AllInOrder({PutI32(s, 1), PutI32(s, m_pCase->m_CrimeEventId)}) : PutI32(s, 0);
    return ok;
}

int CGoal::LoadRefs(CBuffer& s) {
    int32_t present = 0, id = 0;
    if (!GetRef(s, present, id)) return 0;
    if (present) {
        // Each goal counts itself on its tree's gang, and is freed with that gang's tree: one
        // linked to another gang, or to anything but a gang, is refused before it is taken.
        CGangLeader* gang = nullptr;
        if (!FindLinked(id, gang, &AsGangLeader) || (m_pTree && gang != m_pTree->m_pGang)) return 0;
        m_pGang = gang;
    }
    for (int i = 0; i < m_ChildCount; ++i)
        if (!m_Children[i]->LoadRefs(s)) return 0;
    int32_t n = 0;
    // Each id takes four bytes: a count the stream cannot hold is damaged.
    if (!GetI32(s, n) || n < 0 || static_cast<uint32_t>(n) > (s.GetSize() - s.GetPosition()) / 4) return 0;
    for (int32_t i = 0; i < n; ++i) {
        int32_t v = 0;
        if (!GetI32(s, v)) return 0;
        m_OrderIds.AddUnique(new int32_t(v));
    }
    // The person of a type 36 goal is a person: anything else is damage.
    if (m_Type == 36) {
        if (!GetRef(s, present, id)) return 0;
        if (present && !FindLinked(id, m_pPerson)) return 0;
    }
    if (m_Type == 40) {
        if (!GetRef(s, present, id)) return 0;
        // A case that is no longer found leaves the goal without one and the load goes on, unlike
        // the person above, whose absence fails it.
        if (present) m_pCase = FindWeeklyCase(id);
    }
    return 1;
}

void CGoal::Revalidate() {
    // The replacement is looked up by the old object's id, so that object must still be readable
    // here.
    if (m_pGang && m_pGang->GetStatus() == 3) m_pGang = AsGangLeader(FindObject(m_pGang->m_Id));
    if (m_Type == 40 && m_pCase) {
        // A closed case, or one whose trial no longer looks winnable, is free again for whoever
        // works on cases; a vanished one is not touched.
        if (!IsCaseListed(m_pCase)) {
            m_pCase = nullptr;
        } else if (m_pCase->m_State == 3 || TrialOutlook(m_pCase) != 2) {
            // The link is cleared while the case can still be reached through this goal.
            SetCaseLink(m_pCase, 0);
            m_pCase = nullptr;
        }
    }
    if (m_Type == 36 && m_pPerson) {
        const uint32_t state = m_pPerson->GetStatus();
        // Status 3 means looking the person up again by id, with null if nothing or no person is
        // found. Status 0 keeps the pointer, and any other status drops it.
        if (state == 3) m_pPerson = dynamic_cast<CPerson*>(FindObject(m_pPerson->m_Id));
        else if (state != 0) m_pPerson = nullptr;
    }
    for (int i = 0; i < m_ChildCount; ++i) m_Children[i]->Revalidate();
}
