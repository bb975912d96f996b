// Action steps, their pool and the action queue with its pushers and saved forms.
#include "people/action.h"

#include <cstring>

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/pools.h"
#include "map/entity.h"
#include "map/stream_io.h"
#include "movement/vehicle.h"

using namespace mapio;

namespace {

// Pool nodes are carved 1024 at a time from one block and then recycled through g_FreeActions, a
// last-in, first-out chain. Code in this file adds blocks but gives none back one by one.
constexpr size_t kActionsPerBlock = 1024;
void* g_FreeActions = nullptr;
constexpr int kMaxTailDepth = 8;
// Counts the tail steps whose nested queues are being read at this moment. CAction::Load raises it
// around the nested read and lowers it afterwards, so it is back at 0 between top-level loads.
int g_LoadDepth = 0;

// The payload constructor clears m_Raw, so m_Raw must span the whole union for each kind to start
// zeroed. A member larger than 32 bytes would leave an uncleared end and stops the build here.
static_assert(sizeof(CActionPayload) == 32, "the payload holds the largest kind");

// Free nodes are chained through their first pointer: a free node holds no object.
void*& FreeLink(void* node) { return *static_cast<void**>(node); }

int PutS8(CBuffer& s, int8_t v) { return PutU8(s, static_cast<uint8_t>(v)); }
// The value travels as its bit pattern, so -1 is stored as 255 and comes back as -1. On a failed
// read v keeps what it had.
int GetS8(CBuffer& s, int8_t& v) {
    uint8_t u = 0;
    const int ok = GetU8(s, u);
    if (ok) v = static_cast<int8_t>(u);
    return ok;
}

// A step's fields pass through one list for both directions: a writer or a reader applied to
// each field in the saved order.
struct FieldWriter {
    CBuffer& s;
    // The overload picked by the field's type decides how it is written, so changing a field's
    // type in a goal struct changes the saved form. FieldReader must keep a matching overload for
    // each type.
    int operator()(uint8_t v) const { return PutU8(s, v); }
    int operator()(int8_t v) const { return PutS8(s, v); }
    int operator()(int16_t v) const { return PutI16(s, v); }
    int operator()(const CMapPos& v) const { return PutPos(s, v); }
};
struct FieldReader {
    CBuffer& s;
    int operator()(uint8_t& v) const { return GetU8(s, v); }
    int operator()(int8_t& v) const { return GetS8(s, v); }
    int operator()(int16_t& v) const { return GetI16(s, v); }
    int operator()(CMapPos& v) const { return GetPos(s, v); }
};

// The comma fold runs the fields strictly left to right, which fixes their order in the stream. A
// failure doesn't stop the later fields; it only clears the result. Results are joined with a
// bitwise and, so each call has to report success as 1.
template <class Io, class... Field>
int Fields(const Io& io, Field&... f) {
    int ok = 1;
    ((ok &= io(f)), ...);
    return ok;
}

/// The fields of the kinds saved as they stand (the tail and close-combat steps pack theirs).
template <class Io>
int PlainFields(const Io& io, CActionPayload& d, uint8_t kind) {
    switch (kind) {
        case GOAL_STOP: return Fields(io, d.m_Stop.m_nDuration, d.m_Stop.m_Mode);
        case GOAL_WAIT_NEAR: return Fields(io, d.m_WaitNear.m_nDuration, d.m_WaitNear.m_Mode);
        case GOAL_HOLD: return Fields(io, d.m_Hold.m_nCount, d.m_Hold.m_Byte);
        case GOAL_WALK:
            return Fields(io, d.m_Walk.m_dx, d.m_Walk.m_dy, d.m_Walk.m_Speed, d.m_Walk.m_bTransit, d.m_Walk.m_EndPos);
        case GOAL_SHOOT: return Fields(io, d.m_Shoot.m_Phase, d.m_Shoot.m_Count, d.m_Shoot.m_LastPos);
        case GOAL_DIE: return Fields(io, d.m_Die.m_dx, d.m_Die.m_dy, d.m_Die.m_State);
        case GOAL_GESTURE: return Fields(io, d.m_Gesture.m_Variant, d.m_Gesture.m_ByteA, d.m_Gesture.m_ByteB);
        case GOAL_FLEE: return Fields(io, d.m_Flee.m_dx, d.m_Flee.m_dy, d.m_Flee.m_bActive);
        case GOAL_SCAN: return Fields(io, d.m_Scan.m_SearchA, d.m_Scan.m_SearchB);
        case GOAL_THROW:
            return Fields(io, d.m_Throw.m_Pos, d.m_Throw.m_State, d.m_Throw.m_ValueA, d.m_Throw.m_ValueB);
        case GOAL_FIRE: return Fields(io, d.m_Fire.m_dx, d.m_Fire.m_dy);
        case GOAL_VEHICLE:
            return Fields(io, d.m_Vehicle.m_Phase, d.m_Vehicle.m_ByteA, d.m_Vehicle.m_ByteB, d.m_Vehicle.m_ByteC,
                          d.m_Vehicle.m_Destination);
        case GOAL_MOVE_TO_TARGET:
            return Fields(io, d.m_MoveTo.m_StepX, d.m_MoveTo.m_StepY, d.m_MoveTo.m_bNear, d.m_MoveTo.m_Countdown);
        default: return 1;
    }
}

// Without a current city no id resolves, and the reference becomes null.
CMapObject* Resolve(int32_t id) { return g_pCity ? g_pCity->FindObjectById(id) : nullptr; }

}  // namespace

