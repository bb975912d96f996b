// Route steps and their pool, the route list and the drive order.
#include "movement/route.h"

#include <cstddef>
#include <new>

#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "foundation/pools.h"

namespace {

void* g_FreeRouteSteps = nullptr;
// Meaningful only while the list head is set: the head can be cleared through FreeListHead without
// touching this number, so Alloc and FreeCount treat a null head as zero steps.
int32_t g_FreeRouteStepCount = 0;

// Free steps are chained through their own m_pNext, so a step must be out of its route before it
// is released.
const PoolSpec& RouteStepLayout() {
    static const PoolSpec layout{sizeof(CRouteStep), 1024, offsetof(CRouteStep, m_pNext)};
    return layout;
}

int Put(CBuffer* s, const void* p, uint32_t n) { return s->Write(p, n); }
int Get(CBuffer* s, void* p, uint32_t n) { return s->Read(p, n); }

int PutU8(CBuffer* s, uint8_t v) { return Put(s, &v, 1); }
int GetU8(CBuffer* s, uint8_t& v) { return Get(s, &v, 1); }

int PutU32(CBuffer* s, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    return Put(s, b, 4);
}
int GetU32(CBuffer* s, uint32_t& v) {
    uint8_t b[4];
    if (!Get(s, b, 4)) return 0;
    v = b[0] | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24);
    return 1;
}

}  // namespace

CRouteStep* CRouteStep::Alloc() {
    // The end of a game empties the registered head; the count follows it.
    if (!g_FreeRouteSteps) g_FreeRouteStepCount = 0;
    void* record = PoolTakeRecord(&g_FreeRouteSteps, RouteStepLayout(), &g_FreeRouteStepCount);
    if (!record) return nullptr;
    CRouteStep* step = new (record) CRouteStep;
    // Init is needed because constructing the record leaves the plain members unset, and a reused
    // record could still show its last step.
    step->Init();
    return step;
}

void CRouteStep::Free(CRouteStep* step) {
    if (step) PoolReleaseRecord(&g_FreeRouteSteps, step, RouteStepLayout(), &g_FreeRouteStepCount);
}

void** CRouteStep::FreeListHead() { return &g_FreeRouteSteps; }

int32_t CRouteStep::FreeCount() { return g_FreeRouteSteps ? g_FreeRouteStepCount : 0; }

void CRouteStep::Init() {
    m_Kind = ROUTE_DRIVE;
    m_Pos = CMapPos();
    m_ValueA = m_ValueB = 0;
    m_Dx = m_Dy = 0;
    m_Reserved = 0;
    m_pNext = m_pPrev = nullptr;
}

// For ROUTE_HOLD and ROUTE_TRAM_STOP the two values are not copied, so the target keeps its own,
// which are 0 on a step fresh from Alloc. Links are left alone, so a step that is already in a
// route stays there.
void CRouteStep::CopyFrom(const CRouteStep& other) {
    m_Kind = other.m_Kind;
    m_Pos = other.m_Pos;
    if (m_Kind == ROUTE_MANOEUVRE || m_Kind == ROUTE_DRIVE || m_Kind == ROUTE_PARK) {
        m_ValueA = other.m_ValueA;
        m_ValueB = other.m_ValueB;
    }
    m_Dx = other.m_Dx;
    m_Dy = other.m_Dy;
    m_Reserved = other.m_Reserved;
}

// Kinds 3 and 4 carry no values, so their records are two bytes shorter than those of the other
// three. Read depends on the same order: it must know the kind before it can tell whether the two
// bytes follow.
int CRouteStep::Write(CBuffer* s) const {
    int ok = AllInOrder({m_Pos.Write(s), PutU8(s, m_Kind), PutU8(s, uint8_t(m_Dx)), PutU8(s, uint8_t(m_Dy)),
                         PutU32(s, m_Reserved)});
    if (m_Kind == ROUTE_DRIVE || m_Kind == ROUTE_PARK) {
        ok &= AllInOrder({PutU8(s, m_ValueA), PutU8(s, m_ValueB)});
    } else if (m_Kind == ROUTE_MANOEUVRE) {
        // The 16-bit number, little-endian: value A then value B.
        ok &= AllInOrder({PutU8(s, m_ValueA), PutU8(s, m_ValueB)});
    }
    return ok;
}

