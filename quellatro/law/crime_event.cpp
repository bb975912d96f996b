#include "law/crime_event.h"

#include "law/officials.h"
#include "map/people.h"
#include "shell/game_constants.h"

int32_t g_CrimeEventIdCounter = 0;

uint8_t GangCodeOf(const CPerson* person) {
    const CGangMember* member = dynamic_cast<const CGangMember*>(person);
    return member ? static_cast<uint8_t>(member->GetGang()) : 15;
}

void CCrimeEvent::AddPerpetrator(CPerson* person) {
    if (!person || m_PerpetratorCount >= kMaxPerpetrators) return;
    m_Perpetrators[m_PerpetratorCount++] = person;
    m_GangCode = GangCodeOf(person);
}

int CCrimeEvent::RemovePerpetrator(CPerson* person) {
    for (int i = 0; i < m_PerpetratorCount; ++i) {
        if (m_Perpetrators[i] != person) continue;
        for (int j = i + 1; j < m_PerpetratorCount; ++j) m_Perpetrators[j - 1] = m_Perpetrators[j];
        m_Perpetrators[--m_PerpetratorCount] = nullptr;
        return 1;
    }
    return 0;
}

int CCrimeEvent::HasPerpetratorOfGang(int g) const {
    for (int i = 0; i < m_PerpetratorCount; ++i)
        if (GangCodeOf(m_Perpetrators[i]) == g) return 1;
    return 0;
}

void CCrimeEvent::CopyFrom(const CCrimeEvent& other) {
    m_Pos = other.m_Pos;
    m_CrimeKind = other.m_CrimeKind;
    m_Id = other.m_Id;
    m_Status = other.m_Status;
    m_GangCode = other.m_GangCode;
    m_Agency = other.m_Agency;
    m_pJudge = other.m_pJudge;
    m_pAttorney = other.m_pAttorney;
    m_pThird = other.m_pThird;
    m_Weight = other.m_Weight;
    m_Counts[0] = other.m_Counts[0];
    m_Counts[1] = other.m_Counts[1];
    m_Evidence = other.m_Evidence;
}

void CCrimeEvent::AddWitness(CPerson* person) {
    if (!person || m_WitnessCount >= kMaxWitnesses) return;
    m_Witnesses[m_WitnessCount++] = person;
    m_Evidence += m_Evidence / 4;
}

namespace {

// The investigator's skill byte: the first byte of a policeman's or a lieutenant's own fields.
int InvestigatorSkill(const CPerson* p) {
    if (const auto* officer = dynamic_cast<const CPoliceman*>(p)) return officer->m_Combat;
    if (const auto* lieutenant = dynamic_cast<const CPoliceLieutenant*>(p)) return lieutenant->m_Combat;
    return -1;
}

}  // namespace

int CCrimeEvent::CheckSquealed() {
    const int skill = InvestigatorSkill(m_pThird);
    const int threshold = (skill >= 0 ? skill / 8 : 16) + GameConstant(123);
    bool talked = false;
    for (int i = 0; i < m_PerpetratorCount && !talked; ++i) {
        const auto* m = dynamic_cast<const CGangMember*>(m_Perpetrators[i]);
        if (m && m->IsHeld() && threshold > m->m_bLoyalty / 8) talked = true;
    }
    if (!talked) return 0;
    int free = 0;
    for (int i = 0; i < m_PerpetratorCount; ++i) {
        auto* m = dynamic_cast<CGangMember*>(m_Perpetrators[i]);
        if (!m || m->IsHeld()) continue;
        m->m_dwMemberFlags.m_bWanted = 1;
        ++free;
    }
    return free ? 1 : 0;
}