// ---- the pool ----

void* CAction::operator new(size_t bytes) noexcept {
    if (bytes > sizeof(CAction)) return nullptr;
    if (!g_FreeActions) {
        char* block = static_cast<char*>(PoolAllocBlock(sizeof(CAction) * kActionsPerBlock));
        if (!block) return nullptr;
        // The node at the highest address goes out first; the lowest ends the chain.
        void* link = nullptr;
        for (size_t i = 0; i < kActionsPerBlock; ++i) {
            void* node = block + i * sizeof(CAction);
            FreeLink(node) = link;
            link = node;
        }
        g_FreeActions = link;
    }
    // The link must be read before the clearing below wipes it.
    void* node = g_FreeActions;
    g_FreeActions = FreeLink(node);
    std::memset(node, 0, sizeof(CAction));
    return node;
}

void CAction::operator delete(void* node) {
    if (!node) return;
    // The destructor has already run, so the node's first bytes are free to hold the link. The
    // next allocation hands out this same node.
    FreeLink(node) = g_FreeActions;
    g_FreeActions = node;
}

void** CAction::FreeListHead() { return &g_FreeActions; }

// ---- steps ----

CAction::CAction() { SetDefaults(); }

CAction::CAction(int kind) {
    // The kind has to be set before SetDefaults, which switches on it; until here the member
    // initialiser has made it a walk.
    m_Kind = static_cast<uint8_t>(kind);
    SetDefaults();
}

// Only the step's own links are cleared; its neighbours would still point at it. Unlink a queued
// step with PopFront or Remove before deleting it.
CAction::~CAction() {
    FreeNested();
    m_pNext = m_pPrev = nullptr;
}

// The kind byte decides whether the payload holds an owned queue, so this must run while m_Kind
// still describes the old payload. CopyFrom and Load both call it before they change the kind.
void CAction::FreeNested() {
    if (m_Kind == GOAL_TAIL && m_Data.m_Tail.m_pSubQueue) {
        delete m_Data.m_Tail.m_pSubQueue;
        m_Data.m_Tail.m_pSubQueue = nullptr;
    }
}

