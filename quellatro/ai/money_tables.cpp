// The character tables of the money goals.
#include "ai/money_tables.h"

namespace {

// Types 4, 9 and 10 have no handler: their goals fail and the next option is tried.
constexpr GainMoneyOption kGainMoney[4][kGainMoneyOptions] = {
    {{15, 0}, {12, 0}, {4, 0}, {6, 2000}, {9, 0}, {10, 0}},
    {{6, 2000}, {4, 0}, {15, 0}, {12, 0}, {9, 0}, {10, 0}},
    {{6, 2000}, {15, 0}, {12, 0}, {4, 0}, {9, 0}, {10, 0}},
    {{15, 0}, {4, 0}, {6, 2000}, {12, 0}, {9, 0}, {10, 0}},
};

constexpr int kDumpAssets[4][kDumpAssetsSteps] = {
    {21, 20, 5, 13},
    {21, 20, 5, 13},
    {5, 21, 13, 20},
    {5, 21, 13, 20},
};

}  // namespace

const GainMoneyOption* GainMoneyRow(int trait) { return kGainMoney[trait >= 0 && trait < 4 ? trait : 0]; }

const int* DumpAssetsRow(int trait) { return kDumpAssets[trait >= 0 && trait < 4 ? trait : 0]; }
