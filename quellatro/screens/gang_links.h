// What the screens read of the gang's lieutenants and their teams, in one place so that the
// gang members' own classes can take it over: the lieutenants list of the gang, a lieutenant's
// team list and second member list, the time his scheduled orders take this week and his order
// count, and the price a candidate asks.
#pragma once

#include <cstdint>

#include "map/people.h"

inline CList<CLieutenant>& LieutenantsOf(CGangLeader* gang) { return gang->m_Lieutenants; }
inline CList<CGangMember>& LieutenantTeam(CGangster* lieutenant) { return lieutenant->m_Followers; }
/// The gangsters under a lieutenant; an empty list for anybody else.
inline CList<CGangster>& LieutenantSecondList(CGangster* lieutenant) {
    static CList<CGangster> none;
    auto* l = lieutenant && lieutenant->m_Kind == 31 ? dynamic_cast<CLieutenant*>(lieutenant) : nullptr;
    return l ? l->m_Crew : none;
}
/// The time the team's scheduled orders take this week, in the city's week units. The gang
/// members keep none yet.
inline uint32_t LieutenantScheduledTime(const CGangster*) { return 0; }
inline int LieutenantOrderCount(const CGangster* lieutenant) { return lieutenant ? lieutenant->m_Tasks.GetCount() : 0; }
/// The weekly wage a candidate asks of a gang: the base of his kind.
inline int32_t CandidatePrice(const CGangMember* m, int) {
    switch (m->m_Kind) {
        case 26:
        case 27:
        case 31: return 100 + m->m_nWageDemand / 4;
        case 28:
        case 29: return 50 + m->m_nWageDemand / 4;
        default: return 0;
    }
}
