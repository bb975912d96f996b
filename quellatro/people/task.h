// Orders and tasks. An order says what a person is to do (an order type, a target object or
// position, an area, a stage counter and flags); a task is an order with the plan of action
// steps that carries it out; a task list queues tasks for persons who keep work waiting.
#pragma once

#include <cstdint>

#include "foundation/bit_grid.h"
#include "foundation/map_pos.h"
#include "people/action.h"

class CBuffer;
class CMapObject;

/// Bits of COrder::m_Flags.
enum : uint32_t {
    ORDER_FOUR_STAGES = 1u << 2,  ///< types 25, 27, 28: four stages instead of three
    ORDER_TRANSIT = 1u << 3,      ///< the walk legs may ride vehicles
    ORDER_RUN = 1u << 4,          ///< walk legs run; walking cost halved
    ORDER_TEAM = 1u << 5,         ///< queued with a team leader
    ORDER_STAGE_SHIFT = 10,
    ORDER_STAGE_MASK = 31u << ORDER_STAGE_SHIFT,
};

class COrder {
public:
    /// Flag bit 5 from `team`; a fresh id from the order counter when `takeId` is non-zero.
    explicit COrder(int team = 0, int takeId = 0);
    COrder(const COrder& other) = default;
    COrder& operator=(const COrder& other) = default;
    ~COrder() = default;

    void CopyTo(COrder& other) const { other = *this; }
    /// Seen-by count, target position and object, value C, type and area alike.
    int operator==(const COrder& other) const;

    int Save(CBuffer& s);
    int Load(CBuffer& s);
    /// An order a peer sent: the saved form followed by its target reference. Only the map's
    /// grid sizes, order types the game knows and targets of a kind the type allows are taken;
    /// any other message gives 0 and leaves the order as it was. The first id and the counter
    /// of the message are read and dropped.
    int LoadFromMessage(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world file's record (plan_world.cpp); references as in the saved game.
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);

    /// 1 without a target or with a living one; a replaced target is followed by its id.
    int CheckTarget();
    CMapPos GetTargetPosition() const;
    /// 2 when another gang holds the order's place, 1 when `gang` does, else 3.
    int CheckTerritory(int gang) const;
    /// Clock units the order takes from `from`; -1 for a type-0 walk longer than a day.
    int32_t GetEffort(const CMapPos& from, int fast);
    /// Drops area cells until the effort fits in a day; 0 when the area runs out.
    int32_t FitArea(const CMapPos& from, int fast);
    static int32_t GetAreaRate(int type);
    int IsComplete() const;

    int GetStage() const { return static_cast<int>((m_Flags & ORDER_STAGE_MASK) >> ORDER_STAGE_SHIFT); }
    void SetStage(int stage) {
        m_Flags = (m_Flags & ~ORDER_STAGE_MASK) | ((static_cast<uint32_t>(stage) & 31u) << ORDER_STAGE_SHIFT);
    }

    uint16_t m_nId = 0;
    uint16_t m_nFirstId = 0;
    uint16_t m_nParamA = 0;
    uint32_t m_Flags = 0;
    uint8_t m_Type = 0;
    uint8_t m_Priority = 0;
    uint8_t m_ParamB = 0;
    CMapPos m_TargetPos;
    CMapObject* m_pTarget = nullptr;
    int32_t m_nSeenBy = 0;
    uint8_t m_ParamC = 16;
    CBitGrid m_Area;
    CBitGrid m_AreaB;
    uint8_t m_ParamD = 13;
    uint8_t m_ParamE = 0;
    CMapPos m_PosB;

private:
    int LoadFields(CBuffer& s, bool keepIds);
    int32_t VisitArea(const CBitGrid& blocks, const CMapPos& from, int fast, int perBlockBase, const CBitGrid* tiles);
};

namespace orderflags {
/// Flag bits 0-7 in their stored order (4, 0, 1, 2, 5, 3, 6, 7 from the byte's bit 7 down).
uint8_t PackFlagsA(uint32_t flags);
/// Flag bits 8, 9, the 5-bit stage and bit 15.
uint8_t PackFlagsB(uint32_t flags);
/// The two stored bytes back into bits 0-15; bits 16-31 come from `keepHigh`.
uint32_t UnpackFlags(uint8_t a, uint8_t b, uint32_t keepHigh);
}  // namespace orderflags

/// The bytes FormatOrderTypeName writes at most, its NUL included: every caller's buffer.
inline constexpr int kOrderTypeNameSize = 64;
/// Writes the order type's name, cut to kOrderTypeNameSize - 1 characters.
void FormatOrderTypeName(char* buffer, int type);

/// An order and the plan that carries it out.
class CTask {
public:
    CTask();
    virtual ~CTask() = default;
    CTask(const CTask&) = delete;
    /// The other task's order and a copy of its steps; `m_bPlanned` keeps its value.
    CTask& operator=(const CTask& other);

    int SetOrder(const COrder& order);
    /// Builds the steps of the standard order types from `from`; 0 for the others.
    int Plan(const CMapPos& from);
    int CheckTarget() { return m_Order.CheckTarget(); }

    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world file's record (plan_world.cpp); references as in the saved game.
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);

    COrder m_Order;
    int32_t m_bPlanned = 0;
    CActionQueue m_Steps;
    CTask* m_pNext = nullptr;
    CTask* m_pPrev = nullptr;
};

/// Queued tasks, owned; a listed task holds no steps.
class CTaskList {
public:
    CTaskList() = default;
    virtual ~CTaskList() { DeleteAll(); }
    CTaskList(const CTaskList&) = delete;
    CTaskList& operator=(const CTaskList& other);

    void DeleteAll();
    int PushFront(CTask* t);
    int PushBack(CTask* t);
    int Remove(CTask* t);
    CTask* PopFront();
    int GetFirst(CTask*& cursor) const;
    int GetNext(CTask*& cursor) const;
    int32_t GetCount() const { return m_nCount; }
    int Contains(const CTask* t) const;
    /// Drops every task whose target died or vanished; 1.
    int CheckTargets();

    int Save(CBuffer& s);
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s);
    int LoadRefs(CBuffer& s);
    /// The world file's record (plan_world.cpp); references as in the saved game.
    int LoadWorld(CBuffer& s);
    int SaveWorld(CBuffer& s);

    CTask* m_pHead = nullptr;
    CTask* m_pTail = nullptr;
    int32_t m_nCount = 0;
};
