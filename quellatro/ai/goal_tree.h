// CGoalTree: the computer player's tree of goals that each gang holds. The root goal runs its
// subtree once per planning turn and collects the turn's order proposals; the tree keeps which
// goal types stand in it, hands out plan numbers and writes the planner's AI log while the
// diagnostic switch is on.
#pragma once

#include <cstdint>

#include "foundation/list.h"

class CBuffer;
class CGangLeader;
class CGoal;
class CGoalOrder;

inline constexpr int kGoalTypeCount = 61;

class CGoalTree {
public:
    CGoalTree() = default;
    virtual ~CGoalTree();
    CGoalTree(const CGoalTree&) = delete;
    CGoalTree& operator=(const CGoalTree&) = delete;

    /// Makes the tree the gang's with a new root of the type and value (the old root goes).
    void Start(int type, CGangLeader* gang, int32_t value);
    /// Deletes the root, clears the type flags and the plan counter; the gang stays.
    void Clear();
    /// One planning turn: the root's pass into the list; its answer (0 without a root).
    uint8_t RunTurn(CList<CGoalOrder>& list);
    /// One line of the gang's AI log (only while the diagnostic switch is on).
    void Trace(const char* text);

    int Save(CBuffer& s) const;
    /// Reads the saved form; a damaged form gives 0 and leaves the tree as it was.
    int Load(CBuffer& s);
    int SaveRefs(CBuffer& s) const;
    /// The tree's gang must be its owner (or none): the goals count themselves on it.
    int LoadRefs(CBuffer& s, const CGangLeader* owner);
    void Revalidate();
    /// The world file's form: the root and its subtree, the type flags and the counter; the
    /// references the gang and the goals'.
    int SaveWorld(CBuffer& s);
    int LoadWorld(CBuffer& s);
    int SaveWorldRefs(CBuffer& s);
    int LoadWorldRefs(CBuffer& s);

    CGangLeader* m_pGang = nullptr;
    int32_t m_PlanCounter = 0;
    uint8_t m_TypeFlags[kGoalTypeCount] = {};
    uint8_t m_bLawyerSearchDone = 0;
    uint8_t m_bAccountantSearchDone = 0;
    CGoal* m_pRoot = nullptr;  // owned
};

/// Appends the text to the gang's "AILog%d.txt" at once, only while the diagnostic switch is on.
void AiLog(int gang, const char* text);
/// The AI log buffer of a gang number 0..3 (the turn's text until it is appended to the file).
const char* GoalLogBuffer(int gang);
