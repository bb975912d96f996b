#include "gang/hood.h"

#include "city/city.h"

void CHood::Initialise() {
    CGangMember::Initialise();
    m_Anim = m_Frame = m_Anim2 = 0;
    if (!g_pCity) return;
    g_pCity->PickPersonAppearance(this);
    g_pCity->m_CharGen.Apply(this, -1);
    const int variant = (m_WeaponKind == 9 || m_WeaponKind == 10) ? 0 : 1 + GameRandom() % 3;
    m_AnimSet = static_cast<int16_t>((m_AnimSet & ~3) + variant);
}

void CHood::AssignFrom(const CGangMember& m) {
    CopyMemberFrom(m);
    m_Kind = 29;
}
