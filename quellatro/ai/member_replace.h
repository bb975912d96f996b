// A member's change of rank: a new object of the other class takes the old one's id, place on
// the map and group, and the old one leaves the world as replaced (holders find the new one by id).
#pragma once

#include "people/gang_member.h"
#include "people/person_group.h"
#include "people/task.h"

/// The new object of class T made from the member; with `keepState` (hoods only) the source's
/// targets and state bits stay.
template <class T>
T* ReplaceMember(CGangMember* old, bool keepState = false) {
    auto* fresh = new T;
    if constexpr (requires { fresh->AssignFromKeepState(*old); }) {
        if (keepState)
            fresh->AssignFromKeepState(*old);
        else
            fresh->AssignFrom(*old);
    } else {
        fresh->AssignFrom(*old);
    }
    const CMapPos at = old->m_Pos;
    CPersonGroup* group = old->m_pGroup;
    old->RemoveFromWorld();
    old->SetStatus(kDeleted);
    fresh->m_pGroup = nullptr;
    delete fresh->m_pTask;
    fresh->m_pTask = nullptr;
    fresh->SetPosition(at);
    if (group) group->AddMember(fresh);
    fresh->m_pGroup = group;
    return fresh;
}
