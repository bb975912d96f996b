// Orders with their effort, territory and completion rules, tasks and how they plan the
// standard order types, task lists, and the saved forms of all three.
#include "people/task.h"

#include <cstdio>
#include <cstdlib>

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/spiral_search.h"
#include "map/entity.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/stream_io.h"
#include "map/street_tile.h"
#include "orders/order_ids.h"

using namespace mapio;

namespace {

// Works out what an order costs in clock units, where it takes place, whose ground that is and
// when it is done, and turns tasks into action steps. Progress sits in the stage bits of m_Flags,
// which IsComplete compares with a number chosen by type. A task wraps one order with its steps,
// and a task list links its tasks through their own pointers. Saving takes two passes, fields
// first and object references second, because a reference is stored as an id and looked up in
// g_pCity. Areas are bit grids of blocks or of tiles, a block being 5 by 5 tiles.
constexpr int kBlocksWide = 40, kBlocksHigh = 32, kTilesWide = 200, kTilesHigh = 160;

// Null without a city or for a type outside the table, so callers fall back to zero effort or an
// empty name.
const CCrimeKind* Kind(int type) {
    return g_pCity && type >= 0 && type < kCrimeKindCount ? &g_pCity->m_CrimeKinds[type] : nullptr;
}
int32_t BaseEffort(int type) {
    const CCrimeKind* k = Kind(type);
    return k ? k->m_nBaseEffort : 0;
}
// Without a city the day is 0 long, and any positive effort then counts as too long.
int32_t DayLength() { return g_pCity ? static_cast<int32_t>(g_pCity->m_DayLength) : 0; }

// Gives null for objects of kind below 15 and for anything that is not an entity; CheckTarget lets
// such targets pass.
CEntity* AsEntity(CMapObject* o) { return o && o->m_Kind >= 15 ? dynamic_cast<CEntity*>(o) : nullptr; }

CMapPos Nearest(CMapPos p) {
    p.FindNearestStreet();
    // Set after the search, so the result does not depend on the sub-position the search leaves
    // behind.
    p.m_SubX = p.m_SubY = 48;
    return p;
}

/// The mean cell of a grid as a map tile (blocks scaled by 5 plus 2), on the nearest street.
CMapPos AreaCentre(const CBitGrid& g, int blockGrid) {
    int x = 0, y = 0;
    CMapPos p;
    // When there is no centroid, p keeps its default value and the street search starts from that.
    if (g.Centroid(&x, &y)) {
        // Block 3 covers tiles 15 to 19, and 3 * 5 + 2 = 17 is the middle one.
        p.m_X = static_cast<int16_t>(blockGrid ? x * 5 + 2 : x);
        p.m_Y = static_cast<int16_t>(blockGrid ? y * 5 + 2 : y);
    }
    return Nearest(p);
}

// Travels through SpiralSearch as an untyped pointer. The caller presets x and y to -1, and they
// change only when a set cell is found.
struct NearestCell {
    const CBitGrid* grid;
    int x, y;
};

// Returns 1 to go on to the next cell and 0 to stop; VisitArea reads a final 0 as a hit.
int FindSetCell(int x, int y, void* c1, void*, void*, void*) {
    NearestCell* n = static_cast<NearestCell*>(c1);
    if (!n->grid->TestBit(x, y)) return 1;
    n->x = x;
    n->y = y;
    return 0;
}

/// Tiles of the block's inner ring that are buildings and their own entrance.
int BuildingsInBlock(int bx, int by) {
    int n = 0;
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int x = bx * 5 + 2 + dx, y = by * 5 + 2 + dy;
            CMapTile* t = g_pCity ? g_pCity->GetTile(x, y) : nullptr;
            if (!t || t->GetKind() < 1 || t->GetKind() > 11) continue;
            // GetEntrancePosition overwrites its arguments, so it works on copies. Tiles that
            // share one entrance add at most one to the count, since only the entrance tile itself
            // matches.
            int ex = x, ey = y;
            GetEntrancePosition(ex, ey);
            if (ex == x && ey == y) ++n;
        }
    return n;
}

