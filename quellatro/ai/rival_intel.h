// CRivalIntel: what a gang knows of one rival gang: the blocks where it knows the rival's
// places (widened by a block), the rival's premises, run and owned buildings and members it
// knows, and how the rival's income looks from outside.
#pragma once

#include <cstdint>

#include "foundation/bit_grid.h"
#include "foundation/list.h"

class CGangMember;
class CMapTile;

class CRivalIntel {
public:
    CRivalIntel();
    ~CRivalIntel() = default;
    CRivalIntel(const CRivalIntel&) = delete;
    CRivalIntel& operator=(const CRivalIntel&) = delete;

    /// Rebuilds the record of rival b from what observer gang a knows.
    void Update(int observer, int rival);
    /// The rival's main income as the planner rates it, with its status code 54..57; 0 (code
    /// 56) for a gang without a leader.
    int32_t RateIncome(int rival);

    int32_t m_StatusCode = 56;
    CBitGrid m_KnownTerritory;
    // None of the lists owns its elements.
    CList<CMapTile> m_KnownPremises;
    CList<CMapTile> m_KnownRunBuildings;
    CList<CGangMember> m_KnownMembers;
    CList<CMapTile> m_KnownOwnedBuildings;
};
