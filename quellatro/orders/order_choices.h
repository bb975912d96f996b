// The order choices of the order panel: their names, and the choice under which an existing
// order of a given type is shown.
#pragma once

/// The name of choice 1..30 ("Buy premises" .. "Resume crime"); "NOTHING" for 0 and any other
/// number. The text is constant.
const char* GetOrderChoiceName(int choice);

/// The class of order type 0..31: 2 for the attacks and roaming orders, 1 for the visits that
/// count money or pressure, 0 for the rest; 0 beyond the table.
int OrderTypeClass(int type);

/// The carrier class of a choice: 1 a lieutenant's team, 2 the accountant, 3 the lawyer, 0
/// none (choice 0 and numbers outside 1..30).
int GetOrderChoiceCarrier(int choice);
/// The choice that button `button` of order panel page `page` picks; 0 for a button the page
/// does not have.
int OrderChoiceOfButton(int page, int button);

#include "orders/order_target_overlay.h"

/// The name an order of type `type` goes by: its choice's name ("Go to" for types 0 and 30),
/// else the order-type table's name.
void OrderDisplayName(char* buffer, int size, int type);