// Block 2, 1 covers tiles 10 to 14 across and 5 to 9 down, so the result runs from 0 to 25.
int SetTilesInBlock(const CBitGrid& tiles, int bx, int by) {
    int n = 0;
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) n += tiles.TestBit(bx * 5 + x, by * 5 + y);
    return n;
}

int ManhattanTiles(const CMapPos& a, const CMapPos& b) { return std::abs(a.m_X - b.m_X) + std::abs(a.m_Y - b.m_Y); }

}  // namespace

namespace orderflags {

// ORDER_RUN (bit 4) lands in bit 7 and ORDER_TEAM (bit 5) in bit 3, so flags 0x30 are stored as
// 0x88.
uint8_t PackFlagsA(uint32_t f) {
    auto bit = [f](int n) { return static_cast<uint8_t>((f >> n) & 1u); };
    return static_cast<uint8_t>(bit(4) << 7 | bit(0) << 6 | bit(1) << 5 | bit(2) << 4 | bit(5) << 3 | bit(3) << 2 |
                                bit(6) << 1 | bit(7));
}
// Stage 3 is 0xC00 in the flags and becomes 0x0C here. Bits 16 to 31 fit in neither byte and are
// not saved.
uint8_t PackFlagsB(uint32_t f) {
    return static_cast<uint8_t>(((f >> 8) & 1u) | (((f >> 9) & 1u) << 1) | (((f >> 10) & 31u) << 2) |
                                (((f >> 15) & 1u) << 7));
}
// The exact inverse of the two functions above: 0x88 in the first byte gives 0x30 again. A shift
// changed in one place must change in the other, or saved orders come back with other flags.
uint32_t UnpackFlags(uint8_t a, uint8_t b, uint32_t keepHigh) {
    auto in = [](uint8_t byte, int n) { return static_cast<uint32_t>((byte >> n) & 1u); };
    uint32_t f = keepHigh & 0xFFFF0000u;
    f |= in(a, 7) << 4 | in(a, 6) << 0 | in(a, 5) << 1 | in(a, 4) << 2 | in(a, 3) << 5 | in(a, 2) << 3 |
         in(a, 1) << 6 | in(a, 0) << 7;
    f |= in(b, 0) << 8 | in(b, 1) << 9 | ((static_cast<uint32_t>(b) >> 2) & 31u) << 10 | in(b, 7) << 15;
    return f;
}

}  // namespace orderflags

namespace {

using orderflags::PackFlagsA;
using orderflags::PackFlagsB;
using orderflags::UnpackFlags;

// Null takes 4 bytes, an object 8; GetRef reads the id only when the flag is non-zero.
int PutRef(CBuffer& s, CMapObject* o) {
    if (!o) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), PutI32(s, MapObjectId(o))});
}

/// Reads a reference; `present` tells whether one was written.
int GetRef(CBuffer& s, CMapObject*& o, bool* present = nullptr) {
    int32_t flag = 0, id = 0;
    int ok = GetI32(s, flag);
    o = nullptr;
    if (present) *present = ok && flag;
    if (ok && flag) {
        ok &= GetI32(s, id);
        // An id the city does not know leaves o null yet still counts as a good read. Only the
        // present flag tells that apart from an order without a target.
        if (ok && g_pCity) o = g_pCity->FindObjectById(id);
    }
    return ok;
}

// The effort code works with just these two sizes; 0 by 0 stands for an order that has no area.
bool GridSizeAllowed(const CBitGrid& g) {
    const int w = g.GetWidth(), h = g.GetHeight();
    return (w == 0 && h == 0) || (w == kBlocksWide && h == kBlocksHigh) || (w == kTilesWide && h == kTilesHigh);
}

}  // namespace

// ---- orders ----

COrder::COrder(int team, int takeId) {
    if (team) m_Flags |= ORDER_TEAM;
    if (takeId) {
        // Without takeId both ids stay 0. The counter has 16 bits and goes from 65535 back to 0.
        m_nId = m_nFirstId = g_OrderIdCounter;
        g_OrderIdCounter = static_cast<uint16_t>(g_OrderIdCounter + 1);
    }
}

