// The gang's weekly steps as far as the city's end of week needs them until the gangs' own
// weekly update, site lists and succession come: the figures from what the gang holds, the
// steps counted.
#include "ai/gang_leader.h"

#include <atomic>
#include <vector>

#include "host/clock.h"

int32_t CGangLeader::GetTerritoryBlocks() const { return m_Territory.CountSet(); }

int32_t CGangLeader::GetManpower() {
    std::vector<CGangMember*> members;
    CollectMembers(members);
    return static_cast<int32_t>(members.size());
}

void CGangLeader::RebuildSiteLists() { ++m_WeekSteps[0]; }
void CGangLeader::WeeklyUpdate() { ++m_WeekSteps[1]; }
void CGangLeader::ResolveSuccession() { ++m_WeekSteps[2]; }

int32_t CGangLeader::NewGangKey() {
    // Gangs made in the same millisecond still get keys of their own.
    static std::atomic<uint32_t> serial{0};
    return static_cast<int32_t>(host::tickCount() * 16u + (serial++ & 15u));
}
