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

    /// The crew leader the hood follows; null when none.
    CGangster* m_pCrewLeader = nullptr;
    /// The lieutenant above the crew leader; null when none.
    CGangster* m_pSecondSuperior = nullptr;
};
