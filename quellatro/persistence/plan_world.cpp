// World records of plans: orders, steps, step queues, tasks and task lists, and the part of a
// person group the world file keeps. The references are those of the saved game (the same
// bytes); only the records differ: an order keeps the low half of its value, a throw step two
// of its bytes, and a nested queue holds world records again.
#include <cstdint>

#include "city/crime_tables.h"
#include "city/saved_forms.h"
#include "foundation/in_order.h"
#include "map/stream_io.h"
#include "orders/order_ids.h"
#include "people/person_group.h"
#include "people/task.h"
#include "persistence/world_records.h"

using namespace mapio;
using savedforms::BytesLeft;

namespace {

/// Nested queues run a level or two deep; a deeper chain is damage, not a plan.
constexpr int kMaxNesting = 8;
int g_Nesting = 0;

/// The smallest order record: the fixed fields and two empty grids.
constexpr unsigned kMinOrderBytes = 18 + 12 + 12 + 6 + 6;
/// The smallest task record: its order and an empty queue.
constexpr unsigned kMinTaskBytes = kMinOrderBytes + 2;

}  // namespace

namespace worldfile {

int GetBlockGrid(CBuffer& s, CBitGrid& grid) {
    const uint32_t at = s.GetPosition();
    int32_t w = 0, h = 0, n = 0;
    if (!AllInOrder({GetI32(s, w), GetI32(s, h), GetI32(s, n)})) return 0;
    // Only the city's 40 x 32 blocks, or nothing at all.
    const bool empty = w == 0 && h == 0 && n == 0;
    const bool blocks = w == 40 && h == 32 && n == (40 * 32 + 7) / 8;
    if (!empty && !blocks) return 0;
    s.Seek(at);
    return grid.Load(&s);
}

int PutBlockGrid(CBuffer& s, const CBitGrid& grid) { return grid.Save(&s); }

}  // namespace worldfile

// ---- orders ----

int COrder::SaveWorld(CBuffer& s) {
    return AllInOrder({PutU8(s, orderflags::PackFlagsA(m_Flags)), PutU8(s, orderflags::PackFlagsB(m_Flags)),
                       PutU16(s, m_nId), PutU16(s, m_nFirstId), PutU16(s, g_OrderIdCounter), PutU16(s, m_nParamA),
                       PutU8(s, m_Type), PutU8(s, m_Priority), PutU16(s, static_cast<uint16_t>(m_nSeenBy)),
                       PutU8(s, m_ParamC), PutU8(s, m_ParamE), PutU8(s, m_ParamD), PutU8(s, m_ParamB),
                       worldfile::PutBlockGrid(s, m_Area), worldfile::PutBlockGrid(s, m_AreaB),
                       PutPos(s, m_TargetPos), PutPos(s, m_PosB)});
}

int COrder::LoadWorld(CBuffer& s) {
    uint8_t a = 0, b = 0;
    uint16_t counter = 0, value = 0;
    const int ok = AllInOrder({GetU8(s, a), GetU8(s, b), GetU16(s, m_nId), GetU16(s, m_nFirstId), GetU16(s, counter),
                               GetU16(s, m_nParamA), GetU8(s, m_Type), GetU8(s, m_Priority), GetU16(s, value),
                               GetU8(s, m_ParamC), GetU8(s, m_ParamE), GetU8(s, m_ParamD), GetU8(s, m_ParamB),
                               worldfile::GetBlockGrid(s, m_Area), worldfile::GetBlockGrid(s, m_AreaB),
                               GetPos(s, m_TargetPos), GetPos(s, m_PosB)});
    m_Flags = orderflags::UnpackFlags(a, b, m_Flags);
    m_nSeenBy = static_cast<int32_t>((static_cast<uint32_t>(m_nSeenBy) & 0xFFFF0000u) | value);
    g_OrderIdCounter = counter;
    // An order type names a row of the crime-kind table.
    return ok && m_Type < kCrimeKindCount;
}

// ---- steps ----

int CAction::SaveWorld(CBuffer& s) {
    CActionPayload& d = m_Data;
    if (m_Kind == GOAL_THROW)
        return AllInOrder({PutU8(s, m_Kind), PutPos(s, d.m_Throw.m_Pos), PutU8(s, d.m_Throw.m_State),
                           PutU8(s, d.m_Throw.m_ValueA), PutU8(s, m_Flags)});
    if (m_Kind == GOAL_TAIL) {
        const uint32_t set = d.m_Tail.m_Settings;
        const uint8_t packed = static_cast<uint8_t>((set & 0x3F) | ((set & TAIL_IN_SIGHT) ? 0x80 : 0));
        CActionQueue* sub = d.m_Tail.m_pSubQueue;
        return AllInOrder({PutU8(s, m_Kind), PutU8(s, packed), PutU8(s, d.m_Tail.m_Phase),
                           PutPos(s, d.m_Tail.m_LastPos), sub ? sub->SaveWorld(s) : PutI16(s, 0), PutU8(s, m_Flags)});
    }
    // The other kinds lie as in the saved game.
    return Save(s);
}