void CAction::SetDefaults() {
    // This overwrites any nested queue pointer without freeing it, so a step that is reused needs
    // FreeNested first.
    m_Data = CActionPayload();
    const CMapPos unset;
    switch (m_Kind) {
        case GOAL_WALK: m_Data.m_Walk.m_EndPos = unset; break;
        case GOAL_SHOOT: m_Data.m_Shoot.m_LastPos = unset; break;
        case GOAL_TAIL:
            m_Data.m_Tail.m_pSubQueue = new CActionQueue;
            // Tail mode 1 and start mode 3: 1 | (3 << 3) = 25, with the in-sight bit clear.
            m_Data.m_Tail.m_Settings = 1u | (3u << TAIL_START_SHIFT);
            m_Data.m_Tail.m_LastPos = unset;
            break;
        case GOAL_SCAN: m_Data.m_Scan.m_SearchA = 16; break;
        case GOAL_THROW: m_Data.m_Throw.m_Pos = unset; break;
        case GOAL_VEHICLE:
            m_Data.m_Vehicle.m_Phase = 1;
            m_Data.m_Vehicle.m_Destination = unset;
            break;
        case GOAL_CLOSE_COMBAT:
            m_Data.m_Combat.m_Phase = 6;
            // Sets all of bits 10-13, so the 4-bit value starts at 15 and the other bits at 0.
            m_Data.m_Combat.m_Bits = 15u << 10;
            break;
        default: break;
    }
}

const char* CAction::KindName(int kind) {
    static const char* const kNames[16] = {"",
                                           "Stop Goal",
                                           "Walk Goal",
                                           "Shoot Goal",
                                           "Die Goal",
                                           "Flee Goal",
                                           "Tail Goal",
                                           "Scan Goal",
                                           "Throw Goal",
                                           "Fire Goal",
                                           "Vehicle goal",
                                           "Moving directly to target",
                                           "GOAL_WAIT_NEAR",
                                           "Close Combat",
                                           "GOAL_GESTURE",
                                           "GOAL_HOLD"};
    return kind >= 1 && kind <= 15 ? kNames[kind] : "";
}

// The pointer sits at different offsets in different goal structs, so it must be reached through
// the live member. Null means either that the kind has no reference or that none is set.
CMapObject* CAction::GetObject() const {
    switch (m_Kind) {
        case GOAL_SHOOT: return m_Data.m_Shoot.m_pTarget;
        case GOAL_FLEE: return m_Data.m_Flee.m_pSource;
        case GOAL_TAIL: return m_Data.m_Tail.m_pTarget;
        case GOAL_VEHICLE: return m_Data.m_Vehicle.m_pVehicle;
        case GOAL_MOVE_TO_TARGET: return m_Data.m_MoveTo.m_pTarget;
        case GOAL_WAIT_NEAR: return m_Data.m_WaitNear.m_pTarget;
        case GOAL_CLOSE_COMBAT: return m_Data.m_Combat.m_pPartner;
        case GOAL_HOLD: return m_Data.m_Hold.m_pTarget;
        default: return nullptr;
    }
}

// Kinds without a reference ignore the call. The step does not own the object. The cases here, in
// GetObject and in HasReference must list the same kinds.
void CAction::SetObject(CMapObject* o) {
    switch (m_Kind) {
        case GOAL_SHOOT: m_Data.m_Shoot.m_pTarget = o; break;
        case GOAL_FLEE: m_Data.m_Flee.m_pSource = o; break;
        case GOAL_TAIL: m_Data.m_Tail.m_pTarget = o; break;
        case GOAL_VEHICLE: m_Data.m_Vehicle.m_pVehicle = o; break;
        case GOAL_MOVE_TO_TARGET: m_Data.m_MoveTo.m_pTarget = o; break;
        case GOAL_WAIT_NEAR: m_Data.m_WaitNear.m_pTarget = o; break;
        case GOAL_CLOSE_COMBAT: m_Data.m_Combat.m_pPartner = o; break;
        case GOAL_HOLD: m_Data.m_Hold.m_pTarget = o; break;
        default: break;
    }
}

