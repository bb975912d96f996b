// The gang's end-of-week steps as far as the city's end of week needs them until the gangs' own
// weekly update and succession come: the steps counted.
#include <atomic>

#include "ai/gang_leader.h"
#include "gang/gangster.h"
#include "city/city.h"
#include "host/clock.h"
#include "law/lawyer.h"

void CGangLeader::WeeklyUpdate() {
    ++m_WeekSteps[1];
    // The lawyer's week ends, and the gang pays the persons on its payroll with the wages.
    if (CLawyer* lawyer = AsLawyer(m_pLawyer)) {
        lawyer->NewWeek();
        const int32_t paid = lawyer->PayPayroll();
        m_Cash -= paid;
        m_anExpense[kWagesPaid] += paid;
    }
    // Each lieutenant settles his team's week: results, takings, sub-teams broken up.
    for (CList<CLieutenant>* list : {&m_Lieutenants, &m_Lieutenants2})
        for (int more = list->First(); more; more = list->Next())
            if (CLieutenant* l = list->GetCurrent()) l->NewWeek();
}
void CGangLeader::ResolveSuccession() {
    ++m_WeekSteps[2];
}
int32_t CGangLeader::NewGangKey() {
    // Gangs made in the same millisecond still get keys of their own.
    static std::atomic<uint32_t> serial{0};
    return static_cast<int32_t>(host::tickCount() * 16u + (serial++ & 15u));
}
