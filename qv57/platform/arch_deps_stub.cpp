// Stand-ins for the memory manager and trace column until those land.
#include <cstdlib>
#include <cstring>

#include "arch_deps.h"

M_Cache_Release_Fn M_Cache_Release = nullptr;

void* M_Alloc(int32_t n) { return n > 0 ? std::malloc(size_t(n) + 4) : nullptr; }
void M_Free(void* address) { std::free(address); }
void* Mem_Alloc(int32_t n, int32_t flags) {
    if (n == 0) return nullptr;
    void* p = M_Alloc(n);
    if (p && (flags & 1)) std::memset(p, 0, size_t(n));
    return p;
}
void Free_Block(void* address) { M_Free(address); }
int32_t Heap_Avail(int32_t) { return 64 * 1024 * 1024; }
void Debug_Line(const char*, int, int) {}
void Debug_Pcx(const char*) {}
void Debug_RP(const char*) {}