void CAction::CopyFrom(const CAction& o) {
    // Copying onto itself would otherwise delete the nested queue before it could be copied.
    if (this == &o) return;
    FreeNested();
    m_Flags = o.m_Flags;
    m_Kind = o.m_Kind;
    // For a tail this also copies the other step's queue pointer. It must be replaced at once, or
    // both steps would own and delete the same queue.
    m_Data = o.m_Data;
    if (m_Kind == GOAL_TAIL) {
        m_Data.m_Tail.m_pSubQueue = new CActionQueue;
        // Assign calls CopyFrom for each nested step, so tails inside tails are copied to their
        // full depth.
        if (o.m_Data.m_Tail.m_pSubQueue) m_Data.m_Tail.m_pSubQueue->Assign(*o.m_Data.m_Tail.m_pSubQueue);
    }
}

int CAction::Save(CBuffer& s) {
    int ok = PutU8(s, m_Kind);
    CActionPayload& d = m_Data;
    switch (m_Kind) {
        case GOAL_TAIL: {
            const uint32_t set = d.m_Tail.m_Settings;
            // The two modes keep bits 0-5, while the in-sight flag moves from bit 6 to bit 7.
            // Settings 89 (25 + 64) are saved as 25 + 128 = 153, and Load turns 153 back into 25 +
            // 64 = 89.
            const uint8_t packed = static_cast<uint8_t>((set & 0x3F) | ((set & TAIL_IN_SIGHT) ? 0x80 : 0));
            CActionQueue* sub = d.m_Tail.m_pSubQueue;
            ok &= Fields(FieldWriter{s}, packed, d.m_Tail.m_Phase, d.m_Tail.m_LastPos);
            // Load reads a nested queue for every tail, so a missing one is written as a count of
            // 0, just like an empty queue.
            if (sub) ok &= sub->Save(s);
            else ok &= PutI16(s, 0);
            break;
        }
        case GOAL_CLOSE_COMBAT: {
            const uint32_t b = d.m_Combat.m_Bits;
            const uint8_t high = static_cast<uint8_t>((b >> 10) & 15), bit9 = static_cast<uint8_t>((b >> 9) & 1);
            const uint8_t low = static_cast<uint8_t>(b & 0xFF);
            // Bit 8 goes to bit 0 and bits 14-15 go to bits 1-2. For m_Bits 0xBD05 the four bytes
            // are high 15, bit9 0, low 5 and rest 1 | (2 << 1) = 5. Bits above 15 are not saved.
            const uint8_t rest = static_cast<uint8_t>(((b >> 8) & 1) | (((b >> 14) & 3) << 1));
            ok &= Fields(FieldWriter{s}, d.m_Combat.m_Phase, d.m_Combat.m_Count, high, d.m_Combat.m_ByteC, bit9, low,
                         d.m_Combat.m_ByteD, rest);
            break;
        }
        default: ok &= PlainFields(FieldWriter{s}, d, m_Kind); break;
    }
    // The flag byte comes last, after the fields of whatever kind, and Load expects it there.
    return ok & PutU8(s, m_Flags);
}

int CAction::Load(CBuffer& s) {
    uint8_t kind = 0;
    int ok = GetU8(s, kind);
    // The step takes the kind read with that kind's construction values, then the fields.
    FreeNested();
    // If the kind could not be read it is 0 here, which leaves a cleared payload with no nested
    // queue.
    m_Kind = kind;
    SetDefaults();
    CActionPayload& d = m_Data;
    switch (m_Kind) {
        case GOAL_TAIL: {
            uint8_t packed = 0;
            ok &= Fields(FieldReader{s}, packed, d.m_Tail.m_Phase, d.m_Tail.m_LastPos);
            // Replaces the constructed settings completely, so the default modes do not show
            // through.
            d.m_Tail.m_Settings = (packed & 0x3Fu) | ((packed & 0x80) ? TAIL_IN_SIGHT : 0u);
            // Tails nest only a level or two; a deeper chain is a damaged file, not a plan.
            if (g_LoadDepth >= kMaxTailDepth) return 0;
            // The guard above lets eight nested levels through and refuses the ninth. It returns
            // before this increment, so the counter stays balanced.
            ++g_LoadDepth;
            // SetDefaults has just made this queue, so it exists and is empty, and the steps read
            // are the only ones in it.
            ok &= d.m_Tail.m_pSubQueue->Load(s);
            --g_LoadDepth;
            break;
        }
        case GOAL_CLOSE_COMBAT: {
            uint8_t high = 0, bit9 = 0, low = 0, rest = 0;
            ok &= Fields(FieldReader{s}, d.m_Combat.m_Phase, d.m_Combat.m_Count, high, d.m_Combat.m_ByteC, bit9, low,
                         d.m_Combat.m_ByteD, rest);
            // Reverses the split in Save: low 5, rest 5, bit9 0 and high 15 give 0x5 + 0x100 +
            // 0x3C00 + 0x8000 = 0xBD05.
            d.m_Combat.m_Bits = low | ((rest & 1u) << 8) | ((bit9 & 1u) << 9) | ((high & 15u) << 10) |
                                (((rest >> 1) & 3u) << 14);
            break;
        }
        default: ok &= PlainFields(FieldReader{s}, d, m_Kind); break;
    }
    return ok & GetU8(s, m_Flags);
}

