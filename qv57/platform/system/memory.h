// The football game's memory: one pool taken at start, handed out through a fixed table of
// block records with a best-fit rule, plus virtual handles that may be swapped to disk.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int M_Table_Size = 8000;

/// One record of the block table.
struct M_Record {
    uint8_t* data;  ///< block start in the pool; for a virtual handle its data (null when swapped out)
    int32_t size;   ///< block length with its guards; for a virtual handle its rounded size
    uint8_t used;
    uint8_t virt;  ///< the record is a virtual handle
    uint8_t locks;
    uint8_t swapped;
    int32_t handle;  ///< a virtual handle's own record number
};

extern M_Record M_Table[M_Table_Size];

int M_Init(int32_t pool_size, int32_t virtual_limit, int32_t unused);
int M_Exit();
void* M_Alloc(int32_t n);
void M_Free(void* address);
int32_t M_Alloc_Virtuell(int32_t n);
void* M_Lock_Virtuell(int32_t handle);
void M_UnLock_Virtuell(int32_t handle);
int32_t M_Free_Virtuell(int32_t handle);
int M_Block_Used(int32_t record);
int32_t M_Free_Total();
int32_t M_Largest_Free();
int32_t M_Used_Normal();
int32_t M_Used_Virtual();
int32_t M_Count_Normal();
int M_Check();
int M_Merge();
int M_Marker(int push, const char* name);
/// The three routines without callers that answer 0, and the table walk without effect.
int M_Unused_1();
int M_Unused_2();
int M_Unused_3();
void M_Walk();

/// The game's wrappers: flags bit 0 clears the bytes.
void* Mem_Alloc(int32_t n, int32_t flags);
void* Mem_Alloc_Raw(int32_t n, int32_t flags);
void Mem_Free(void* address, int32_t n);
void Mem_Free_Raw(void* address, int32_t n);
void Free_Block(void* address);
/// Free bytes of the heap outside the pool.
int32_t Heap_Avail(int32_t unused);

/// The picture cache's release of one cached picture of at least the given size, asked
/// before a full pool swaps; null until the cache registers itself.
using M_Cache_Release_Fn = int (*)(int32_t bytes);
extern M_Cache_Release_Fn M_Cache_Release;

/// The pool's start and size (0 before M_Init): read by tests and the picture cache.
uint8_t* M_Pool_Start();
int32_t M_Pool_Size();
