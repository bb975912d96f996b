// COrderGroup: the proposals of one plan number that one lieutenant and his team take on in a
// computer gang's week, with what they need; made and freed by the gang's allocation.
#pragma once

#include <cstdint>

#include "ai/goal.h"
#include "foundation/list.h"

class CLieutenant;

/// The skill bits an order type asks of its people (bit i = skill i); 0 for none.
int OrderSkillMask(int orderType);
/// The order type's base priority in the city's order-type table (0 without a table).
int OrderBasePriority(int orderType);
/// Area orders: their area can be cut down to fit the week.
inline bool IsAreaOrder(int t) {
    return t == 7 || t == 12 || t == 15 || t == 18 || t == 19;
}

class COrderGroup {
public:
    COrderGroup() = default;
    ~COrderGroup() { m_Proposals.DeleteAll(); }
    COrderGroup(const COrderGroup&) = delete;
    COrderGroup& operator=(const COrderGroup&) = delete;

    /// The largest need afresh, and the wanted people and skills of every proposal added.
    void Assess();

    CLieutenant* m_pLeader = nullptr;
    int32_t m_PlanNumber = 0;
    CList<CGoalOrder> m_Proposals;  // owned
    int16_t m_Wanted = 0;
    int16_t m_LargestNeed = 0;
    int16_t m_SkillMask = 0;
    int32_t m_Time = 0;
    int32_t m_Size = 0;
};
