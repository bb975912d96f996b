// The order choices of the order panel: their names, and the choice under which an existing
// order of a given type is shown.
#pragma once

/// The name of choice 1..30 ("Buy premises" .. "Resume crime"); "NOTHING" for 0 and any other
/// number. The text is constant.
const char* GetOrderChoiceName(int choice);

#include <cstdint>

class CTextLabel;

/// The order target overlay, as far as its order-type mapping goes and as far as the
/// management screens read the order card it shows; the order dialogs fill these.
class COrderTargetOverlay {
public:
    /// The choice that shows an order of the type; 0 for a type without one.
    static int OrderTypeToChoice(int type);

    uint8_t m_bShowsCard = 0;
    /// The card's full button set; the short set otherwise.
    uint8_t m_bFullCard = 0;
    /// The full set: buttons 187, 188, 189 (first picture), 189 (second picture), 190, 191
    /// and the indicator value of 192.
    uint8_t m_abFullStates[7] = {};
    /// The short set: buttons 196, 194, 193.
    uint8_t m_abShortStates[3] = {};
    CTextLabel* m_apLines[4] = {};
    uint8_t m_bOptionBox = 0;
    uint8_t m_abOptionStates[2] = {};
    int32_t m_nOptionIndicator = 0;
    uint8_t m_bCostBox = 0;
    int32_t m_nCost = 0;
    uint8_t m_bKindChoice = 0;
    /// 26, 27 or 29.
    uint8_t m_bTargetKind = 0;
    /// The overlay's two flags: an order is being given; it picks a person for it.
    uint8_t m_bGivingOrder = 0;
    uint8_t m_bPickingPerson = 0;
};
