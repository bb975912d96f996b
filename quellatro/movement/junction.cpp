// Street junctions: admission tables, the queue and its saved form.
#include "movement/junction.h"

#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "movement/vehicle.h"

namespace {

using Masks = uint16_t[4];  // sides s, s + 1, s + 2, s + 3

// [lane][turn] for the crossing of two main lines and for the wide sides of the others.
const Masks kCrossing[4][3] = {
    {{0xEEEF, 0x1111, 0x3333, 0xFFFF}, {0xEEEF, 0x1111, 0x3333, 0x0000}, {0x000F, 0x1111, 0x0000, 0x0000}},
    {{0xEEF0, 0x1111, 0x3333, 0xFFFF}, {0xEEF3, 0x1111, 0x3333, 0x0000}, {0x00F3, 0x1111, 0x0000, 0x0000}},
    {{0xEF00, 0x1111, 0x3333, 0xFFFF}, {0xEF33, 0x1111, 0x3333, 0x0000}, {0x0F33, 0x1111, 0x0000, 0x0000}},
    {{0xF000, 0x1111, 0x3333, 0xFFFF}, {0xF333, 0x1111, 0x3333, 0x0000}, {0xF333, 0x1111, 0x0000, 0x0000}},
};
// The own-side and opposite masks equal those of kCrossing. The two neighbours are one-lane sides
// here, so their masks cut just the low nibble: 0xFFF1 leaves them turn 0 of lane 0, and 0xFFF0
// closes them.
const Masks kMainRoad[4][3] = {
    {{0xEEEF, 0xFFF1, 0x3333, 0xFFFF}, {0xEEEF, 0xFFF1, 0x3333, 0xFFF0}, {0x000F, 0xFFF1, 0x0000, 0xFFF0}},
    {{0xEEF0, 0xFFF1, 0x3333, 0xFFFF}, {0xEEF3, 0xFFF1, 0x3333, 0xFFF0}, {0x00F3, 0xFFF1, 0x0000, 0xFFF0}},
    {{0xEF00, 0xFFF1, 0x3333, 0xFFFF}, {0xEF33, 0xFFF1, 0x3333, 0xFFF0}, {0x0F33, 0xFFF1, 0x0000, 0xFFF0}},
    {{0xF000, 0xFFF1, 0x3333, 0xFFFF}, {0xF333, 0xFFF1, 0x3333, 0xFFF0}, {0xF333, 0xFFF1, 0x0000, 0xFFF0}},
};
// [turn] for the one-lane sides: beside a main line, and where two ordinary streets cross.
const Masks kSideRoad[3] = {{0xFFFF, 0x1111, 0xFFF3, 0xFFFF}, {0xFFFF, 0x1111, 0xFFF3, 0x0000}, {0xFFFF, 0x1111, 0xFFF0, 0x0000}};
const Masks kSingleLane[3] = {{0xFFFF, 0xFFF1, 0xFFF3, 0xFFFF}, {0xFFFF, 0xFFF1, 0xFFF3, 0xFFF0}, {0xFFFF, 0xFFF1, 0xFFF0, 0xFFF0}};

// A vehicle's junction flags hold its turn in bits 0..1, its side in bits 2..3 and its lane in
// bits 4..5. For example, 0x16 is turn 2 from side 1 in lane 1.
int Turn(uint32_t f) { return int(f & 3); }
int Side(uint32_t f) { return int((f >> 2) & 3); }
int Lane(uint32_t f) { return int((f >> 4) & 3); }

constexpr uint32_t kQueued = 0x40, kAdmitted = 0x80;

int PutU8(CBuffer* s, uint8_t v) { return s->Write(&v, 1); }
int GetU8(CBuffer* s, uint8_t& v) { return s->Read(&v, 1); }
}  // namespace

void CJunction::SetType(uint8_t tileX, uint8_t tileY, uint8_t type) {
    static const uint8_t kPatternX[16] = {5, 5, 5, 5, 2, 1, 1, 2, 1, 1, 2, 2, 1, 1, 1, 1};
    static const uint8_t kPatternY[16] = {5, 2, 1, 1, 5, 5, 5, 2, 2, 2, 1, 1, 1, 1, 1, 1};
    // A type above 15 has no pattern, so the pattern bits stay while the tile and type are still
    // stored. Type 1 gives 5 | (2 << 3) = 0x15; bits 6 and up are kept.
    if (type <= 15) m_Flags = (m_Flags & ~0x3Fu) | kPatternX[type] | (uint32_t(kPatternY[type]) << 3);
    m_TileX = tileX;
    m_TileY = tileY;
    m_Type = type;
}

