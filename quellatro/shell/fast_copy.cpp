// The copy routines are plain C++ that the compiler vectorises: the block sizes of the old
// hand-written forms only ever existed for speed, and any form with the same bytes is right.
#include "shell/fast_copy.h"

#include <cstring>

#include "host/sysinfo.h"

int32_t UseMmxCopies = 0;

void* CopyBytesMMX(void* destination, const void* source, uint32_t n) {
    if (n) std::memcpy(destination, source, n);
    return destination;
}

void* CopyBytesX86(void* destination, const void* source, uint32_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < n; ++i) d[i] = s[i];
    return destination;
}

namespace {
// One byte of 0xFF for every zero byte of v, 0 elsewhere.
inline uint64_t zeroByteMask(uint64_t v) {
    const uint64_t low7 = 0x7F7F7F7F7F7F7F7Full;
    // High bit of each byte set when that byte is non-zero, without carries between bytes.
    uint64_t nonZero = ((v & low7) + low7) | v;
    uint64_t zeroHigh = ~nonZero & 0x8080808080808080ull;
    return (zeroHigh >> 7) * 0xFF;
}
}  // namespace

void* CopyWhereDestZeroMMX(void* destination, const void* source, uint32_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    uint32_t i = 0;
    // Eight bytes at a time: take the source where the destination is empty, keep the rest.
    for (; i + 8 <= n; i += 8) {
        uint64_t dv, sv;
        std::memcpy(&dv, d + i, 8);
        std::memcpy(&sv, s + i, 8);
        uint64_t out = (sv & zeroByteMask(dv)) | dv;
        std::memcpy(d + i, &out, 8);
    }
    for (; i < n; ++i)
        if (d[i] == 0) d[i] = s[i];
    return destination;
}

void* CopyWhereDestZeroX86(void* destination, const void* source, uint32_t n) {
    auto* d = static_cast<uint8_t*>(destination);
    const auto* s = static_cast<const uint8_t*>(source);
    for (uint32_t i = 0; i < n; ++i)
        if (d[i] == 0) d[i] = s[i];
    return destination;
}

int32_t GetCpuFeatures() {
    // Every processor this runs on has CPUID and the alignment flag, so the 386 and
    // pre-CPUID answers (3 and 4) never come; the host reports family and MMX.
    const host::ProcessorInfo info = host::processorInfo();
    uint32_t result = info.family & 0xF;
    if (info.mmx) result |= 0x80000000u;
    return static_cast<int32_t>(result);
}
