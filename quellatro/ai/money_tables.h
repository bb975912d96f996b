// The two tables by which a computer gang's character chooses how to raise money: the ways
// "Gain Money" tries, each with the least amount worth trying it for, and the property
// "Dump Assets" sells off first.
#pragma once

#include <cstdint>

struct GainMoneyOption {
    int type;
    int32_t minimum;
};

inline constexpr int kGainMoneyOptions = 6;
inline constexpr int kDumpAssetsSteps = 4;

/// The row of options for character byte 2 (0..3; other values use row 0).
const GainMoneyOption* GainMoneyRow(int trait);
/// The goal types to try for character byte 2, in order.
const int* DumpAssetsRow(int trait);
