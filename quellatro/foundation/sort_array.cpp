#include "foundation/sort_array.h"

namespace {

void SwapBytes(char* a, char* b, size_t width) {
    if (a == b) return;
    for (size_t i = 0; i < width; ++i) {
        const char t = a[i];
        a[i] = b[i];
        b[i] = t;
    }
}

}  // namespace

void SortArray(void* base, size_t count, size_t width, SortCompare compare, void* context) {
    if (count < 2 || width == 0) return;
    // Pushing the larger part and going on with the smaller keeps the stack within log2 of
    // the element count.
    constexpr int kStackSize = 64;
    char* loStack[kStackSize];
    char* hiStack[kStackSize];
    int stack = 0;

    char* lo = static_cast<char*>(base);
    char* hi = lo + (count - 1) * width;
    for (;;) {
        const size_t size = size_t(hi - lo) / width + 1;
        bool next = false;
        if (size <= 8) {
            // Selection by maximum: on equality the earlier element stays the maximum.
            while (hi > lo) {
                char* max = lo;
                for (char* p = lo + width; p <= hi; p += width)
                    if (compare(p, max, context) > 0) max = p;
                SwapBytes(max, hi, width);
                hi -= width;
            }
        } else {
            SwapBytes(lo + (size / 2) * width, lo, width);
            char* low = lo;
            char* high = hi + width;
            for (;;) {
                do {
                    low += width;
                } while (low <= hi && compare(low, lo, context) <= 0);
                do {
                    high -= width;
                } while (high > lo && compare(high, lo, context) >= 0);
                if (high < low) break;
                SwapBytes(low, high, width);
            }
            SwapBytes(lo, high, width);

            const ptrdiff_t leftBytes = (high - lo) - 1;
            const ptrdiff_t rightBytes = hi - low;
            if (leftBytes < rightBytes) {
                if (low < hi && stack < kStackSize) {
                    loStack[stack] = low;
                    hiStack[stack++] = hi;
                }
                if (lo + width < high) {
                    hi = high - width;
                    next = true;
                }
            } else {
                if (lo + width < high && stack < kStackSize) {
                    loStack[stack] = lo;
                    hiStack[stack++] = high - width;
                }
                if (low < hi) {
                    lo = low;
                    next = true;
                }
            }
        }
        if (next) continue;
        if (stack == 0) return;
        --stack;
        lo = loStack[stack];
        hi = hiStack[stack];
    }
}
