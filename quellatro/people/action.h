// A person's plan: the action steps ("goals") it carries out one after another, and the
// queue that holds them. Plans are built back to front: every planner pushes at the head, so
// the step pushed last runs first. Steps come from a pool of their own and are never taken
// from the general heap one by one. The walk planners (walk_plan.cpp) fill a queue with walk
// legs; what each kind does tick by tick belongs to the person classes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/map_pos.h"

class CBuffer;
class CMapObject;
class CActionQueue;

/// Step kinds.
enum ActionKind : uint8_t {
    GOAL_STOP = 1,
    GOAL_WALK = 2,
    GOAL_SHOOT = 3,
    GOAL_DIE = 4,
    GOAL_FLEE = 5,
    GOAL_TAIL = 6,
    GOAL_SCAN = 7,
    GOAL_THROW = 8,
    GOAL_FIRE = 9,
    GOAL_VEHICLE = 10,
    GOAL_MOVE_TO_TARGET = 11,
    GOAL_WAIT_NEAR = 12,
    GOAL_CLOSE_COMBAT = 13,
    GOAL_GESTURE = 14,
    GOAL_HOLD = 15,
};

/// Bits of CAction::m_Flags.
enum : uint8_t {
    ACTION_EXACT = 1,   ///< a walk leg that must end exactly at its end (into or out of a building)
    ACTION_SHAPED = 2,  ///< a walk leg already changed by corner cutting or merging
};

/// Bits of a tail goal's settings word.
enum : uint32_t {
    TAIL_MODE_MASK = 7,
    TAIL_START_SHIFT = 3,
    TAIL_IN_SIGHT = 1u << 6,
};

struct CStopGoal {
    int16_t m_nDuration;
    uint8_t m_Mode;  ///< 0 count the duration down; 1 wait until the duration is set to 1
};
struct CWalkGoal {
    int8_t m_dx;
    int8_t m_dy;
    CMapPos m_EndPos;
    uint8_t m_Speed;  ///< 0 walk, 1 run
    uint8_t m_bTransit;
};
struct CShootGoal {
    CMapObject* m_pTarget;
    uint8_t m_Phase;
    uint8_t m_Count;
    CMapPos m_LastPos;
};
struct CDieGoal {
    int8_t m_dx;
    int8_t m_dy;
    uint8_t m_State;
};
struct CFleeGoal {
    CMapObject* m_pSource;
    int8_t m_dx;
    int8_t m_dy;
    uint8_t m_bActive;
};
struct CTailGoal {
    CMapObject* m_pTarget;
    CActionQueue* m_pSubQueue;  ///< owned: the legs the tail is walking now
    CMapPos m_LastPos;
    uint32_t m_Settings;  ///< bits 0-2 tail mode, 3-5 start mode, 6 target in sight
    uint8_t m_Phase;
};
struct CScanGoal {
    uint8_t m_SearchA;
    uint8_t m_SearchB;
};
struct CThrowGoal {
    CMapPos m_Pos;
    uint8_t m_State;
    uint8_t m_ValueA;
    uint8_t m_ValueB;
};
struct CFireGoal {
    uint32_t m_Reserved;
    int8_t m_dx;
    int8_t m_dy;
    uint8_t m_Count;
};
struct CVehicleGoal {
    CMapObject* m_pVehicle;
    uint8_t m_Phase;  ///< 1 getting in, 2 travelling, 3 getting out
    uint8_t m_ByteA;
    uint8_t m_ByteB;
    CMapPos m_Destination;
    uint8_t m_ByteC;
};
struct CMoveToTargetGoal {
    CMapObject* m_pTarget;
    int8_t m_StepX;
    int8_t m_StepY;
    uint8_t m_bNear;
    uint8_t m_Countdown;
};
struct CWaitNearGoal {
    int16_t m_nDuration;
    uint8_t m_Mode;
    CMapObject* m_pTarget;
};
struct CCloseCombatGoal {
    CMapObject* m_pPartner;
    uint8_t m_Phase;
    uint8_t m_Count;
    uint8_t m_ByteC;
    uint8_t m_ByteD;
    uint32_t m_Bits;  ///< bits 0-2, 8, 9 flags; 3-7 facing at the start; 10-13 a 4-bit value; 14-15
};
struct CGestureGoal {
    uint8_t m_Variant;
    uint8_t m_ByteA;
    uint8_t m_ByteB;
};
struct CHoldGoal {
    int16_t m_nCount;
    uint8_t m_Byte;
    CMapObject* m_pTarget;
};

/// The payload shared by the kinds; the kind byte says which member is live.
union CActionPayload {
    CActionPayload() : m_Raw{} {}
    CStopGoal m_Stop;
    CWalkGoal m_Walk;
    CShootGoal m_Shoot;
    CDieGoal m_Die;
    CFleeGoal m_Flee;
    CTailGoal m_Tail;
    CScanGoal m_Scan;
    CThrowGoal m_Throw;
    CFireGoal m_Fire;
    CVehicleGoal m_Vehicle;
    CMoveToTargetGoal m_MoveTo;
    CWaitNearGoal m_WaitNear;
    CCloseCombatGoal m_Combat;
    CGestureGoal m_Gesture;
    CHoldGoal m_Hold;
    uint8_t m_Raw[32];
};

