// The numbers an order carries: the protection level with its texts, the amounts and the
// people limit, and the workload gauge of a recipient's week.
#pragma once

#include <cstdint>

/// "Level: Zero" .. "Level: Very high" for 0..4; null for any other value.
const char* OrderLevelText(int32_t level);
/// The amount text of an order type shown ("Cost $%i", "With $%i", "$%i"); null for a type
/// that carries none.
const char* OrderAmountFormat(int type);