// Ids, flags and stage are not compared, so the same request issued twice, or at different stages,
// still counts as equal.
int COrder::operator==(const COrder& o) const {
    return m_nSeenBy == o.m_nSeenBy && m_TargetPos == o.m_TargetPos && m_pTarget == o.m_pTarget &&
           m_ParamC == o.m_ParamC && m_Type == o.m_Type && (m_Area == o.m_Area);
}

int COrder::Save(CBuffer& s) {
    // The braces matter: list elements are evaluated from left to right, which function arguments
    // need not be, and LoadFields expects exactly this byte order. The target is left to SaveRefs.
    return AllInOrder({PutU8(s, PackFlagsA(m_Flags)), PutU8(s, PackFlagsB(m_Flags)), PutU16(s, m_nId),
                       PutU16(s, m_nFirstId), PutU16(s, g_OrderIdCounter), PutU16(s, m_nParamA),
                       PutU8(s, m_Type), PutU8(s, m_Priority), PutI32(s, m_nSeenBy), PutU8(s, m_ParamC),
                       PutU8(s, m_ParamE), PutU8(s, m_ParamD), PutU8(s, m_ParamB), m_Area.Save(&s),
                       m_AreaB.Save(&s), PutPos(s, m_TargetPos), PutPos(s, m_PosB)});
}

int COrder::LoadFields(CBuffer& s, bool keepIds) {
    uint8_t a = 0, b = 0;
    uint16_t id = 0, firstId = 0, counter = 0;
    int ok = AllInOrder({GetU8(s, a), GetU8(s, b), GetU16(s, id), GetU16(s, firstId), GetU16(s, counter),
                         GetU16(s, m_nParamA), GetU8(s, m_Type), GetU8(s, m_Priority), GetI32(s, m_nSeenBy),
                         GetU8(s, m_ParamC), GetU8(s, m_ParamE), GetU8(s, m_ParamD), GetU8(s, m_ParamB),
                         m_Area.Load(&s), m_AreaB.Load(&s), GetPos(s, m_TargetPos), GetPos(s, m_PosB)});
    // The current flags go in so that bits 16 to 31, which the stream lacks, survive the load.
    m_Flags = UnpackFlags(a, b, m_Flags);
    m_nId = id;
    // m_nId is taken from the stream in either case. With keepIds the first id and the global
    // counter stay as they are, so a peer's message cannot move the local numbering.
    if (!keepIds) {
        m_nFirstId = firstId;
        g_OrderIdCounter = counter;
    }
    return ok;
}

int COrder::Load(CBuffer& s) { return LoadFields(s, false); }

int COrder::LoadFromMessage(CBuffer& s) {
    // Everything is read into a copy and assigned only at the end, which is how a refused message
    // leaves this order untouched.
    COrder o = *this;
    CMapObject* target = nullptr;
    bool present = false;
    if (!o.LoadFields(s, true) || !GetRef(s, target, &present)) return 0;
    if (o.m_Type >= kCrimeKindCount || !GridSizeAllowed(o.m_Area) || !GridSizeAllowed(o.m_AreaB)) return 0;
    // A target named but not found, or of a kind no order aims at, makes the message void.
    if (present) {
        if (!target || target->m_Kind < 8 || target->m_Kind > 36) return 0;
        // Plan hands the target of these types to a shoot or sub-queue step, so a target must be
        // of kind 16 to 36, while other types also take kinds 8 to 15.
        const bool personTarget = o.m_Type == 3 || o.m_Type == 26 || o.m_Type == 29;
        if (personTarget && target->m_Kind < 16) return 0;
    }
    o.m_pTarget = target;
    *this = o;
    return 1;
}

int COrder::SaveRefs(CBuffer& s) { return PutRef(s, m_pTarget); }
int COrder::LoadRefs(CBuffer& s) { return GetRef(s, m_pTarget); }

int COrder::CheckTarget() {
    CEntity* e = AsEntity(m_pTarget);
    if (!m_pTarget || !e) return 1;
    const uint32_t st = e->GetStatus();
    if (st == kAlive) return 1;
    if (st == kDeleted) {
        // The id may by now belong to a new object, which then becomes the target. If the city
        // still returns the deleted object itself, that counts as not found and the target becomes
        // null.
        CMapObject* again = g_pCity ? g_pCity->FindObjectById(e->m_Id) : nullptr;
        if (again == m_pTarget) again = nullptr;
        m_pTarget = again;
        return again != nullptr;
    }
    return 0;
}

