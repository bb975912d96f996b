// The hood (kind 29), the lowest rank of a gang's fighters, and the base of the gangster and
// the lieutenant: the ten skills, the weapon and the fighter's values close combat reads, the
// crew and team it belongs to, its first set-up and the skill figures its wage is built on.
// Its tick, combat and orders beyond keeping pace behind a custodian come with the gang members.
#pragma once

#include <cstdint>

#include "people/gang_member.h"

class CGangster;
class CLieutenant;

enum GangSkill { kArson, kFists, kDriving, kBusiness, kStealth, kExplosives, kIntimidation, kFirearms, kKnives, kOrganization };

class CHood : public CGangMember {
public:
    CHood();
    /// The member's set-up, then random looks, a character-generation profile and the look
    /// variant for the weapon.
    void Initialise() override;
    /// The same set-up with the character template given (-1: one drawn at random).
    void InitialiseFromTemplate(int profile);
    /// Keeps pace behind a custodian, then the member's tick.
    void Tick() override;
    /// Leaves the gang, remembered as the former gang, for the hire pool.
    void LeaveGang() override;
    /// The mean of Intelligence / 4 and the ten skills.
    int32_t GetAverageSkill() override;
    /// The larger of Intelligence / 4 and the best skill.
    int32_t GetBestSkill() override;
    /// Skills above 52.
    int32_t CountGoodSkills() override;

    /// A hood made from another gang member (demotion).
    void AssignFrom(const CGangMember& member);

    uint8_t m_Skills[10] = {};
    /// Bit 0: put into a slot of a team order this week.
    uint32_t m_HoodFlags = 2;
    /// The crew leader the hood follows; null when none.
    CGangster* m_pCrewLeader = nullptr;
    /// The lieutenant whose team the member belongs to; null when none.
    CLieutenant* m_pTeamLeader = nullptr;
    /// The fighter's values close combat reads: two combat bytes, the defence byte, the weapon
    /// kind (9 and 10 allow a finishing blow) and the weapon flag word (bit 1: armed).
    uint8_t m_bCombatA = 0;
    uint8_t m_bCombatB = 0;
    uint8_t m_bDefence = 0;
    uint8_t m_WeaponKind = 0;
    uint32_t m_WeaponFlags = 0;

protected:
    void CopyHoodFields(const CGangMember& member);
};

/// The hood part of a gangster, hood or lieutenant; null for everybody else.
inline CHood* AsHood(CMapObject* o) {
    return (o && (o->m_Kind == 28 || o->m_Kind == 29 || o->m_Kind == 31)) ? dynamic_cast<CHood*>(o) : nullptr;
}
