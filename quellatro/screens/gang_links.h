// What the screens read of the gang's lieutenants and their teams, in one place so that the
// gang members' own classes can take it over: the lieutenants list of the gang, a lieutenant's
// team list and second member list, the time his scheduled orders take this week and his order
// count, and the price a candidate asks.
#pragma once

#include <cstdint>
#include <map>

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

// What the staff pages read of persons that the people keep no field for yet: a person's
// notoriety, the accountant's current client with his two amounts and what the lawyer pays each
// person a week. The screens hold them in this table until the people take them over.
struct CStaffLinks {
    struct Client {
        CPerson* person = nullptr;
        int32_t first = 0, second = 0;
    };
    std::map<const CEntity*, int32_t> notoriety;
    /// By accountant.
    std::map<const CGangMember*, Client> clients;
    /// By payee.
    std::map<const CEntity*, int32_t> lawyerPayments;
};
inline CStaffLinks& StaffLinks() {
    static CStaffLinks links;
    return links;
}
inline int32_t GetNotoriety(const CEntity* person) {
    auto it = StaffLinks().notoriety.find(person);
    return it == StaffLinks().notoriety.end() ? 0 : it->second;
}
inline CStaffLinks::Client AccountantClient(const CGangMember* accountant) {
    auto it = StaffLinks().clients.find(accountant);
    return it == StaffLinks().clients.end() ? CStaffLinks::Client{} : it->second;
}
/// What the gang's lawyer pays the person each week; 0 when nothing.
inline int32_t LawyerPaymentTo(const CGangMember*, const CEntity* person) {
    auto it = StaffLinks().lawyerPayments.find(person);
    return it == StaffLinks().lawyerPayments.end() ? 0 : it->second;
}
inline int32_t LawyerPaymentTotal(const CGangMember*) {
    int32_t sum = 0;
    for (const auto& p : StaffLinks().lawyerPayments) sum += p.second;
    return sum;
}