// Types 20, 24 and 26 have no place without a target and give a default position; unlisted types
// give the street nearest to that default.
CMapPos COrder::GetTargetPosition() const {
    switch (m_Type) {
        case 0: case 1: case 2: case 6: case 8: case 9: case 13: case 16: case 17: case 21: case 25: case 27: case 28:
        case 31:
            return m_TargetPos;
        case 7: case 12: case 14: return AreaCentre(m_Area, 1);
        case 15: case 19:
            if (m_pTarget) return m_pTarget->m_Pos;
            return AreaCentre(m_Area, 0);
        case 18: return AreaCentre(m_Area, 0);
        case 20: case 24: case 26: return m_pTarget ? m_pTarget->m_Pos : CMapPos();
        default: return Nearest(CMapPos());
    }
}

// The place is an area, a single block or nothing, depending on the type. Type 19 uses the block
// of its target if it has one and its area otherwise.
int COrder::CheckTerritory(int gang) const {
    enum Place { kArea, kBlock, kNone } place = kBlock;
    int bx = m_TargetPos.m_X / 5, by = m_TargetPos.m_Y / 5;
    switch (m_Type) {
        case 7: case 12: case 14: case 15: case 18: place = kArea; break;
        case 19:
            if (m_pTarget) bx = m_pTarget->m_Pos.m_X / 5, by = m_pTarget->m_Pos.m_Y / 5;
            else place = kArea;
            break;
        case 3: case 4: case 5: case 10: case 11: case 20: case 22: case 23: case 24: case 26: case 29: case 30:
            place = kNone;
            break;
        default:
            if (m_Type > 31) place = kNone;
            break;
    }
    int own = 0;
    // Another gang's hold ends the loop at once, while our own is only noted, so ground touched by
    // both gives 2. Without a place the loop does not run and the result is 3.
    for (int g = 0; g < 4 && place != kNone; ++g) {
        CGangLeader* l = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
        if (!l) continue;
        const int held = place == kArea ? l->m_Territory.Overlaps(m_Area) : l->m_Territory.TestBit(bx, by);
        if (!held) continue;
        if (g != gang) return 2;
        own = 1;
    }
    return own ? 1 : 3;
}

// Goes from each block to the nearest one left, adding travel and the work done there.
// perBlockBase is charged for every set tile, not once per block.
int32_t COrder::VisitArea(const CBitGrid& blocks, const CMapPos& from, int fast, int perBlockBase,
                          const CBitGrid* tiles) {
    CBitGrid left = blocks;
    // Cost per block: 240 on foot, 120 when fast. Two blocks across and one down on foot cost 3 *
    // 240 = 720.
    const int travel = fast ? 480 / 4 : 480 / 2;
    int bx = from.m_X / 5, by = from.m_Y / 5;
    int32_t sum = 0;
    const int b = BaseEffort(m_Type);
    while (!left.IsEmpty()) {
        NearestCell n{&left, -1, -1};
        // A search without a hit clears no bit, so the loop has to end here or it would never
        // finish.
        if (SpiralSearch(bx, by, kBlocksWide, kBlocksHigh, FindSetCell, &n, nullptr, nullptr, nullptr) != 0 ||
            n.x < 0)
            break;
        sum += std::abs(n.x - bx) * travel + std::abs(n.y - by) * travel;
        left.ClearBit(n.x, n.y);
        bx = n.x, by = n.y;
        // With a base effort of 100, a type 12 block with 3 buildings costs 3 * 300 + 200 = 1100,
        // and a block with 4 set tiles at perBlockBase 240 costs 4 * 340 + 200 = 1560.
        switch (m_Type) {
            case 7: sum += b + 400; break;
            case 12: sum += BuildingsInBlock(bx, by) * (b + 200) + 200; break;
            default: sum += (tiles ? SetTilesInBlock(*tiles, bx, by) : 0) * (b + perBlockBase) + 200; break;
        }
    }
    return sum;
}

