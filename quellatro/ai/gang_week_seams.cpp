// The gang's weekly steps as far as the city's end of week needs them until the gangs' own
// weekly update and succession come: the steps counted.
#include "ai/gang_leader.h"

#include <atomic>

#include "host/clock.h"

void CGangLeader::WeeklyUpdate() { ++m_WeekSteps[1]; }
void CGangLeader::ResolveSuccession() { ++m_WeekSteps[2]; }
void CGangLeader::RunPlayerWeek() { ++m_TurnSteps[0]; }
void CGangLeader::RunComputerWeek() { ++m_TurnSteps[1]; }

int32_t CGangLeader::NewGangKey() {
    // Gangs made in the same millisecond still get keys of their own.
    static std::atomic<uint32_t> serial{0};
    return static_cast<int32_t>(host::tickCount() * 16u + (serial++ & 15u));
}