/// One step of a plan, from the step pool.
class CAction {
public:
    /// A walk leg with the construction values.
    CAction();
    /// A step of that kind with its construction values; a kind outside 1..15 keeps only the
    /// cleared payload.
    explicit CAction(int kind);
    virtual ~CAction();
    CAction(const CAction&) = delete;
    CAction& operator=(const CAction&) = delete;

    /// A cleared node from the pool; null only when no block can be had.
    static void* operator new(size_t bytes) noexcept;
    static void operator delete(void* node);
    /// The pool's free-list head, registered with the pool registry at session start.
    static void** FreeListHead();

    /// Copies the flag byte, the kind and that kind's fields (not the links); a tail goal gets
    /// its own copy of the nested steps.
    void CopyFrom(const CAction& other);
    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world file's record (plan_world.cpp); references as in the saved game.
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);

    /// Reshapes one step for a walker who will be at r when the step starts (walk_plan.cpp);
    /// 0 only when the walker has no position. A diagonal leg re-planned into several links
    /// the extra legs into its owner ahead of itself.
    int Refine(const CMapPos& r, CActionQueue* owner = nullptr);

    /// The object the step refers to (target, source, partner or vehicle), or null.
    CMapObject* GetObject() const;
    void SetObject(CMapObject* o);
    int IsWalk() const { return m_Kind == GOAL_WALK; }
    /// The step's name as the debug inspector shows it ("Walk Goal", ...).
    static const char* KindName(int kind);

    uint8_t m_Flags = 0;
    uint8_t m_Kind = GOAL_WALK;
    CActionPayload m_Data;
    CAction* m_pNext = nullptr;
    CAction* m_pPrev = nullptr;

private:
    void SetDefaults();
    /// Deletes a tail goal's nested queue.
    void FreeNested();
};

/// The steps of a plan; the head runs next. The queue owns its steps.
class CActionQueue {
public:
    CActionQueue() = default;
    virtual ~CActionQueue();
    CActionQueue(const CActionQueue&) = delete;
    CActionQueue& operator=(const CActionQueue&) = delete;

    void PushFront(CAction* a);
    void PushBack(CAction* a);
    /// The head step, unlinked (the caller owns it); null when empty.
    CAction* PopFront();
    CAction* Front() const { return m_pHead; }
    /// Unlinks a step of this queue (1) without deleting it; 0 when it is not queued here.
    int Remove(CAction* a);
    void Clear();
    /// Clear, then a copy of every step of the other queue in order.
    void Assign(const CActionQueue& other);
    int GetFirst(CAction*& cursor) const;
    int GetNext(CAction*& cursor) const;
    int GetCount() const { return m_nCount; }
    /// A count (i16) and that many steps in the saved form, appended.
    int Load(CBuffer& s);
    /// The count (i16) and every step from the head.
    int Save(CBuffer& s);
    /// The world file's record (plan_world.cpp).
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);
    /// Every stop step goes; every walk leg runs.
    void Hurry();
    /// Links a step in after another of this queue (at the head when after is null).
    void InsertAfter(CAction* after, CAction* a);

    // Pushers: each makes a step and links it in at the head.
    void PushFrontWait(int mode, int duration);
    void PushFrontWaitFor(int mode, int duration, CMapObject* object);
    void PushFrontShoot(CMapObject* object);
    void PushFrontThrow(const CMapPos& pos, uint8_t valueA, uint8_t valueB);
    void PushFrontSubQueue(CMapObject* object, const CMapPos& pos, int tailMode, int startMode);
    void PushFrontHold(CMapObject* object);
    /// The head walk leg becomes: walk to the vehicle, ride it, walk on to the leg's end.
    void ReplaceHeadWithRide(CMapObject* vehicle);

    // Walk planning (walk_plan.cpp).
    int PlanWalk(const CMapPos& from, const CMapPos& to, int speed, int transit);
    int PlanDirectWalk(const CMapPos& from, const CMapPos& to, int speed, int exact);
    int PlanAcrossRiver(const CMapPos& from, const CMapPos& to, int speed, int transit, int strict);
    int PlanAroundBand(const CMapPos& from, const CMapPos& to, int speed, int transit, int strict);
    int PlanStreetWalk(const CMapPos& from, const CMapPos& to, int speed, int transit, int strict);
    void SmoothWalk(const CMapPos& walker);
    void MergeLegs(const CMapPos& walker);
    void RemoveEmptyLegs();
    void StraightenLegs(const CMapPos& walker);
    int RefineWalk(const CMapPos& walker);
    int ReplanFirstWalk(const CMapPos& walker);

    int16_t m_nCount = 0;
    CAction* m_pHead = nullptr;
    CAction* m_pTail = nullptr;
    int32_t m_bInBand = 0;

private:
    /// Unlinks and deletes a step of this queue.
    void Drop(CAction* a);
};

/// The crossing point of the river for a walk from `from` to `to`; 0 when no bridge is found.
int FindFootBridge(const CMapPos& from, const CMapPos& to, CMapPos& out);

/// The position moved by sub-units, carried into the tiles (walk_plan.cpp).
CMapPos MovedBy(const CMapPos& p, int dx, int dy);

/// A map object's id as saved references carry it (a vehicle's vehicle id); 0 for null.
int32_t MapObjectId(const CMapObject* o);