int32_t COrder::GetEffort(const CMapPos& from, int fast) {
    const int32_t b = BaseEffort(m_Type);
    // fast outranks ORDER_RUN. A target 3 tiles across and 4 down costs 7 * 48 = 336 walking, 168
    // running and 112 when fast.
    const int perTile = fast ? 16 : ((m_Flags & ORDER_RUN) ? 24 : 48);
    auto walk = [&](const CMapPos& to) { return static_cast<int32_t>(ManhattanTiles(from, to) * perTile); };
    // The route runs over blocks, so the tile area is scaled down for it, while m_Area goes along
    // to count the tiles in each block.
    auto overTiles = [&](int perSet) {
        CBitGrid blocks(kBlocksWide, kBlocksHigh);
        blocks.ScaleFrom(m_Area);
        return VisitArea(blocks, from, fast, perSet, &m_Area);
    };
    switch (m_Type) {
        // A type 0 walk that fits is charged the whole day, not its own length.
        case 0: return walk(m_TargetPos) > DayLength() ? -1 : DayLength();
        case 7: case 12: return VisitArea(m_Area, from, fast, 0, nullptr);
        case 15: case 19:
            if (m_pTarget) return b + walk(m_pTarget->m_Pos);
            return overTiles(240);
        case 18: return overTiles(260);
        case 17:
            // Asking for the effort also moves the stored position to where the target is now, and
            // GetTargetPosition returns that position later.
            if (m_pTarget) m_TargetPos = m_pTarget->m_Pos;
            return b + walk(m_TargetPos);
        case 8: case 10: case 21: case 25: case 27: case 28: case 31: return b + walk(m_TargetPos);
        default: return b;
    }
}

// Cells go from the lowest x first and, within a column, from the lowest y: (2,5), then (2,9),
// then (7,1). Each pass clears one cell and works out the effort again, so the loop ends at the
// latest with an empty area.
int32_t COrder::FitArea(const CMapPos& from, int fast) {
    int32_t e = GetEffort(from, fast);
    while (e > DayLength()) {
        int cx = -1, cy = -1;
        for (int x = 0; x < m_Area.GetWidth() && cx < 0; ++x)
            for (int y = 0; y < m_Area.GetHeight(); ++y)
                if (m_Area.TestBit(x, y)) {
                    cx = x, cy = y;
                    break;
                }
        // An order with no cells to drop keeps its effort, even when that is longer than a day.
        if (cx < 0) return e;
        m_Area.ClearBit(cx, cy);
        if (m_Area.IsEmpty()) return 0;
        e = GetEffort(from, fast);
    }
    return e;
}

// Measures a full grid from a fixed spot and gives cells per 11000 clock units. A tile grid has
// 32000 cells, so an effort of 8000000 would give 32000 * 11000 / 8000000 = 44.
int32_t COrder::GetAreaRate(int type) {
    const bool blocks = type == 7 || type == 12 || type == 14, tiles = type == 15 || type == 18 || type == 19;
    if (!blocks && !tiles) return 1;
    // The probe order takes a real id, so a call that gets this far moves the global counter on by
    // one.
    COrder o(0, 1);
    o.m_Type = static_cast<uint8_t>(type);
    o.m_TargetPos = CMapPos(100, 80, 48, 48);
    if (blocks) o.m_Area.Resize(kBlocksWide, kBlocksHigh);
    else o.m_Area.Resize(kTilesWide, kTilesHigh);
    o.m_Area.SetAll();
    const int32_t e = o.GetEffort(CMapPos(100, 80, 48, 48), 0);
    return e > 0 ? static_cast<int32_t>(static_cast<int64_t>(o.m_Area.CountSet()) * 11000 / e) : 1;
}

