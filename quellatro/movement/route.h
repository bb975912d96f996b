// Routes of the road vehicles: pooled route steps, the route list a vehicle drives from its
// head, and the drive order a vehicle keeps beside it. The route finder that fills a route
// over the street tiles is in route_search.h.
#pragma once

#include <cstdint>

#include "foundation/map_pos.h"

class CBuffer;
class CEntity;
class CMapObject;

/// What a route step asks of the vehicle.
enum RouteStepKind : uint8_t {
    ROUTE_DRIVE = 0,      ///< drive straight with (dx, dy) until the position
    ROUTE_MANOEUVRE = 1,  ///< run a manoeuvre of the vehicle script
    ROUTE_PARK = 2,       ///< stop and hold the street tile; value A 1: wait value B ticks
    ROUTE_HOLD = 3,       ///< end of the route: stand
    ROUTE_TRAM_STOP = 4,  ///< a tram's drive step that stops at the next tram-stop tile
};

/// One pooled step of a route. Taken with Alloc, given back with Free; never deleted.
struct CRouteStep {
    uint8_t m_Kind;
    CMapPos m_Pos;
    uint8_t m_ValueA;  ///< drive: 0; park: 1 = timed; manoeuvre: low byte of the number
    uint8_t m_ValueB;  ///< drive: parking flags; park: ticks left; manoeuvre: high byte
    int8_t m_Dx;
    int8_t m_Dy;
    uint32_t m_Reserved;
    CRouteStep* m_pNext;  ///< towards the tail (also the free-list link)
    CRouteStep* m_pPrev;  ///< towards the head

    /// A step from the pool, set up by Init; null only when memory runs out.
    static CRouteStep* Alloc();
    /// Puts a step back on the free list.
    static void Free(CRouteStep* step);
    /// The pool's free-list head, registered with the pool registry at session start.
    static void** FreeListHead();
    /// Steps on the free list.
    static int32_t FreeCount();

    /// Kind, values, heading and reserved 0, position unset, no links.
    void Init();
    /// Kind and position; the number or the values by kind; heading and reserved. No links.
    void CopyFrom(const CRouteStep& other);
    int Read(CBuffer* stream);
    int Write(CBuffer* stream) const;
    CRouteStep* GetNext() const { return m_pNext; }

    uint16_t GetManoeuvre() const { return static_cast<uint16_t>(m_ValueA | (m_ValueB << 8)); }
    void SetManoeuvre(uint16_t n) {
        m_ValueA = static_cast<uint8_t>(n);
        m_ValueB = static_cast<uint8_t>(n >> 8);
    }
};

/// A vehicle's steps, driven from the head. The route owns its linked steps.
class CRoute {
public:
    CRoute() = default;
    ~CRoute() { Clear(); }
    CRoute(const CRoute&) = delete;
    CRoute& operator=(const CRoute&) = delete;

    void PushFront(CRouteStep* step);
    void PushBack(CRouteStep* step);
    /// Unlinks the head (tail); null when empty.
    CRouteStep* PopFront();
    CRouteStep* PopBack();
    /// Links a step directly after another of this route (after == null: at the head).
    void InsertAfter(CRouteStep* after, CRouteStep* step);
    /// The n-th step from the head (from the tail); null past the end.
    CRouteStep* GetAt(int n) const;
    CRouteStep* GetFromBack(int n) const;
    /// Gives every step back to the pool.
    void Clear();
    /// Frees every step after the given one (which stays the tail).
    void CutAfter(CRouteStep* step);

    /// Step count, then each step from the head.
    int Save(CBuffer* stream) const;
    /// Appends the saved steps; AND of every read.
    int Load(CBuffer* stream);
    void AppendCopyOf(const CRoute& other);
    /// A pull-out manoeuvre (3) at the position.
    void AppendPullOut(const CMapPos& pos);
    /// The parking sequence: manoeuvre 4 when the reference lies on the same row or column
    /// but on another tile, manoeuvre 2, then the park step.
    void AppendParking(const CMapPos& pos, uint8_t timed, uint8_t ticks, const CMapPos& reference);

    /// Sub-positions of the drive steps by the turns they make; 0 on a piece without the turn.
    int AssignLanes(const CMapPos& startSub);
    /// A turn manoeuvre between every two drive steps that change axis; 0 on fewer than two
    /// steps or no drive step.
    int InsertTurns(const CMapPos& start);

    int32_t m_Count = 0;
    CRouteStep* m_pHead = nullptr;
    CRouteStep* m_pTail = nullptr;
};

/// How a vehicle is being driven (the modes are the driving code's), with its target.
class CDriveOrder {
public:
    CDriveOrder() = default;
    /// Mode; for mode 2 the destination and the packed fields (9 bytes in all).
    int Save(CBuffer* stream) const;
    int Load(CBuffer* stream);

    uint8_t m_Mode = 0;
    CMapObject* m_pTarget = nullptr;  ///< mode 2: an entity; mode 3: a vehicle
    CMapPos m_Destination;
    uint32_t m_Packed = 0;  ///< bits 0..2, 3..5, 6, 7, 8, 9, 10..15 as the driving code uses them
};
