// The wrapped routines: each answers from the test's script when it has one, and otherwise
// calls the real routine.
#include "scripted_answers.h"

#include <gtest/gtest.h>

namespace {

ScriptedAnswers g_Scripted;

// No script outlives its test.
class ClearAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { ClearScripted(); }
};

// This constant exists for its initializer, which runs before main and registers the listener with
// gtest, which then owns and deletes it. gtest calls OnTestEnd after the fixture's TearDown, so a
// TearDown still meets the test's script.
[[maybe_unused]] const bool kListening = [] {
    testing::UnitTest::GetInstance()->listeners().Append(new ClearAfterEachTest);
    return true;
}();

}  // namespace

ScriptedAnswers& Scripted() {
    return g_Scripted;
}

void ClearScripted() {
    g_Scripted = {};
}

extern "C" {
// The linker's --wrap matches these mangled names letter by letter: a changed parameter list in
// the real routine changes its name, and both declarations must follow. A member function takes
// its object as the first argument, hence the plain CLieutenant pointer in front.
int32_t __real__ZN11CLieutenant14ScheduleOrdersEv(CLieutenant*);
int32_t __real__ZN11CLieutenant12FitOrderAreaER6COrder(CLieutenant*, COrder&);
int __real__ZN11CLieutenant8PlanTeamEv(CLieutenant*);
void __real__ZN11CLieutenant9StartTeamEPi(CLieutenant*, int32_t*);
int32_t __real__Z17CheckLawyerOrdersP11CGangMember(CGangMember*);

// An empty std::function tests false, so a test that sets one answer leaves the other four
// routines real.
int32_t __wrap__ZN11CLieutenant14ScheduleOrdersEv(CLieutenant* l) {
    return g_Scripted.scheduleOrders ? g_Scripted.scheduleOrders(l)
                                     : __real__ZN11CLieutenant14ScheduleOrdersEv(l);
}
int32_t __wrap__ZN11CLieutenant12FitOrderAreaER6COrder(CLieutenant* l, COrder& o) {
    return g_Scripted.fitOrderArea ? g_Scripted.fitOrderArea(l, o)
                                   : __real__ZN11CLieutenant12FitOrderAreaER6COrder(l, o);
}
int __wrap__ZN11CLieutenant8PlanTeamEv(CLieutenant* l) {
    return g_Scripted.planTeam ? g_Scripted.planTeam(l) : __real__ZN11CLieutenant8PlanTeamEv(l);
}
void __wrap__ZN11CLieutenant9StartTeamEPi(CLieutenant* l, int32_t* delay) {
    if (g_Scripted.startTeam)
        g_Scripted.startTeam(l, delay);
    else
        __real__ZN11CLieutenant9StartTeamEPi(l, delay);
}
int32_t __wrap__Z17CheckLawyerOrdersP11CGangMember(CGangMember* m) {
    return g_Scripted.checkLawyerOrders ? g_Scripted.checkLawyerOrders(m)
                                        : __real__Z17CheckLawyerOrdersP11CGangMember(m);
}
}