namespace {

// SaveRefs and LoadRefs both skip the kinds that are not listed, writing and reading nothing for
// them. Adding a kind here therefore changes the saved form.
bool HasReference(uint8_t kind) {
    switch (kind) {
        case GOAL_SHOOT: case GOAL_FLEE: case GOAL_TAIL: case GOAL_VEHICLE: case GOAL_MOVE_TO_TARGET:
        case GOAL_WAIT_NEAR: case GOAL_CLOSE_COMBAT: case GOAL_HOLD:
            return true;
        default: return false;
    }
}

}  // namespace

// Writes a presence word and, only if an object is set, its id: 4 bytes for null, 8 otherwise.
// Only the step's own reference is handled; a tail's nested steps are not visited.
int CAction::SaveRefs(CBuffer& s) {
    if (!HasReference(m_Kind)) return 1;
    CMapObject* o = GetObject();
    if (!o) return PutI32(s, 0);
    return AllInOrder({PutI32(s, 1), PutI32(s, MapObjectId(o))});
}

// The step must already have its kind from Load, since that decides whether anything is read. The
// id is looked up in the current city, so the object has to be there by now.
int CAction::LoadRefs(CBuffer& s) {
    if (!HasReference(m_Kind)) return 1;
    int32_t present = 0, id = 0;
    int ok = GetI32(s, present);
    CMapObject* o = nullptr;
    if (ok && present) {
        ok &= GetI32(s, id);
        if (ok) o = Resolve(id);
    }
    // Runs after a failed read too, so the step ends with null rather than an old pointer.
    SetObject(o);
    return ok;
}

// An object that is neither an entity nor a vehicle gives 0, the same as null.
int32_t MapObjectId(const CMapObject* o) {
    if (!o) return 0;
    if (const CEntity* e = dynamic_cast<const CEntity*>(o)) return e->m_Id;
    if (const CVehicle* v = dynamic_cast<const CVehicle*>(o)) return v->m_Id;
    return 0;
}

// ---- the queue ----

CActionQueue::~CActionQueue() { Clear(); }

// The queue takes ownership. The step must not be linked in any queue, because its links are
// overwritten without telling the old neighbours. In an empty queue it becomes the tail as well.
void CActionQueue::PushFront(CAction* a) {
    if (!a) return;
    a->m_pPrev = nullptr;
    a->m_pNext = m_pHead;
    if (m_pHead) m_pHead->m_pPrev = a;
    else m_pTail = a;
    m_pHead = a;
    ++m_nCount;
}

void CActionQueue::PushBack(CAction* a) {
    if (!a) return;
    a->m_pNext = nullptr;
    a->m_pPrev = m_pTail;
    if (m_pTail) m_pTail->m_pNext = a;
    else m_pHead = a;
    m_pTail = a;
    ++m_nCount;
}

