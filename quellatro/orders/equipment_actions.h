// The equipment page's actions (ids 27 to 34): weapons and bombs moved between the gang's stock
// and a lieutenant, bought and sold, and vehicles given, taken back, bought and sold for a
// lieutenant, the accountant or the lawyer.
#pragma once

#include <cstdint>

class CGangLeader;

/// The gang's price of one item of the page's row (0..5); 0 for any other row.
int32_t ItemPrice(int row);
/// The price of a vehicle of the choice (0 car, 1 truck, 2 roadster); 0 for any other.
int32_t VehiclePrice(int choice);
/// A sale fetches half the price, as the page shows it.
inline int32_t SalePrice(int32_t price) { return price / 2; }
