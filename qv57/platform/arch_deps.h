// What the archive and cache code uses of the memory manager and the trace column.
#pragma once

#include <cstdint>

void* M_Alloc(int32_t n);
void M_Free(void* address);
void* Mem_Alloc(int32_t n, int32_t flags);
void Free_Block(void* address);
int32_t Heap_Avail(int32_t unused);

using M_Cache_Release_Fn = int (*)(int32_t bytes);
extern M_Cache_Release_Fn M_Cache_Release;

void Debug_Line(const char* text, int level, int colour);
void Debug_Pcx(const char* text);
void Debug_RP(const char* text);