int CRouteStep::Read(CBuffer* s) {
    uint8_t dx = 0, dy = 0;
    int ok = AllInOrder({m_Pos.Read(s), GetU8(s, m_Kind), GetU8(s, dx), GetU8(s, dy), GetU32(s, m_Reserved)});
    m_Dx = int8_t(dx);
    m_Dy = int8_t(dy);
    if (m_Kind == ROUTE_DRIVE || m_Kind == ROUTE_PARK || m_Kind == ROUTE_MANOEUVRE)
        ok &= AllInOrder({GetU8(s, m_ValueA), GetU8(s, m_ValueB)});
    // No other kind is ever made; a saved one is refused rather than driven.
    if (m_Kind > ROUTE_TRAM_STOP) ok = 0;
    return ok;
}

void CRoute::PushFront(CRouteStep* step) { InsertAfter(nullptr, step); }

void CRoute::PushBack(CRouteStep* step) { InsertAfter(m_pTail, step); }

// PushFront and PushBack end here, so m_Count goes up in one place. The after step must belong to
// this route, and step must not be linked anywhere, because its old neighbours are not updated. A
// null after on an empty route makes step both head and tail.
void CRoute::InsertAfter(CRouteStep* after, CRouteStep* step) {
    if (!step) return;
    CRouteStep* next = after ? after->m_pNext : m_pHead;
    step->m_pPrev = after;
    step->m_pNext = next;
    if (after) after->m_pNext = step;
    else m_pHead = step;
    if (next) next->m_pPrev = step;
    else m_pTail = step;
    ++m_Count;
}

CRouteStep* CRoute::PopFront() {
    CRouteStep* step = m_pHead;
    if (!step) return nullptr;
    m_pHead = step->m_pNext;
    if (m_pHead) m_pHead->m_pPrev = nullptr;
    else m_pTail = nullptr;
    step->m_pNext = step->m_pPrev = nullptr;
    --m_Count;
    return step;
}

CRouteStep* CRoute::PopBack() {
    CRouteStep* step = m_pTail;
    if (!step) return nullptr;
    m_pTail = step->m_pPrev;
    if (m_pTail) m_pTail->m_pNext = nullptr;
    else m_pHead = nullptr;
    step->m_pNext = step->m_pPrev = nullptr;
    --m_Count;
    return step;
}

CRouteStep* CRoute::GetAt(int n) const {
    if (n < 0) return nullptr;
    CRouteStep* s = m_pHead;
    while (s && n-- > 0) s = s->m_pNext;
    return s;
}

CRouteStep* CRoute::GetFromBack(int n) const {
    if (n < 0) return nullptr;
    CRouteStep* s = m_pTail;
    while (s && n-- > 0) s = s->m_pPrev;
    return s;
}

void CRoute::Clear() {
    while (CRouteStep* s = PopFront()) CRouteStep::Free(s);
    m_Count = 0;
}

// Pops from the tail until step is the tail, so step must be in this route; with a foreign step
// the loop would empty the route. A null step cuts nothing.
void CRoute::CutAfter(CRouteStep* step) {
    if (!step) return;
    while (m_pTail && m_pTail != step) CRouteStep::Free(PopBack());
}

int CRoute::Save(CBuffer* s) const {
    int ok = PutU32(s, uint32_t(m_Count));
    for (CRouteStep* step = m_pHead; step; step = step->m_pNext) ok &= step->Write(s);
    return ok;
}

// Steps go behind those already present, so a caller who wants just the saved route clears it
// first. On failure the steps read so far stay linked and owned by the route.
int CRoute::Load(CBuffer* s) {
    uint32_t n = 0;
    if (!GetU32(s, n)) return 0;
    for (uint32_t i = 0; i < n; ++i) {
        CRouteStep* step = CRouteStep::Alloc();
        if (!step) return 0;
        // A damaged count must not spin through reads that can no longer succeed.
        if (!step->Read(s)) {
            CRouteStep::Free(step);
            return 0;
        }
        PushBack(step);
    }
    return 1;
}