bool CJunction::IsWideSide(int side) const {
    if (m_Type == 0) return true;
    if (m_Type <= 3) return side % 2 == 0;
    if (m_Type <= 6) return side % 2 == 1;
    return false;
}

uint32_t CJunction::IsTurnAllowed(const uint32_t& f) const {
    // The one-lane sides know only lane 0.
    const int lane = IsWideSide(Side(f)) ? Lane(f) : 0;
    return (m_Allowed[Side(f)] >> (4 * lane + Turn(f))) & 1;
}

// Masks are ANDed in, so the movements closed by several admitted vehicles add up. Turn 3 is
// admitted without closing anything. With type 0, lane 0 and turn 0, the own side gets 0xEEEF:
// turn 0 is lost in lanes 1 to 3, while lane 0 keeps its four turns.
void CJunction::Admit(CVehicle* v) {
    const uint32_t f = v->m_JunctionFlags;
    if (!IsTurnAllowed(f)) return;
    v->m_JunctionFlags |= kAdmitted;
    const int s = Side(f), t = Turn(f);
    if (t > 2) return;
    const uint16_t* masks;
    if (m_Type == 0) masks = kCrossing[Lane(f)][t];
    else if (m_Type <= 6) masks = IsWideSide(s) ? kMainRoad[Lane(f)][t] : kSideRoad[t];
    else masks = kSingleLane[t];
    for (int k = 0; k < 4; ++k) m_Allowed[(s + k) & 3] &= masks[k];
}

// Opens the full set for the type before the head is admitted, so the head passes whatever its
// turn and a queue cannot block itself. m_Type must be set first, since it decides which sides get
// 16 bits and which get 4.
void CJunction::Reset() {
    for (int s = 0; s < 4; ++s) m_Allowed[s] |= IsWideSide(s) ? 0xFFFFu : 0x000Fu;
    if (m_pHead) Admit(m_pHead);
}

// Expects Reset to have run just before, so that the head is already in the masks. Vehicles that
// fit are moved up behind the last admitted one: with A admitted, B blocked and C free, A B C D
// becomes A C B D, and the walk goes on with D.
void CJunction::AdmitQueue() {
    CVehicle* last = m_pHead;
    if (!last) return;
    for (CVehicle* v = last->m_pQueueNext; v;) {
        CVehicle* next = v->m_pQueueNext;
        if (IsTurnAllowed(v->m_JunctionFlags)) {
            if (v->m_pQueuePrev != last) {
                Unlink(v);
                InsertAfter(last, v);
            }
            Admit(v);
            last = v;
        }
        v = next;
    }
}

void CJunction::Unlink(CVehicle* v) {
    if (v->m_pQueuePrev) v->m_pQueuePrev->m_pQueueNext = v->m_pQueueNext;
    else if (m_pHead == v) m_pHead = v->m_pQueueNext;
    if (v->m_pQueueNext) v->m_pQueueNext->m_pQueuePrev = v->m_pQueuePrev;
    else if (m_pTail == v) m_pTail = v->m_pQueuePrev;
    v->m_pQueueNext = v->m_pQueuePrev = nullptr;
}

void CJunction::InsertAfter(CVehicle* after, CVehicle* v) {
    CVehicle* next = after ? after->m_pQueueNext : m_pHead;
    v->m_pQueuePrev = after;
    v->m_pQueueNext = next;
    if (after) after->m_pQueueNext = v;
    else m_pHead = v;
    if (next) next->m_pQueuePrev = v;
    else m_pTail = v;
}

void CJunction::Append(CVehicle* v) { InsertAfter(m_pTail, v); }

namespace {
bool Holds(const CJunction& j, const CVehicle* v) {
    for (const CVehicle* q = j.m_pHead; q; q = q->m_pQueueNext)
        if (q == v) return true;
    return false;
}
}  // namespace

