/*
 * Translates between three numberings: the buttons of the order pages, the order choices 1 to 30
 * and the stored order types. Fixed tables do the work, and numbers outside them fall back to 0 or
 * "NOTHING", so callers may pass unchecked values. Display names go from type to choice to text,
 * with the order-type table as the fallback.
 */
#include "orders/order_choices.h"

#include <cstdio>

#include "people/task.h"

namespace {

const char* const kChoiceNames[31] = {
    "NOTHING",       "Buy premises", "Set up business", "Run business", "Collect protection", "Adjust protection",
    "Export",        "Donate",       "Guard business",  "Patrol",       "Explore",            "Recruit",
    "Go to",         "Bribe",        "Intimidate",      "Extort",       "Raid",               "Kidnap",
    "Smash up",      "Assault",      "Torch",           "Bomb",         "Kill",               "Ambush",
    "Audit",         "Bribe",        "Employ police",   "Go straight",  "Launch campaign",    "Withdraw from campaign",
    "Resume crime",
};

// The choice of each order type 0..43.
const signed char kChoiceOfType[44] = {
    12, 8,  3,  0,  0,  5,  1,  4,  7,  2,  0,  0,  10, 0,  9,  11, 0,  13, 15, 14, 17, 16,
    0,  23, 19, 21, 22, 18, 20, 0,  12, 6,  0,  0,  0,  0,  24, 0,  26, 27, 28, 25, 30, 29,
};

}  // namespace

const char* GetOrderChoiceName(int choice) { return choice >= 1 && choice <= 30 ? kChoiceNames[choice] : kChoiceNames[0]; }

// Several types have no choice and give 0, such as type 3; types 0 and 30 both give 12.
int COrderTargetOverlay::OrderTypeToChoice(int type) { return type >= 0 && type < 44 ? kChoiceOfType[type] : 0; }

int OrderTypeClass(int type) {
    static const signed char kClass[32] = {0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 2, 0,
                                           0, 1, 1, 1, 2, 2, 1, 2, 2, 2, 2, 2, 2, 0, 1, 2};
    return type >= 0 && type < 32 ? kClass[type] : 0;
}

int GetOrderChoiceCarrier(int choice) {
    if (choice >= 1 && choice <= 23) return 1;
    if (choice == 24) return 2;
    return choice >= 25 && choice <= 30 ? 3 : 0;
}

// Page 2, button 4 gives 13 + 4 = 17, "Kidnap". Together the pages cover choices 1 to 23 without
// gaps, so a change to one count moves the firsts after it.
int OrderChoiceOfButton(int page, int button) {
    // First choice and button count of pages 0..3.
    static const int kFirst[4] = {1, 8, 13, 18};
    static const int kButtons[4] = {7, 5, 5, 6};
    if (page < 0 || page > 3 || button < 0 || button >= kButtons[page]) return 0;
    return kFirst[page] + button;
}

void OrderDisplayName(char* buffer, int size, int type) {
    if (size <= 0) return;
    if (const int choice = COrderTargetOverlay::OrderTypeToChoice(type); choice != 0) {
        std::snprintf(buffer, static_cast<size_t>(size), "%s", GetOrderChoiceName(choice));
        return;
    }
    // Reached for types without a choice; snprintf cuts a name that is too long and still ends it
    // with a zero.
    char name[128];
    FormatOrderTypeName(name, type);
    std::snprintf(buffer, static_cast<size_t>(size), "%s", name);
}
