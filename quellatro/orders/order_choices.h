// The order choices of the order panel: their names, and the choice under which an existing
// order of a given type is shown.
#pragma once

/// The name of choice 1..30 ("Buy premises" .. "Resume crime"); "NOTHING" for 0 and any other
/// number. The text is constant.
const char* GetOrderChoiceName(int choice);

/// The order target overlay, as far as its order-type mapping goes.
class COrderTargetOverlay {
public:
    /// The choice that shows an order of the type; 0 for a type without one.
    static int OrderTypeToChoice(int type);
};
