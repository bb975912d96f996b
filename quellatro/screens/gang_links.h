// What the screens read of the gang's lieutenants, in one place: the lieutenants list of the
// gang, a lieutenant's order count, and the price a candidate asks.
#pragma once

#include <cstdint>
#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "law/lawyer.h"
#include "map/people.h"
#include "people/informant.h"

inline CList<CLieutenant>& LieutenantsOf(CGangLeader* gang) { return gang->m_Lieutenants; }
/// How the gang's last wage payment went: 0 not paid, 1 half paid, 2 paid in full. The gangs
/// keep no record of it yet: paid in full.
inline int LastWagePayment(const CGangLeader*) { return 2; }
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

// What the staff pages read of persons that the people keep no field for yet: the accountant's
// current client with his two amounts. The screens hold them in this table until the people
// take them over.
struct CStaffLinks {
    struct Client {
        CPerson* person = nullptr;
        int32_t first = 0, second = 0;
    };
    /// By accountant.
    std::map<const CGangMember*, Client> clients;
};
inline CStaffLinks& StaffLinks() {
    static CStaffLinks links;
    return links;
}
/// A gang member's notoriety: his suspicion, raised by his crimes and cut by a tenth weekly; 0
/// for anybody else.
inline int32_t GetNotoriety(const CEntity* person) {
    const CGangMember* m = AsGangMember(const_cast<CEntity*>(person));
    return m ? m->m_nSuspicion : 0;
}
inline CStaffLinks::Client AccountantClient(const CGangMember* accountant) {
    auto it = StaffLinks().clients.find(accountant);
    return it == StaffLinks().clients.end() ? CStaffLinks::Client{} : it->second;
}
/// What the gang's lawyer pays the person each week; 0 when nothing.
inline int32_t LawyerPaymentTo(const CGangMember* lawyer, const CEntity* person) {
    const CLawyer* l = AsLawyer(const_cast<CGangMember*>(lawyer));
    return l ? l->GetFee(dynamic_cast<const CPerson*>(person)) : 0;
}
inline int32_t LawyerPaymentTotal(const CGangMember* lawyer) {
    const CLawyer* l = AsLawyer(const_cast<CGangMember*>(lawyer));
    return l ? l->TotalFees() : 0;
}

// What the resources page reads of holders that the gang members keep no field for yet: a
// member's six equipment counts and a lieutenant's vehicle list.
struct CHolderLinks {
    std::map<const CGangMember*, std::array<int32_t, 6>> equipment;
    std::map<const CGangMember*, CList<CVehicle>> vehicles;
};
inline CHolderLinks& HolderLinks() {
    static CHolderLinks links;
    return links;
}
/// The member's equipment counts by the member's own field order; zeros for nobody. A
/// lieutenant keeps his team's own.
inline int32_t* MemberEquipment(const CGangMember* member) {
    if (auto* l = member && member->m_Kind == 31 ? dynamic_cast<const CLieutenant*>(member) : nullptr)
        return const_cast<CLieutenant*>(l)->m_Stock;
    return HolderLinks().equipment[member].data();
}
inline CList<CVehicle>& MemberVehicles(const CGangMember* member) {
    if (auto* l = member && member->m_Kind == 31 ? dynamic_cast<const CLieutenant*>(member) : nullptr)
        return const_cast<CLieutenant*>(l)->m_Vehicles;
    return HolderLinks().vehicles[member];
}
/// The lawyer's car; an empty slot for anybody who is not a lawyer.
inline CVehicle*& LawyerVehicle(const CGangMember* lawyer) {
    if (CLawyer* l = AsLawyer(const_cast<CGangMember*>(lawyer))) return l->m_pCar;
    static CVehicle* none;
    none = nullptr;
    return none;
}

// What the intelligence side reads of the informants, whose trade comes with the people: the
// busy flag, the five known counts, the base price of each group's knowledge and what each has
// sold to which gang.
struct CInformantLinks {
    struct Record {
        uint8_t busy = 0;
        int32_t known[5] = {};
        int32_t base[5] = {};
        std::vector<std::pair<int, int>> sold;  ///< (group, buyer)
    };
    std::map<const CInformant*, Record> records;
};
inline CInformantLinks& InformantLinks() {
    static CInformantLinks links;
    return links;
}
inline CInformantLinks::Record& InformantRecord(const CInformant* informant) { return InformantLinks().records[informant]; }
/// How many hoods of group g (0..3 a gang index, 4 the hoods for hire) the informant knows.
inline int32_t InformantKnownCount(const CInformant* informant, int g) {
    return g >= 0 && g < 5 ? InformantRecord(informant).known[g] : 0;
}
/// The price of that knowledge for the buyer: a quarter of the base, a half, or three eighths
/// between, by how the informant stands toward the buyer.
inline int32_t InformantPrice(const CInformant* informant, int g, int buyer) {
    if (!informant || g < 0 || g > 4) return 0;
    const int32_t base = InformantRecord(informant).base[g];
    const int d = (informant->GetHostility(buyer) - informant->GetFavour(buyer) + 256) / 2;
    return d < 81 ? base / 4 : d > 111 ? base / 2 : base / 4 + base / 8;
}
inline void InformantSellKnowledge(const CInformant* informant, int g, int buyer) {
    InformantRecord(informant).sold.emplace_back(g, buyer);
}
/// The informant's counts for the buyer are worked out by the people's trade; nothing here.
inline void InformantUpdateKnowledge(const CInformant*, int) {}
