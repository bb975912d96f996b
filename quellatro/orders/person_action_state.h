// What the game screen keeps for the person actions: the record of the action in flight (its
// local application reads it back when the command returns) and the selections of the panels
// that name a person for an action.
#pragma once

#include <cstdint>
#include <vector>

class CGangMember;
class CTextField;

struct PersonActionState {
    std::vector<uint8_t> record;
    /// The list of kidnapped persons' selection.
    CGangMember* captive = nullptr;
    /// The first side's team-name field; null while not shown.
    CTextField* teamNameField = nullptr;
};
