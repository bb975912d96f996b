// Row copies of 8-bit pixels for the map views' redraw: a plain copy and a copy that fills
// only the empty (0) bytes of the destination, each in a "MMX" and an "x86" form chosen
// once at start-up through UseMmxCopies. Both forms give the same bytes; the MMX names
// stay because the front end shows and changes the switch behind them.
#pragma once

#include <cstdint>

/// 1 when the map views use the MMX forms; set once by the start-up checks.
extern int32_t UseMmxCopies;

/// destination[i] = source[i] for i < n; returns destination. No overlap.
void* CopyBytesMMX(void* destination, const void* source, uint32_t n);
void* CopyBytesX86(void* destination, const void* source, uint32_t n);

/// destination[i] = source[i] only where destination[i] is 0; returns destination.
void* CopyWhereDestZeroMMX(void* destination, const void* source, uint32_t n);
void* CopyWhereDestZeroX86(void* destination, const void* source, uint32_t n);

/// The processor test: 3 for a 386-class processor, 4 without CPUID, otherwise the family
/// in bits 0-3 with the MMX bit in bit 31 (so a negative result means MMX).
int32_t GetCpuFeatures();
