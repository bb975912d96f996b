// CGoalTree: the computer player's tree of goals that each gang holds. Here only what the gang
// object needs of it: a tree started for its gang, cleared with it, and saved as an empty form.
#pragma once

#include <cstdint>

class CBuffer;
class CGangLeader;

class CGoalTree {
public:
    /// Binds the tree to its gang for a new planning run.
    void Start(CGangLeader* gang) { m_pGang = gang; }
    /// Drops every goal and unbinds the tree from its gang.
    void Clear() {
        m_pGang = nullptr;
        m_GoalCount = 0;
    }
    /// The saved form of an empty tree: a goal count of 0.
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);

    CGangLeader* m_pGang = nullptr;
    int32_t m_GoalCount = 0;
};
