// The gang's weekly steps as far as the city's end of week needs them until the gangs' own
// weekly update and succession come: the steps counted. A computer gang's step already weighs
// its rivals and runs its planner; the order groups that take the proposals come with the
// computer gangs' week.
#include "ai/gang_leader.h"

#include <atomic>

#include "ai/goal.h"
#include "city/city.h"
#include "host/clock.h"

void CGangLeader::WeeklyUpdate() { ++m_WeekSteps[1]; }
void CGangLeader::ResolveSuccession() { ++m_WeekSteps[2]; }
void CGangLeader::RunPlayerWeek() { ++m_TurnSteps[0]; }
void CGangLeader::RunComputerWeek() {
    ++m_TurnSteps[1];
    if (!IsAlive() || m_bEliminated || !g_pCity || !g_pCity->m_ComputerAi) return;
    ChooseRivalTarget();
    UpdateHostilityToGangs();
    const int own = m_GangNumber & 3;
    for (int g = 0; g < 4; ++g)
        if (g != own) m_RivalIntel[g].Update(own, g);
    CList<CGoalOrder> proposals;
    m_GoalTree.RunTurn(proposals);
    m_PlanningWords[0] = 0;
    proposals.DeleteAll();
}

int32_t CGangLeader::NewGangKey() {
    // Gangs made in the same millisecond still get keys of their own.
    static std::atomic<uint32_t> serial{0};
    return static_cast<int32_t>(host::tickCount() * 16u + (serial++ & 15u));
}
