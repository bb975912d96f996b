// CConditionTreeStore: the city's small decision trees of 8-byte records that a scenario's world
// file carries and the saved game keeps. Each record measures one figure of a gang against
// another, sorts it below, inside or above a range and names for each the next record or a
// lettered outcome. The store is loaded, saved and freed as it was read; the walk gives the
// records their meaning.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "foundation/bit_grid.h"

class CBuffer;
class CGangLeader;

/// One tree: its id (kept, not used to find it), its records and the mark set while it is walked.
struct CConditionTree {
    uint8_t m_Id = 0;
    uint8_t m_bBusy = 0;
    std::vector<std::array<uint8_t, 8>> m_Records;
};

class CConditionTreeStore {
public:
    /// Outcome letters as the walk gives them; a starred letter adds 4.
    enum : int { kLetterY = 0, kLetterC = 1, kLetterX = 2, kLetterU = 3, kNoResult = 3 };

    /// Tree count, then each tree's id, record count and records; the store keeps its trees
    /// unless the whole store reads back.
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    int GetTreeCount() const { return static_cast<int>(m_Trees.size()); }
    const CConditionTree* GetTree(int n) const;

    /// Walks tree n (from 1) in the context of gangs A, B and C: 0..7, 3 also for no result.
    int Walk(int n);
    /// The record's outcome: 0 below, 1 inside, 2 above the range, 3 none (kinds 5 and 8 give
    /// theirs directly).
    int Measure(const std::array<uint8_t, 8>& record);
    /// Strength of gang b against gang a, 0..255.
    static int Strength(CGangLeader* a, CGangLeader* b);

    // The evaluation context.
    CGangLeader* m_pGangA = nullptr;
    CGangLeader* m_pGangB = nullptr;
    CGangLeader* m_pGangC = nullptr;
    CBitGrid m_Area;
    int32_t m_Mode = 0;
    int32_t m_Value = 0;
    const std::array<uint8_t, 8>* m_pCurrent = nullptr;
    std::vector<CConditionTree> m_Trees;
};
