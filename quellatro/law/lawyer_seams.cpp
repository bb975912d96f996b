// Stand-ins for the gang lawyer's operations that the FBI's payroll purge calls, until the
// lawyer's own class provides them: the payroll records are kept here per lawyer (nobody fills
// them in play), and forgetting a person drops his records and is recorded.
#include <algorithm>
#include <map>
#include <vector>

#include "law/lawyer_forget.h"
#include "law/lawyer_payroll.h"

std::map<CGangMember*, std::vector<CPerson*>> g_LawyerPayrollStandIn;
std::vector<CPerson*> g_LawyerForgotten;

void LawyerForgetPerson(CPerson* person) {
    g_LawyerForgotten.push_back(person);
    for (auto& [lawyer, records] : g_LawyerPayrollStandIn) std::erase(records, person);
}

int LawyerPayrollCount(CGangMember* lawyer) {
    const auto it = g_LawyerPayrollStandIn.find(lawyer);
    return it == g_LawyerPayrollStandIn.end() ? 0 : static_cast<int>(it->second.size());
}

CPerson* LawyerPayrollPerson(CGangMember* lawyer, int index) {
    const auto it = g_LawyerPayrollStandIn.find(lawyer);
    if (it == g_LawyerPayrollStandIn.end() || index < 0 || index >= static_cast<int>(it->second.size())) return nullptr;
    return it->second[static_cast<size_t>(index)];
}