int CAction::LoadWorld(CBuffer& s) {
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return 0;
    if (kind != GOAL_THROW && kind != GOAL_TAIL) {
        s.Seek(s.GetPosition() - 1);
        return Load(s);
    }
    FreeNested();
    m_Kind = kind;
    SetDefaults();
    CActionPayload& d = m_Data;
    if (kind == GOAL_THROW)
        return AllInOrder({GetPos(s, d.m_Throw.m_Pos), GetU8(s, d.m_Throw.m_State), GetU8(s, d.m_Throw.m_ValueA),
                           GetU8(s, m_Flags)});
    uint8_t packed = 0;
    int ok = AllInOrder({GetU8(s, packed), GetU8(s, d.m_Tail.m_Phase), GetPos(s, d.m_Tail.m_LastPos)});
    d.m_Tail.m_Settings = (packed & 0x3Fu) | ((packed & 0x80) ? TAIL_IN_SIGHT : 0u);
    if (!ok || g_Nesting >= kMaxNesting) return 0;
    ++g_Nesting;
    ok &= d.m_Tail.m_pSubQueue->LoadWorld(s);
    --g_Nesting;
    return ok & GetU8(s, m_Flags);
}

int CActionQueue::SaveWorld(CBuffer& s) {
    if (!PutI16(s, static_cast<int16_t>(m_nCount))) return 0;
    int ok = 1;
    for (CAction* a = m_pHead; a; a = a->m_pNext) ok &= a->SaveWorld(s);
    return ok;
}

int CActionQueue::LoadWorld(CBuffer& s) {
    int16_t n = 0;
    if (!GetI16(s, n)) return 0;
    // Every step takes at least its kind and its flag byte.
    if (n < 0 || unsigned(n) * 2 > BytesLeft(s)) return 0;
    int ok = 1;
    for (int i = 0; i < n; ++i) {
        CAction* a = new CAction;
        if (!a) return 0;
        const int read = a->LoadWorld(s);
        // A step after a failed one is read but not kept.
        if (ok && read) PushBack(a);
        else delete a;
        ok &= read;
        if (!read && !BytesLeft(s)) break;
    }
    return ok;
}

// ---- tasks ----

int CTask::SaveWorld(CBuffer& s) { return AllInOrder({m_Order.SaveWorld(s), m_Steps.SaveWorld(s)}); }

int CTask::LoadWorld(CBuffer& s) {
    m_Steps.Clear();
    return AllInOrder({m_Order.LoadWorld(s), m_Steps.LoadWorld(s)});
}

int CTaskList::SaveWorld(CBuffer& s) {
    int ok = PutI32(s, m_nCount);
    for (CTask* t = m_pHead; t; t = t->m_pNext) ok &= t->SaveWorld(s);
    return ok;
}

int CTaskList::LoadWorld(CBuffer& s) {
    int32_t n = 0;
    if (!GetI32(s, n)) return 0;
    if (n < 0 || uint64_t(n) * kMinTaskBytes > BytesLeft(s)) return 0;
    int ok = 1;
    for (int32_t i = 0; i < n && ok; ++i) {
        CTask* t = new CTask;
        ok &= t->LoadWorld(s);
        // The list keeps orders only: its append drops the steps.
        if (!PushBack(t)) {
            delete t;
            return 0;
        }
    }
    return ok;
}

// ---- person groups ----

// Every kind keeps only the base part: a team comes back without its task lists.
int CPersonGroup::SaveWorld(CBuffer& s) { return CPersonGroup::Save(s); }
int CPersonGroup::LoadWorld(CBuffer& s) { return CPersonGroup::Load(s); }

namespace worldfile {

int SaveGroup(CBuffer& s, CPersonGroup& g) {
    return AllInOrder({PutU8(s, static_cast<uint8_t>(g.m_nKind)), g.SaveWorld(s)});
}

CPersonGroup* LoadGroup(CBuffer& s) {
    uint8_t kind = 0;
    if (!GetU8(s, kind)) return nullptr;
    CPersonGroup* g = MakePersonGroup(kind);
    if (g && !g->LoadWorld(s)) {
        delete g;
        return nullptr;
    }
    return g;
}

}  // namespace worldfile
