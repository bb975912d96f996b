// The working lists of one planning pass over a team's orders, shared by the scheduling on
// paper and the planner that carries it out.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/list.h"
#include "gang/lieutenant.h"

/// The orders that one assigned leader carries out, with his car and his start.
struct CTeamOrderGroup {
    CGangMember* m_pLeader = nullptr;
    CVehicle* m_pVehicle = nullptr;
    int16_t m_Size = 0;  ///< the most people among its orders, less one
    CList<CTeamOrder> m_Orders;
    CMapPos m_Start;
};

struct CTeamPass {
    CTeamPass() = default;
    CTeamPass(const CTeamPass&) = delete;
    CTeamPass& operator=(const CTeamPass&) = delete;
    ~CTeamPass() {
        for (CTeamOrderGroup* g : m_Groups) delete g;
        for (CTeamOrder* o : m_Pieces) delete o;
    }

    CList<CTeamOrder> m_Work, m_Assigned, m_FullWeek;
    CList<CTeamOrder> m_Slots[4];  ///< A, B, C, D by flag bits 1 and 8
    std::vector<CTeamOrderGroup*> m_Groups;
    /// Pieces made by the area split, owned by the pass.
    std::vector<CTeamOrder*> m_Pieces;
    int32_t m_FullWeekPeople = 0;
    int32_t m_GroupPeople = 0;
    CMapPos m_Base;
};

/// A human player's gang: he arms his people himself and gathers his teams before they set out.
bool IsHumanTeam(const CLieutenant& l);
/// Order types whose amount is cash, whose people all need weapons, that need a bomb.
inline bool IsMoneyOrder(int t) { return t == 6 || t == 8 || t == 9 || t == 17; }
inline bool IsArmedOrder(int t) { return t == 23 || t == 26; }
/// The slot list of an unassigned order by its flag bits 1 and 8.
int SlotListOf(const COrder& o);
/// Orderings of the team's lists (CList::Sort comparisons).
int32_t CompareTeamKeys(CTeamOrder* const* pivot, CTeamOrder* const* other, void*);
int32_t CompareTeamLeaders(CTeamOrder* const* pivot, CTeamOrder* const* other, void*);
int32_t CompareForRepair(CTeamOrder* const* pivot, CTeamOrder* const* other, void*);
/// Assigned orders sorted by leader, cut into groups, each with a car while cars last and its
/// start; the group people counted. 0 when a leader is not in the team.
int FormGroups(CLieutenant& l, CTeamPass& pass);
/// Each order's car note cleared and the order sent to its list, on the base's effort.
void SortIntoLists(CLieutenant& l, CTeamPass& pass, CTeamOrder* o, int32_t effort);

/// The list's elements as they stand, for walks that unlink or delete them.
template <class T>
std::vector<T*> SnapshotOf(const CList<T>& list) {
    std::vector<T*> out;
    for (const CListNode<T>* n = list.m_Head; n; n = n->m_Next)
        if (n->m_Element) out.push_back(n->m_Element);
    return out;
}