// The step named by after must belong to this queue. That isn't checked, and another queue's step
// would upset the ends and counts of both.
void CActionQueue::InsertAfter(CAction* after, CAction* a) {
    if (!a) return;
    if (!after) return PushFront(a);
    a->m_pPrev = after;
    a->m_pNext = after->m_pNext;
    if (after->m_pNext) after->m_pNext->m_pPrev = a;
    else m_pTail = a;
    after->m_pNext = a;
    ++m_nCount;
}

CAction* CActionQueue::PopFront() {
    CAction* a = m_pHead;
    if (!a) return nullptr;
    m_pHead = a->m_pNext;
    if (m_pHead) m_pHead->m_pPrev = nullptr;
    else m_pTail = nullptr;
    // Clearing the links lets the step be deleted or pushed elsewhere without trace of this queue.
    a->m_pNext = a->m_pPrev = nullptr;
    --m_nCount;
    return a;
}

int CActionQueue::Remove(CAction* a) {
    if (!a) return 0;
    // The search proves membership before anything is relinked, so a step of another queue leaves
    // both queues unchanged. The cost grows with the queue's length.
    CAction* c = m_pHead;
    while (c && c != a) c = c->m_pNext;
    if (!c) return 0;
    if (a->m_pPrev) a->m_pPrev->m_pNext = a->m_pNext;
    else m_pHead = a->m_pNext;
    if (a->m_pNext) a->m_pNext->m_pPrev = a->m_pPrev;
    else m_pTail = a->m_pPrev;
    a->m_pNext = a->m_pPrev = nullptr;
    --m_nCount;
    return 1;
}

void CActionQueue::Drop(CAction* a) {
    if (Remove(a)) delete a;
}

void CActionQueue::Clear() {
    while (CAction* a = PopFront()) delete a;
}

void CActionQueue::Assign(const CActionQueue& o) {
    // Clear would otherwise destroy the steps about to be copied.
    if (this == &o) return;
    Clear();
    for (CAction* a = o.m_pHead; a; a = a->m_pNext) {
        // Starts as a walk and takes its real kind in CopyFrom. If the pool can give no node, the
        // copy ends early with the steps made so far.
        CAction* copy = new CAction;
        if (!copy) break;
        copy->CopyFrom(*a);
        PushBack(copy);
    }
}

int CActionQueue::GetFirst(CAction*& cursor) const {
    cursor = m_pHead;
    return cursor != nullptr;
}

// At the end the cursor stays null, so calling again is harmless. Remove clears a step's links, so
// fetch the next step before removing the one under the cursor.
int CActionQueue::GetNext(CAction*& cursor) const {
    if (cursor) cursor = cursor->m_pNext;
    return cursor != nullptr;
}

int CActionQueue::Save(CBuffer& s) {
    // Load reads exactly this many steps, so m_nCount must match the chain. That is why every
    // method that links or unlinks a step also adjusts it.
    int ok = PutI16(s, m_nCount);
    for (CAction* a = m_pHead; a; a = a->m_pNext) ok &= a->Save(s);
    return ok;
}

int CActionQueue::Load(CBuffer& s) {
    int16_t n = 0;
    int ok = GetI16(s, n);
    if (!ok) return 0;
    // A count the stream cannot hold (each step takes at least two bytes) is damage.
    for (int i = 0; i < n; ++i) {
        CAction* a = new CAction;
        if (!a) return 0;
        const int read = a->Load(s);
        ok &= read;
        // Linked even when its read failed, so that the queue owns it and will free it. The loop
        // then stops, which also ends a count larger than the stream can supply. A negative count
        // reads no steps.
        PushBack(a);
        if (!read) break;
    }
    return ok;
}

void CActionQueue::Hurry() {
    for (CAction* a = m_pHead; a;) {
        // Taken first because Drop may return this step to the pool.
        CAction* next = a->m_pNext;
        if (a->m_Kind == GOAL_STOP) Drop(a);
        else if (a->m_Kind == GOAL_WALK) a->m_Data.m_Walk.m_Speed = 1;
        a = next;
    }
}

// ---- pushers ----

