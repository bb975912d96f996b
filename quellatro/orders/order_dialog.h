// The order dialog of the order panel: how each order choice is set up (its targets, the
// selection mode of the maps, its picker and its options), the prompts and the rule that
// enables OK, the dialog's buttons, and the showing and editing of queued orders.
#pragma once

#include <cstdint>
#include <string>

/// The map views' selection modes of the order dialog (operation bits of the view request).
enum : uint32_t {
    kOrderModeLocation = 1u << 8,
    kOrderModeArea = 1u << 10,
    kOrderModeAreaOrPerson = 1u << 11,
    kOrderModePerson = 1u << 12,
    kOrderModePlacement = 1u << 13,
    kOrderModeProtection = 1u << 30,
    kOrderModeLeave = 1u << 24,
};

/// How an order choice is set up: its target set (-1 none), what the player selects, the
/// picker opened and the switches offered.
struct OrderChoiceSetup {
    enum Select : uint8_t { kNone, kLocation, kBusinessSite, kTerritory, kPerson, kTerritoryOrPerson };
    enum Picker : uint8_t { kNoPicker, kPremises, kPersons, kRecruit, kAudit, kBusinessTypes };
    int8_t targets = -1;
    Select select = kNone;
    Picker picker = kNoPicker;
    uint8_t flash = 0, teamArea = 0, areaOrPerson = 0, optionB = 0, optionC = 0;
};
/// The setup of choice 1..30; an empty one for any other number.
OrderChoiceSetup GetOrderChoiceSetup(int choice);

class CGameScreen;
/// The recruit kind buttons go: their row's place on the right page is painted anew.
void HideRecruitKinds(CGameScreen& s);
