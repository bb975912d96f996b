// SortArray: an in-place quicksort of fixed-size elements with a comparison that also gets a
// caller's value. Not stable: ties come out as the partition leaves them, the same on every
// machine (the order-target lists and the map drawing depend on that).
#pragma once

#include <cstddef>
#include <cstdint>

/// Negative when a sorts before b, 0 when equal, positive when after.
using SortCompare = int32_t (*)(const void* a, const void* b, void* context);

/// Sorts count elements of width bytes at base; elements move by swapping their bytes.
void SortArray(void* base, size_t count, size_t width, SortCompare compare, void* context);