int CJunction::Enter(CVehicle* v) {
    if (!v) return 0;
    if (!(v->m_JunctionFlags & kQueued)) {
        // The admitted bit may be left over from an earlier crossing, as Leave keeps it, so it is
        // cleared before the new decision.
        v->m_JunctionFlags = (v->m_JunctionFlags | kQueued) & ~kAdmitted;
        v->m_pQueueNext = v->m_pQueuePrev = nullptr;
        if (!m_pHead) {
            m_pHead = m_pTail = v;
            Reset();
        } else if (!IsTurnAllowed(v->m_JunctionFlags)) {
            Append(v);
        } else {
            // Goes to the front, which keeps admitted vehicles ahead of the blocked ones that
            // Append puts at the back.
            InsertAfter(nullptr, v);
            Admit(v);
        }
    } else if (!(v->m_JunctionFlags & kAdmitted) && v == m_pHead) {
        Reset();
        AdmitQueue();
    }
    return (v->m_JunctionFlags >> 7) & 1;
}

void CJunction::Leave(CVehicle* v) {
    // Only a vehicle of this queue is unlinked, so that a stale index cannot break another's.
    if (!v || !m_pHead || !(v->m_JunctionFlags & kQueued) || !Holds(*this, v)) return;
    Unlink(v);
    v->m_JunctionFlags &= ~kQueued;
    // The leaver's masks cannot be undone singly, so the table is reopened and rebuilt from the
    // vehicles that remain. Unlink must come first, or Reset would admit the leaver again if it
    // was the head.
    Reset();
    AdmitQueue();
}

void CJunction::Requeue(CVehicle* v) {
    if (!v || !Holds(*this, v)) return;
    Unlink(v);
    Append(v);
    Reset();
    AdmitQueue();
}

// The admission masks are left as they are; the next Enter finds no head and reopens them through
// Reset.
void CJunction::EmptyQueue() {
    for (CVehicle* v = m_pHead; v;) {
        CVehicle* next = v->m_pQueueNext;
        v->m_JunctionFlags &= ~kQueued;
        v->m_pQueueNext = v->m_pQueuePrev = nullptr;
        v = next;
    }
    m_pHead = m_pTail = nullptr;
}

int CJunction::Save(CBuffer* s) const {
    // The fields are packed from the top bit down, so pattern X lands in bits 5..7 and pattern Y
    // in bits 2..4. Flags 0x15 become 0xA8, and Load turns that back.
    const uint8_t packed = uint8_t(((m_Flags & 7) << 5) | (((m_Flags >> 3) & 7) << 2) | (((m_Flags >> 6) & 1) << 1) |
                                   ((m_Flags >> 7) & 1));
    int ok = AllInOrder({PutU8(s, m_Type), PutU8(s, m_TileX), PutU8(s, m_TileY), PutU8(s, packed)});
    for (uint32_t w : m_Allowed) ok &= AllInOrder({PutU8(s, uint8_t(w >> 8)), PutU8(s, uint8_t(w))});
    return ok;
}

int CJunction::Load(CBuffer* s) {
    uint8_t packed = 0;
    int ok = AllInOrder({GetU8(s, m_Type), GetU8(s, m_TileX), GetU8(s, m_TileY), GetU8(s, packed)});
    m_Flags = (m_Flags & ~0xFFu) | ((packed >> 5) & 7) | (uint32_t((packed >> 2) & 7) << 3) |
              (uint32_t((packed >> 1) & 1) << 6) | (uint32_t(packed & 1) << 7);
    for (uint32_t& w : m_Allowed) {
        uint8_t hi = 0, lo = 0;
        ok &= AllInOrder({GetU8(s, hi), GetU8(s, lo)});
        // Only the low half of a direction word is stored: the high half keeps its value.
        w = (w & 0xFFFF0000u) | (uint32_t(hi) << 8) | lo;
    }
    return ok;
}

int CJunction::SaveRefs(CBuffer* s) const {
    return AllInOrder({SaveVehicleRef(*s, m_pHead), SaveVehicleRef(*s, m_pTail)});
}

int CJunction::LoadRefs(CBuffer* s) {
    return AllInOrder({LoadVehicleRef(*s, m_pHead), LoadVehicleRef(*s, m_pTail)});
}
