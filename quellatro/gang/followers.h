// A walk over a party's followers that holds its own copy of the list as it stands, so that a
// callee which walks, unlinks or adds followers skips or repeats nobody in the outer walk.
#pragma once

#include <vector>

#include "foundation/list.h"
#include "people/gang_member.h"

inline std::vector<CGangMember*> FollowersNow(const CList<CGangMember>& list) {
    std::vector<CGangMember*> out;
    out.reserve(static_cast<size_t>(list.m_Count > 0 ? list.m_Count : 0));
    for (const CListNode<CGangMember>* n = list.m_Head; n; n = n->m_Next)
        if (n->m_Element) out.push_back(n->m_Element);
    return out;
}

/// A member replaced by an object of another rank: it leaves the world as "Deleted" and goes on
/// the city's list of the dead, which deletes it once nothing holds it.
void Retired(CGangMember* replaced);
