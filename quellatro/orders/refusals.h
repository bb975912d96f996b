// The refusal codes of the order recipients' checks and the samples that speak them.
#pragma once

#include <cstdint>

/// The sample of a refusal code ("NotEnoughTime" .. "NotEnoughGuns"); null for a code that is
/// not spoken (-4, -9, 0 and any other).
const char* RefusalSampleName(int32_t code);
/// The refusal codes that are spoken, one per sample (-3 and -5 share one).
inline constexpr int32_t kSpokenRefusals[9] = {-1, -2, -3, -6, -7, -8, -10, -11, -12};