void CActionQueue::PushFrontWait(int mode, int duration) {
    CAction* a = new CAction(GOAL_STOP);
    if (!a) return;
    a->m_Data.m_Stop.m_Mode = static_cast<uint8_t>(mode);
    // Only mode 0 counts down, so any other mode starts at 0 and the duration passed in is
    // ignored.
    a->m_Data.m_Stop.m_nDuration = static_cast<int16_t>(mode == 0 ? duration : 0);
    PushFront(a);
}

void CActionQueue::PushFrontWaitFor(int mode, int duration, CMapObject* object) {
    CAction* a = new CAction(GOAL_WAIT_NEAR);
    if (!a) return;
    a->m_Data.m_WaitNear.m_Mode = static_cast<uint8_t>(mode);
    a->m_Data.m_WaitNear.m_nDuration = static_cast<int16_t>(mode == 0 ? duration : 0);
    a->m_Data.m_WaitNear.m_pTarget = object;
    PushFront(a);
}

void CActionQueue::PushFrontShoot(CMapObject* object) {
    CAction* a = new CAction(GOAL_SHOOT);
    if (!a) return;
    a->m_Data.m_Shoot.m_pTarget = object;
    // Takes the end of the first walk leg in running order. With no walk queued, the position
    // keeps its construction value.
    for (CAction* c = m_pHead; c; c = c->m_pNext)
        if (c->m_Kind == GOAL_WALK) {
            a->m_Data.m_Shoot.m_LastPos = c->m_Data.m_Walk.m_EndPos;
            break;
        }
    PushFront(a);
}

void CActionQueue::PushFrontThrow(const CMapPos& pos, uint8_t valueA, uint8_t valueB) {
    CAction* a = new CAction(GOAL_THROW);
    if (!a) return;
    a->m_Data.m_Throw.m_Pos = pos;
    a->m_Data.m_Throw.m_ValueA = valueA;
    a->m_Data.m_Throw.m_ValueB = valueB;
    PushFront(a);
}

void CActionQueue::PushFrontSubQueue(CMapObject* object, const CMapPos& pos, int tailMode, int startMode) {
    CAction* a = new CAction(GOAL_TAIL);
    if (!a) return;
    a->m_Data.m_Tail.m_pTarget = object;
    a->m_Data.m_Tail.m_LastPos = pos;
    // Replaces the default modes and clears the in-sight bit. Each mode is cut to three bits so it
    // can't spill into its neighbour: tail mode 2 with start mode 4 gives 2 | (4 << 3) = 34.
    a->m_Data.m_Tail.m_Settings = (static_cast<uint32_t>(tailMode) & 7u) |
                                  ((static_cast<uint32_t>(startMode) & 7u) << TAIL_START_SHIFT);
    PushFront(a);
}

void CActionQueue::PushFrontHold(CMapObject* object) {
    CAction* a = new CAction(GOAL_HOLD);
    if (!a) return;
    a->m_Data.m_Hold.m_pTarget = object;
    PushFront(a);
}

void CActionQueue::ReplaceHeadWithRide(CMapObject* vehicle) {
    // Only a walk leg at the head can become a ride.
    if (!m_pHead || m_pHead->m_Kind != GOAL_WALK) return;
    CAction* leg = PopFront();
    // Copied out before the leg is deleted, since its node may be reused by the very next
    // allocation.
    const CMapPos end = leg->m_Data.m_Walk.m_EndPos;
    delete leg;
    // The ride is pushed before the approach so that the approach ends up at the head and runs
    // first. The node just freed guarantees this allocation succeeds; only the second one can
    // fail, which would leave the ride alone at the head.
    if (CAction* ride = new CAction(GOAL_VEHICLE)) {
        ride->m_Data.m_Vehicle.m_pVehicle = vehicle;
        ride->m_Data.m_Vehicle.m_Destination = end;
        PushFront(ride);
    }
    if (CAction* go = new CAction(GOAL_MOVE_TO_TARGET)) {
        go->m_Data.m_MoveTo.m_pTarget = vehicle;
        go->m_Data.m_MoveTo.m_bNear = 1;
        PushFront(go);
    }
}
