// The close-combat table: per move code four lists of variants (the blow misses or lands,
// the attacker behind or in front), read from "Data\CART.txt" at a new city and carried in
// the saved game.
#pragma once

#include <cstdint>
#include <vector>

class CBuffer;
class CPerson;
class CAction;

/// One reaction to a blow.
struct CCartVariant {
    uint8_t m_bReaction = 0;
    uint8_t m_bLength = 0;     // clock units
    uint8_t m_bPushFlags = 0;  // bit 0: the attacker is pushed back
    uint8_t m_bMaxLoss = 0;    // most stamina the blow costs
};

/// One move: lists 0 and 1 for a miss (attacker behind; in front or beside), 2 and 3 for a
/// hit (behind; in front, also the attacker's own choice).
struct CCartMove {
    uint8_t m_abCounts[4] = {};
    std::vector<CCartVariant> m_Lists[4];
};

class CCartTable {
public:
    /// The text file; 1 when every number was read.
    int Load(const char* fileName);
    /// The saved-game form: count, then per move its four counts and the four lists.
    int Save(CBuffer& s) const;
    int Load(CBuffer& s);
    void Free();

    // The decisions of an exchange (people/close_combat.cpp).
    /// 1 when the attacker's blow lands on the defender.
    int HitTest(CPerson* attacker, CPerson* defender);
    /// The attacker's move, from its close-combat step in phase 0.
    void ChooseAttack(CPerson* attacker, CAction* step);
    /// The defender's reaction and what the blow costs it; the reaction code (-1 for none).
    int ChooseReaction(CPerson* defender, CAction* step);
    /// The attacker repositions after a blow with a follow-up.
    void PushBack(CPerson* attacker, CAction* step);
    /// A variant drawn from a move's list, its index in `index`; null for an empty list.
    const CCartVariant* Variant(int move, int list, uint8_t& index) const;

    int32_t m_nCount = 0;
    std::vector<CCartMove> m_Moves;
};