// The other route must not be this one, as the loop would then keep meeting the copies it appends.
// When the pool gives no step, the copy ends there and keeps the steps added so far.
void CRoute::AppendCopyOf(const CRoute& other) {
    for (CRouteStep* o = other.m_pHead; o; o = o->m_pNext) {
        CRouteStep* step = CRouteStep::Alloc();
        if (!step) return;
        step->CopyFrom(*o);
        PushBack(step);
    }
}

namespace {
CRouteStep* MakeStep(uint8_t kind, const CMapPos& pos) {
    CRouteStep* step = CRouteStep::Alloc();
    if (step) {
        step->m_Kind = kind;
        step->m_Pos = pos;
    }
    return step;
}
}  // namespace

void CRoute::AppendPullOut(const CMapPos& pos) {
    if (CRouteStep* step = MakeStep(ROUTE_MANOEUVRE, pos)) {
        step->SetManoeuvre(3);
        PushBack(step);
    }
}

void CRoute::AppendParking(const CMapPos& pos, uint8_t timed, uint8_t ticks, const CMapPos& reference) {
    // A reference at (10, 20) and a position at (10, 25) share a column, so manoeuvre 4 comes
    // first; a reference on the same tile, or on neither line, starts directly with manoeuvre 2.
    const bool sameColumn = reference.m_X == pos.m_X && reference.m_Y != pos.m_Y;
    const bool sameRow = reference.m_Y == pos.m_Y && reference.m_X != pos.m_X;
    if (sameColumn || sameRow)
        if (CRouteStep* step = MakeStep(ROUTE_MANOEUVRE, pos)) {
            step->SetManoeuvre(4);
            PushBack(step);
        }
    if (CRouteStep* step = MakeStep(ROUTE_MANOEUVRE, pos)) {
        step->SetManoeuvre(2);
        PushBack(step);
    }
    if (CRouteStep* step = MakeStep(ROUTE_PARK, pos)) {
        step->m_ValueA = timed;
        step->m_ValueB = ticks;
        PushBack(step);
    }
}

int CDriveOrder::Save(CBuffer* s) const {
    int ok = PutU8(s, m_Mode);
    if (m_Mode == 2) {
        const uint32_t w = m_Packed;
        // The bit order differs from that in memory: packed 0x0409 has bits 0, 3 and 10 set and
        // gives a = 0x24 and b = 0x01. Just the low 16 bits are written, and the target pointer is
        // not part of the record.
        const uint8_t a = uint8_t(((w & 7) << 5) | (((w >> 3) & 7) << 2) | (((w >> 6) & 1) << 1) | ((w >> 7) & 1));
        const uint8_t b = uint8_t((((w >> 8) & 1) << 7) | (((w >> 9) & 1) << 6) | ((w >> 10) & 0x3F));
        ok &= AllInOrder({m_Destination.Write(s), PutU8(s, a), PutU8(s, b)});
    }
    return ok;
}

int CDriveOrder::Load(CBuffer* s) {
    int ok = GetU8(s, m_Mode);
    if (ok && m_Mode == 2) {
        uint8_t a = 0, b = 0;
        ok &= AllInOrder({m_Destination.Read(s), GetU8(s, a), GetU8(s, b)});
        const uint32_t w = uint32_t((a >> 5) & 7) | (uint32_t((a >> 2) & 7) << 3) | (uint32_t((a >> 1) & 1) << 6) |
                           (uint32_t(a & 1) << 7) | (uint32_t((b >> 7) & 1) << 8) | (uint32_t((b >> 6) & 1) << 9) |
                           (uint32_t(b & 0x3F) << 10);
        m_Packed = (m_Packed & ~0xFFFFu) | w;
    }
    return ok;
}
