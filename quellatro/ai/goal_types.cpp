// The 61 goal types: each one's printed name and the handler that plans a goal of the type.
// Types without a handler here fail: 0, 4, 9, 10 and 11 have none.
#include <cstdio>

#include "ai/goal.h"
#include "ai/goals_attacks.h"
#include "ai/goals_business.h"
#include "ai/goals_officials.h"

namespace {

// Maps a goal type number to its printed name and handler through one table in which the row index
// is the type. Some rows carry their handler from the start; the others are filled during static
// initialisation from the three family functions. The lookups therefore give complete answers once
// this file's statics are set up, and a null for a type out of range or without a handler.
struct GoalTypeRow {
    const char* name;
    CGoal::Handler handler;
};

// Position is meaning: row 26 is "Attack Enemy", and AttackGoalHandler(26) supplies its handler. A
// row inserted in the middle would shift the types after it. The table is not const because the
// handlers are written in later.
GoalTypeRow kGoalTypes[kGoalTypeCount] = {
    {"No Type", nullptr},
    {"Gain Money", nullptr},
    {"Set Up Legal", nullptr},
    {"Buy Legal", nullptr},
    {"Evade Tax", nullptr},
    {"Close Business", nullptr},
    {"Set Up Illegal", nullptr},
    {"Collect Protection", nullptr},
    {"Increase Protection", nullptr},
    {"Export Goods", nullptr},
    {"Trade Goods", nullptr},
    {"Gain Favori", nullptr},
    {"Rob Business", nullptr},
    {"Sell Business", nullptr},
    {"Expand Territory", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanExpandTerritory(l); }},
    {"Extort", nullptr},
    {"Purchase Site", nullptr},
    {"Legal Businesses", nullptr},
    {"Protection", nullptr},
    {"Dump Assets", nullptr},
    {"Sack People", nullptr},
    {"Sell Empty Land", nullptr},
    {"Make me Strong", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanMakeMeStrong(l); }},
    {"Make them Weak", nullptr},
    {"Consolidate Territory", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanConsolidateTerritory(l); }},
    {"Become Sole Gang Leader", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanSoleGangLeader(l); }},
    {"Attack Enemy", nullptr},
    {"Attack Buildings", nullptr},
    {"Attack People", nullptr},
    {"Obtain Info", nullptr},
    {"Recruit", nullptr},
    {"Officials", nullptr},
    {"FBI", nullptr},
    {"Police", nullptr},
    {"Court Cases", nullptr},
    {"Mayor", nullptr},
    {"Bribe", nullptr},
    {"Donate", nullptr},
    {"PoliceChief", nullptr},
    {"Recruit Lawyer", nullptr},
    {"A Case", nullptr},
    {"Assets", nullptr},
    {"Move HQ", nullptr},
    {"New HQ", nullptr},
    {"Move Hideaway", nullptr},
    {"Buy weapons", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanBuyWeapons(l); }},
    {"Buy Vehicles", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanBuyVehicles(l); }},
    {"Recruit Known", nullptr},
    {"Take Over Protection", nullptr},
    {"Win Game", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanWinGame(l); }},
    {"Elections", [](CGoal& g, CList<CGoalOrder>& l) { return g.PlanElections(l); }},
    {"Reporters", nullptr},
    {"Religious", nullptr},
    {"Recruit Accountant", nullptr},
    {"Attack Robbery", nullptr},
    {"Attack IBusiness", nullptr},
    {"Attack Protection", nullptr},
    {"Attack Legal", nullptr},
    {"Raise Suspicion", nullptr},
    {"Stop Them Winning", nullptr},
    {"Attack GL", nullptr},
};

// The families fill their rows from their own tables.
[[maybe_unused]] const bool kFamilyRowsFilled = [] {
    // Must stand below the table, since statics of one file are initialised in order. A family's
    // non-null answer replaces what the row holds, so with two answers for one type the later
    // family wins; a null leaves the row alone.
    for (GoalTypeRow& row : kGoalTypes) {
        const int type = static_cast<int>(&row - kGoalTypes);
        for (GoalHandlerFn (*family)(int) : {MoneyGoalHandler, AttackGoalHandler, OfficialsGoalHandler})
            if (GoalHandlerFn h = family(type)) row.handler = h;
    }
    return true;
}();

}  // namespace

CGoal::Handler GoalTypeHandler(int type) {
    return type >= 0 && type < kGoalTypeCount ? kGoalTypes[type].handler : nullptr;
}

const char* GoalTypeName(int type) { return type >= 0 && type < kGoalTypeCount ? kGoalTypes[type].name : nullptr; }

void FormatGoalTypeName(char* buffer, int type) {
    const char* name = GoalTypeName(type);
    // The caller's buffer has to hold the longest name, "Become Sole Gang Leader" with 23
    // characters, plus the separator and the NUL: 27 bytes.
    std::sprintf(buffer, "%s | ", name ? name : "Unknown");
}
