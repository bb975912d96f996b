#include "gang/hood.h"

#include "city/city.h"

CHood::CHood() {
    m_Kind = 29;
    SetTargetCount(0);
}

void CHood::Initialise() { InitialiseFromTemplate(-1); }

void CHood::InitialiseFromTemplate(int profile) {
    CGangMember::Initialise();
    m_Anim = m_Frame = m_Anim2 = 0;
    if (!g_pCity) return;
    g_pCity->PickPersonAppearance(this);
    g_pCity->m_CharGen.Apply(this, profile);
    const int variant = (m_WeaponKind == 9 || m_WeaponKind == 10) ? 0 : 1 + GameRandom() % 3;
    m_AnimSet = static_cast<int16_t>((m_AnimSet & ~3) + variant);
}

void CHood::Tick() {
    KeepPace();
    CGangMember::Tick();
}

void CHood::LeaveGang() {
    m_pFormerBoss = m_pBoss;
    m_pBoss = nullptr;
    m_dwMemberFlags.m_nMemberGang = 15;
    m_pCrewLeader = nullptr;
    m_pTeamLeader = nullptr;
    if (!IsAlive()) {
        RemoveFromWorld();
        return;
    }
    if (g_pCity) g_pCity->m_HirePool.AddUnique(this);
    RemoveFromTile();
    if (m_dwMemberFlags.m_bHeld && g_pCity) g_pCity->OnGangMemberLost(this);
}

int32_t CHood::GetAverageSkill() {
    int32_t sum = m_bIntelligence / 4;
    for (uint8_t s : m_Skills) sum += s;
    return sum / 11;
}

int32_t CHood::GetBestSkill() {
    int32_t best = m_bIntelligence / 4;
    for (uint8_t s : m_Skills)
        if (s > best) best = s;
    return best;
}

int32_t CHood::CountGoodSkills() {
    int32_t n = 0;
    for (uint8_t s : m_Skills)
        if (s > 52) ++n;
    return n;
}

void CHood::CopyHoodFields(const CGangMember& m) {
    CopyFrom(m);
    if (const auto* h = dynamic_cast<const CHood*>(&m)) {
        for (int i = 0; i < 10; ++i) m_Skills[i] = h->m_Skills[i];
        m_HoodFlags = (m_HoodFlags & ~1u) | (h->m_HoodFlags & 1u);
        m_pCrewLeader = h->m_pCrewLeader;
        m_pTeamLeader = h->m_pTeamLeader;
        m_WeaponKind = h->m_WeaponKind;
        m_bCombatA = h->m_bCombatA;
        m_bCombatB = h->m_bCombatB;
        m_bDefence = h->m_bDefence;
        m_WeaponFlags = h->m_WeaponFlags;
    }
}

void CHood::AssignFrom(const CGangMember& m) {
    CopyHoodFields(m);
    m_Kind = 29;
    ResetAttitudes();
}