// A need of 0 means the order does not complete by stage, as for unlisted types and for types 20,
// 24 and 26 without a target. Type 15 is done at stage 2 with a target but at stage 5 without one.
int COrder::IsComplete() const {
    int need = 0;
    switch (m_Type) {
        case 0: case 1: case 2: case 9: case 41: need = 2; break;
        case 6: case 7: case 12: case 17: case 18: case 21: need = 4; break;
        case 8: case 31: case 36: need = 3; break;
        case 15: need = m_pTarget ? 2 : 5; break;
        case 19: need = m_pTarget ? 4 : 3; break;
        case 20: need = m_pTarget ? 7 : 0; break;
        case 24: need = !m_pTarget ? 0 : (m_pTarget->m_Kind == 15 ? 4 : 5); break;
        case 25: case 27: case 28: need = (m_Flags & ORDER_FOUR_STAGES) ? 4 : 3; break;
        case 26: need = m_pTarget ? 2 : 0; break;
        default: break;
    }
    return need > 0 && GetStage() >= need;
}

void FormatOrderTypeName(char* buffer, int type) {
    const CCrimeKind* k = Kind(type);
    // A name read from the crime table may be far longer than the callers' buffers.
    std::snprintf(buffer, kOrderTypeNameSize, "%s", k ? k->m_szName.c_str() : "");
}

// ---- tasks ----

CTask::CTask() : m_Order(0, 1) {}

// The list links are not copied, so the task stays in the list it is in.
CTask& CTask::operator=(const CTask& o) {
    if (this == &o) return *this;
    m_Order = o.m_Order;
    m_Steps.Assign(o.m_Steps);
    return *this;
}

int CTask::SetOrder(const COrder& order) {
    m_Order = order;
    // The old steps served the old order, so they go with it.
    m_Steps.Clear();
    m_bPlanned = 0;
    return 1;
}

int CTask::Plan(const CMapPos& from) {
    // Only a previous plan is cleared, so planning twice does not stack steps. With m_bPlanned at
    // 0, steps already queued are kept.
    if (m_bPlanned) {
        m_Steps.Clear();
        m_bPlanned = 0;
    }
    COrder& o = m_Order;
    switch (o.m_Type) {
        case 0:
            m_Steps.PlanWalk(from, o.m_TargetPos, (o.m_Flags & ORDER_RUN) ? 1 : 0, (o.m_Flags & ORDER_TRANSIT) ? 1 : 0);
            break;
        case 3:
            o.m_nSeenBy = 0;
            m_Steps.PushFrontShoot(o.m_pTarget);
            break;
        case 4: m_Steps.PushFrontWait(1, 0); break;
        // Counts as planned although it adds no steps.
        case 23: break;
        case 26: case 29:
            o.m_nSeenBy = 0;
            m_Steps.PushFrontSubQueue(o.m_pTarget, o.m_pTarget ? o.m_pTarget->m_Pos : CMapPos(), o.m_Type == 26 ? 3 : 1,
                                      4);
            break;
        // An earlier plan is already gone by now, and m_bPlanned stays 0.
        default: return 0;
    }
    m_bPlanned = 1;
    return 1;
}

int CTask::Save(CBuffer& s) {
    return AllInOrder({m_Order.Save(s), m_Steps.Save(s)});
}

int CTask::Load(CBuffer& s) {
    // Cleared before reading, so no step from before the load remains.
    m_Steps.Clear();
    return AllInOrder({m_Order.Load(s), m_Steps.Load(s)});
}

int CTask::SaveRefs(CBuffer& s) {
    int ok = 1;
    for (CAction* a = m_Steps.m_pHead; a; a = a->m_pNext) ok &= a->SaveRefs(s);
    // A plain & rather than &&, so the order's reference is written even after a step failed.
    // LoadRefs reads in the same sequence, steps before order.
    return ok & m_Order.SaveRefs(s);
}

int CTask::LoadRefs(CBuffer& s) {
    int ok = 1;
    // Works only if Load has rebuilt the same steps in the same order.
    for (CAction* a = m_Steps.m_pHead; a; a = a->m_pNext) ok &= a->LoadRefs(s);
    return ok & m_Order.LoadRefs(s);
}

// ---- task lists ----

CTaskList& CTaskList::operator=(const CTaskList& o) {
    if (this == &o) return *this;
    DeleteAll();
    for (CTask* t = o.m_pHead; t; t = t->m_pNext) {
        CTask* copy = new CTask;
        // Only the order is copied; the new task starts without steps and unplanned.
        copy->SetOrder(t->m_Order);
        PushBack(copy);
    }
    return *this;
}

