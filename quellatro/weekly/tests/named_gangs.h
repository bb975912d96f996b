// The four gang leaders of the weekly tests: each a person of his gang with his own names
// ("First1 \"Nick1\" Last1"), id 100 + gang and one place on the map.
#pragma once

#include <cstdio>

#include "ai/gang_leader.h"

inline void NameLeader(CGangLeader* l, int g) {
    l->m_Kind = 30;
    l->m_dwMemberFlags.m_nMemberGang = static_cast<uint32_t>(g);
    l->m_Id = 100 + g;
    std::snprintf(l->m_szFirstName, sizeof l->m_szFirstName, "First%d", g);
    std::snprintf(l->m_szNickname, sizeof l->m_szNickname, "Nick%d", g);
    std::snprintf(l->m_szSurname, sizeof l->m_szSurname, "Last%d", g);
    l->m_Pos = CMapPos(3, 4, 10, 20);
}
