// The gang's payroll kept by its lawyer: policemen and investigators join at a fee set by how
// they stand towards the gang, are paid once a week the most hostile first while the cash
// lasts, and leave angrier when the gang cannot pay them or they have grown too hostile.
#include "law/lawyer_payroll.h"

#include <cstdint>
#include <vector>

#include "ai/gang_leader.h"
#include "host/log.h"
#include "law/lawyer.h"
#include "law/officials.h"

namespace {

CPoliceman* AsPoliceman(CPerson* p) { return dynamic_cast<CPoliceman*>(p); }

// Only a CPoliceman carries a payroll mark. For any other person, or null, this gives 0 and the
// two helpers below do nothing.
int HasMark(CPerson* p, int g) {
    const CPoliceman* police = AsPoliceman(p);
    return police ? police->IsOnPayroll(g) : 0;
}

void SetMark(CPerson* p, int g) {
    if (CPoliceman* police = AsPoliceman(p)) police->SetOnPayroll(g);
}

void ClearMark(CPerson* p, int g) {
    if (CPoliceman* police = AsPoliceman(p)) police->ClearOnPayroll(g);
}

}  // namespace

// Does nothing for null or for somebody already marked, so a whole squad can be passed in without
// sorting out earlier members.
void CLawyer::AddToPayroll(CPerson* person) {
    const int g = GetGang();
    if (!person || HasMark(person, g)) return;
    auto* r = new CPayrollRecord;
    r->m_pPerson = person;
    // The fee is fixed before the hostility is lowered on the next line. A net hostility of 40
    // gives 50 + 20 = 70; a hostility of 60 then loses 30.
    r->m_Fee = 50 + person->GetNetHostility(g) / 2;
    person->AddHostility(g, static_cast<int16_t>(-(person->GetHostility(g) / 2)));
    m_Payroll.AddUnique(r);
    SetMark(person, g);
    HOST_LOG("law", Debug, "lawyer %d of gang %d puts %d on the payroll at %d", static_cast<int>(m_Id), g,
             static_cast<int>(person->m_Id), r->m_Fee);
}

// Undoes AddToPayroll and angers the person: a hostility of 20 gets another 60 added. Gives 1 if a
// record was found, else 0.
int CLawyer::ForgetPerson(CPerson* person) {
    const int g = GetGang();
    for (CPayrollRecord* r : m_Payroll)
        if (r->m_pPerson == person) {
            m_Payroll.Remove(r);
            delete r;
            if (person) {
                person->AddHostility(g, static_cast<int16_t>(3 * person->GetHostility(g)));
                ClearMark(person, g);
            }
            return 1;
        }
    return 0;
}

int CLawyer::GetFee(const CPerson* person) const {
    for (const CPayrollRecord* r : const_cast<CList<CPayrollRecord>&>(m_Payroll))
        if (r->m_pPerson == person) return r->m_Fee;
    return 0;
}

int CLawyer::TotalFees() const {
    int total = 0;
    for (const CPayrollRecord* r : const_cast<CList<CPayrollRecord>&>(m_Payroll)) total += r->m_Fee;
    return total;
}

int CLawyer::IsOnGangPayroll(const CGangMember* member, const CPerson* person) {
    const auto* police = dynamic_cast<const CPoliceman*>(person);
    return member && police ? police->IsOnPayroll(member->GetGang()) : 0;
}

// Puts the pivot first when its person has the higher net hostility, and gives 0 for equals. A
// record without a person counts as 0. The lawyer comes in as context because hostility is kept
// per gang.
int32_t CLawyer::ComparePayrollRecords(CPayrollRecord* const* pivot, CPayrollRecord* const* record, void* lawyer) {
    const int g = static_cast<CLawyer*>(lawyer)->GetGang();
    const CPerson* pa = (*pivot)->m_pPerson;
    const CPerson* pb = (*record)->m_pPerson;
    const int a = pa ? pa->GetNetHostility(g) : 0;
    const int b = pb ? pb->GetNetHostility(g) : 0;
    return b < a ? -1 : b > a ? 1 : 0;
}

void CLawyer::DropPayrollRecord(CPayrollRecord* record) {
    m_Payroll.Remove(record);
    delete record;
}

