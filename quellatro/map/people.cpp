// The gang stand-ins' few operations: the watch counts of the gang and the crew leader's
// promotion and task replacement.
#include "map/people.h"

#include "city/city.h"

// The second counter moves only when the spotted member belongs to the watching gang itself.
// OnLostByGang takes the same steps back, so the counts hold only if each spotting is matched by
// one loss.
void CGangMember::OnSpottedByGang(int g) {
    CGangLeader* leader = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
    if (!leader) return;
    ++leader->m_nWatched;
    if (GetGang() == g) ++leader->m_nWatchedMembers;
}

void CGangMember::OnLostByGang(int g) {
    CGangLeader* leader = g_pCity ? g_pCity->GetGangLeader(g) : nullptr;
    if (!leader) return;
    --leader->m_nWatched;
    if (GetGang() == g) --leader->m_nWatchedMembers;
}

const char* CGangMember::GetNickname() {
    return g_pCity ? g_pCity->m_Names.GetName(m_bNickname, GetEthnicGroup(), 3, GetSex()) : "";
}

void CGangMember::CopyMemberFrom(const CGangMember& m) {
    CopyFrom(m);
    m_bNickname = m.m_bNickname;
    m_bIntelligence = m.m_bIntelligence;
    for (int i = 0; i < 10; ++i) m_Skills[i] = m.m_Skills[i];
    m_GangWord = m.m_GangWord;
    m_bLoyalty = m.m_bLoyalty;
    m_pBoss = m.m_pBoss;
}

// The kind is set after the copy, so the result is of kind 28 whatever the source was.
void CGangster::AssignFrom(const CGangMember& m) {
    CopyMemberFrom(m);
    m_Kind = 28;
}

// The task object is made on first use and then overwritten in place, so a pointer to it stays
// valid across replacements.
void CGangster::ReplaceTask(const CTask& task) {
    if (!m_pTask) m_pTask = new CTask;
    *m_pTask = task;
}
