// The attack-method distributions: per goal type and status, the method of each draw 0..9.
#include "ai/attack_methods.h"

#include <cstdint>

namespace {

// Rows by status: war, aggression, cease fire; every other status has one method.
constexpr uint8_t kIncomeMethods[3][10] = {
    {0, 0, 0, 1, 1, 1, 2, 2, 3, 4},
    {0, 1, 1, 2, 2, 2, 2, 3, 3, 4},
    {1, 2, 2, 3, 3, 3, 4, 4, 4, 4},
};
constexpr int kIncomeOtherStatus = 4;

constexpr uint8_t kProtectionMethods[3][10] = {
    {0, 0, 0, 0, 0, 1, 1, 1, 2, 3},
    {0, 0, 0, 1, 1, 1, 1, 2, 2, 3},
    {1, 1, 2, 2, 2, 3, 3, 3, 3, 3},
};
constexpr int kProtectionOtherStatus = 3;

}  // namespace

int DrawAttackMethod(int goalType, int status, int draw) {
    const bool protection = goalType == 56;
    if (status < 2 || status > 4 || draw < 0 || draw > 9) return protection ? kProtectionOtherStatus : kIncomeOtherStatus;
    const int row = 4 - status;
    return protection ? kProtectionMethods[row][draw] : kIncomeMethods[row][draw];
}