// Settles the week and returns the sum owed. The boss's cash is only read here, not reduced. With
// cash 100 and fees 60, 50, 40, 30, the first is paid in full (60), the second gets half (85), the
// third's half would make 105 and he leaves, the fourth leaves too, and 85 is returned.
int CLawyer::PayPayroll() {
    const int g = GetGang();
    const int32_t cash = m_pBoss ? m_pBoss->m_Cash : 0;
    m_Payroll.Sort(&CLawyer::ComparePayrollRecords, this);
    int32_t total = 0;
    // The phase only moves forward: 0 pays in full, 1 pays half, 2 pays nobody more.
    int phase = 0;
    int penalty = 0;
    std::vector<CPayrollRecord*> records;
    // Records are dropped and deleted on the way, so the loop runs over a copy taken after the
    // sort.
    for (CPayrollRecord* r : m_Payroll) records.push_back(r);
    for (CPayrollRecord* r : records) {
        CPerson* p = r->m_pPerson;
        if (!p) continue;
        const int32_t fee = r->m_Fee;
        // The penalty grows by 32 with each one who left as too hostile before him: after two
        // such, the next loses 64 favour.
        p->SetFavour(g, p->GetFavour(g) - penalty);
        // Compares the agreed fee with a fifth of what he would ask today. A fee of 20 at a net
        // hostility now of 110 gives 20 - 105 / 5 = -1, so 1 hostility is added.
        const int32_t d = fee - (50 + p->GetNetHostility(g) / 2) / 5;
        if (d < 0) p->AddHostility(g, static_cast<int16_t>(-d));
        if (p->GetHostility(g) - p->GetFavour(g) > 128) {
            // Too hostile to stay bought: he leaves, and the rest think less of the gang.
            DropPayrollRecord(r);
            ClearMark(p, g);
            p->AddHostility(g, 32);
            penalty += 32;
            continue;
        }
        auto raiseByHalf = [&] { p->AddHostility(g, static_cast<int16_t>(p->GetHostility(g) / 2)); };
        // Doubles his hostility and deletes the record, so r must not be touched after this call.
        auto leave = [&] {
            p->AddHostility(g, static_cast<int16_t>(p->GetHostility(g)));
            DropPayrollRecord(r);
            ClearMark(p, g);
        };
        switch (phase) {
            case 0:
                total += fee;
                if (cash - total < 0) {
                    total -= fee / 2;
                    phase = 1;
                    raiseByHalf();
                    r->m_Underpaid = 1;
                } else if (r->m_Underpaid) {
                    // Full pay after a short week halves his hostility, and clearing the flag
                    // makes that happen once per shortfall.
                    p->AddHostility(g, static_cast<int16_t>(-(p->GetHostility(g) / 2)));
                    r->m_Underpaid = 0;
                }
                break;
            case 1:
                total += fee / 2;
                // Anger comes before the cash check. One who then leaves is raised by half and
                // doubled: 40 becomes 60, then 120.
                raiseByHalf();
                r->m_Underpaid = 1;
                if (cash - total < 0) {
                    total -= fee / 2;
                    leave();
                    phase = 2;
                }
                break;
            default: leave(); break;
        }
    }
    return total;
}

// The gang's weekly update asks its lawyer through these: whether the gang's declaration that it
// goes straight still stands, and what the week's payroll cost.
int LawyerStandingFails(CGangMember* lawyer) {
    CLawyer* l = AsLawyer(lawyer);
    // Without a lawyer the answer is 0, so his absence does not count as a failed declaration.
    return l && l->CheckDeclaration() != 1 ? 1 : 0;
}

int32_t LawyerWeekFees(CGangMember* lawyer) {
    CLawyer* l = AsLawyer(lawyer);
    return l ? l->PayPayroll() : 0;
}

// What the FBI's payroll purge reads of a gang's lawyer.
int LawyerPayrollCount(CGangMember* lawyer) {
    CLawyer* l = AsLawyer(lawyer);
    return l ? l->m_Payroll.m_Count : 0;
}

CPerson* LawyerPayrollPerson(CGangMember* lawyer, int index) {
    CLawyer* l = AsLawyer(lawyer);
    // The bounds are checked before GetAt. Indexes shift when a record is dropped, so a caller
    // that removes people while counting must allow for it.
    if (!l || index < 0 || index >= l->m_Payroll.m_Count) return nullptr;
    CPayrollRecord* r = l->m_Payroll.GetAt(static_cast<uint32_t>(index))->m_Element;
    return r ? r->m_pPerson : nullptr;
}
