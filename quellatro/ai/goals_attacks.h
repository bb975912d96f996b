// What the attack goals share with the goal table and their tests: the attack candidate, its
// sort order and the order in which "Recruit Known" weighs rival members.
#pragma once

#include <cstdint>

#include "ai/goals_business.h"

class CMapTile;
class CGangLeader;
class CGangMember;

/// A building tile (kind 1) or a person (kind 0) to attack, with its score.
struct CAttackCandidate {
    uint8_t kind = 0;
    CMapTile* tile = nullptr;
    CGangMember* person = nullptr;
    int32_t score = 0;
};

/// The higher score first; equal scores equal.
int32_t CompareAttackScores(const CAttackCandidate& a, const CAttackCandidate& b);
/// Positive when y goes before x: within one rival gang the better adjusted rating, else the
/// member of the gang this gang is less hostile towards.
int32_t CompareRecruitCandidates(CGangLeader& gang, CGangMember* x, CGangMember* y);
/// The score of a building to attack: its value, falling with the distance of its door from
/// the headquarters (sub-units) and with the attacks made on it, 80 more at war with its runner.
int32_t AttackBuildingScore(int32_t value, int32_t distance, int attacks, bool war);
/// A member's rating as the planner reads it (0..63).
int32_t MemberRating(CGangMember* m);
/// The member's two-bit attack count for gang g (0..3).
int MemberAttackCount(CGangMember* m, int g);

/// The handler of one of the attack goal types; null for the others.
GoalHandlerFn AttackGoalHandler(int type);