void CTaskList::DeleteAll() {
    while (CTask* t = PopFront()) delete t;
}

int CTaskList::Contains(const CTask* t) const {
    for (CTask* c = m_pHead; c; c = c->m_pNext)
        if (c == t) return 1;
    return 0;
}

int CTaskList::PushFront(CTask* t) {
    // Linking a task twice would corrupt the chain. On 0 the caller still owns the task; on 1 the
    // list does.
    if (!t || Contains(t)) return 0;
    t->m_Steps.Clear();
    t->m_pPrev = nullptr;
    t->m_pNext = m_pHead;
    if (m_pHead) m_pHead->m_pPrev = t;
    else m_pTail = t;
    m_pHead = t;
    ++m_nCount;
    return 1;
}

int CTaskList::PushBack(CTask* t) {
    if (!t || Contains(t)) return 0;
    t->m_Steps.Clear();
    t->m_pNext = nullptr;
    t->m_pPrev = m_pTail;
    if (m_pTail) m_pTail->m_pNext = t;
    else m_pHead = t;
    m_pTail = t;
    ++m_nCount;
    return 1;
}

// Unlinks without deleting, so the task passes to the caller. The links are cleared either way, so
// a task that sits in another list must not be passed.
int CTaskList::Remove(CTask* t) {
    if (!t) return 0;
    const int in = Contains(t);
    if (in) {
        if (t->m_pPrev) t->m_pPrev->m_pNext = t->m_pNext;
        else m_pHead = t->m_pNext;
        if (t->m_pNext) t->m_pNext->m_pPrev = t->m_pPrev;
        else m_pTail = t->m_pPrev;
        --m_nCount;
    }
    t->m_pNext = t->m_pPrev = nullptr;
    return in;
}

CTask* CTaskList::PopFront() {
    CTask* t = m_pHead;
    if (t) Remove(t);
    return t;
}

int CTaskList::GetFirst(CTask*& cursor) const {
    cursor = m_pHead;
    return cursor != nullptr;
}

// Remove clears a task's links, so taking the cursor's task out during a walk ends the walk there.
int CTaskList::GetNext(CTask*& cursor) const {
    if (cursor) cursor = cursor->m_pNext;
    return cursor != nullptr;
}

int CTaskList::CheckTargets() {
    for (CTask* t = m_pHead; t;) {
        // Fetched first, because the task may be unlinked and deleted below.
        CTask* next = t->m_pNext;
        if (!t->m_Order.CheckTarget()) {
            Remove(t);
            delete t;
        }
        t = next;
    }
    return 1;
}

int CTaskList::Save(CBuffer& s) {
    int ok = PutI32(s, m_nCount);
    for (CTask* t = m_pHead; t; t = t->m_pNext) ok &= t->Save(s);
    return ok;
}

// Loaded tasks are appended, so the list must be empty beforehand if it is to hold only the saved
// ones.
int CTaskList::Load(CBuffer& s) {
    int32_t n = 0;
    int ok = GetI32(s, n);
    if (!ok) return 0;
    for (int32_t i = 0; i < n; ++i) {
        CTask* t = new CTask;
        const int read = t->Load(s);
        ok &= read;
        // LoadRefs must then find no steps and read just the order's reference, which matches what
        // SaveRefs writes for listed tasks.
        t->m_Steps.Clear();
        t->m_bPlanned = 0;
        // A task from a short record is listed too, so the list owns and later deletes it.
        if (!PushBack(t)) {
            delete t;
            return 0;
        }
        // A count beyond what the stream holds ends at the first short record.
        if (!read) break;
    }
    return ok;
}

int CTaskList::SaveRefs(CBuffer& s) {
    int ok = 1;
    for (CTask* t = m_pHead; t; t = t->m_pNext) ok &= t->SaveRefs(s);
    return ok;
}

int CTaskList::LoadRefs(CBuffer& s) {
    int ok = 1;
    for (CTask* t = m_pHead; t; t = t->m_pNext) ok &= t->LoadRefs(s);
    return ok;
}
