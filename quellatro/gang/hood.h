// The hood (kind 29), the lowest rank of a gang's fighters, as far as the city makes and holds
// hoods: its first set-up (looks and character) and the weapon that picks its look variant.
// Its tick, combat and orders come with the gang members.
#pragma once

#include <cstdint>

#include "map/people.h"

class CHood : public CGangMember {
public:
    CHood() { m_Kind = 29; }
    /// The member's set-up, then random looks, a character-generation profile and the look
    /// variant for the weapon.
    void Initialise() override;

    /// A hood made from another gang member (demotion).
    void AssignFrom(const CGangMember& member);

    uint8_t m_WeaponKind = 0;
    /// The crew leader the hood follows; null when none.
    CGangster* m_pCrewLeader = nullptr;
};
