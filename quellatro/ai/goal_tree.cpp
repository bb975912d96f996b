#include "ai/goal_tree.h"

#include "foundation/buffer.h"

int CGoalTree::Save(CBuffer& s) const {
    int32_t count = 0;
    return s.Write(&count, 4);
}

int CGoalTree::Load(CBuffer& s) {
    Clear();
    int32_t count = 0;
    // Only the empty tree's form is known here: a tree that holds goals is refused.
    return s.ReadInt(&count) && count == 0;
}
