#include "gang/gangster.h"

void CGangster::AssignFrom(const CGangMember& m) {
    CopyHoodFields(m);
    if (const auto* g = dynamic_cast<const CGangster*>(&m)) {
        m_WeekTakings = g->m_WeekTakings;
        m_LastTakings = g->m_LastTakings;
        m_LastSkim = g->m_LastSkim;
        m_Bonus = g->m_Bonus;
        m_GangsterFlags = g->m_GangsterFlags;
        m_pCar = g->m_pCar;
    }
    // A gangster is nobody's crew member.
    m_pCrewLeader = nullptr;
    m_Kind = 28;
    ResetAttitudes();
}

void CGangster::ReplaceTask(const CTask& task) {
    if (!m_pTask) m_pTask = new CTask;
    *m_pTask = task;
}

void CGangster::DropTask() {
    delete m_pTask;
    m_pTask = m_Tasks.PopFront();
    UpdateAnimation();
}

void CGangster::BreakOffTask() {
    if (!m_pTask) return;
    m_pTask->m_Steps.Clear();
    m_pTask->m_bPlanned = 0;
    UpdateAnimation();
}

void CGangster::EndResumeTask() {
    if (m_pTask && m_pTask->m_Order.m_Type == 30) DropTask();
}

void CGangster::BreakOffIfActing() {
    if (IsAlive()) BreakOffTask();
}

void CLieutenant::Relay(int32_t a, int32_t b) {
    for (CGangster* g : m_Crew)
        if (g) g->Relay(a, b);
}

void CLieutenant::AssignFrom(const CGangMember& m) {
    CGangster::AssignFrom(m);
    m_pTeamLeader = this;
    m_Kind = 31;
}
