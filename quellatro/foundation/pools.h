// Pools of small records that come and go in large numbers (tile effects, draw records, shot
// impacts, route steps, actions). Each pooled type keeps its own free-list head and carves its
// records from blocks; the registry knows every head and every block so that PoolFreeAll
// gives a whole game's records back in one sweep. No locking: pooled records are taken and
// released under WorldLock, and the registry is touched only while the world is not stepped.
#pragma once

#include <cstddef>
#include <cstdint>

/// Makes room for 10 free-list heads and 100 blocks without reallocation.
void PoolReserve();
/// Registers the address of a pooled type's free-list head (no check for duplicates).
void PoolRegisterFreeList(void** freeListHead);
/// Allocates a block and records it for PoolFreeAll; null when memory runs out.
void* PoolAllocBlock(size_t bytes);
/// Frees every registered block, nulls every registered head, empties both registries.
void PoolFreeAll();

/// How a pooled type lays out its records.
struct PoolSpec {
    size_t recordSize;  ///< sizeof the record
    size_t perBlock;    ///< records carved from one block
    size_t linkOffset;  ///< byte offset of the pointer that chains free records
};

/// Takes a record: the free-list head, or record 0 of a freshly carved block (whose records
/// n-1 .. 1 become the free list). The record comes back zero-filled; null when memory runs
/// out. freeCount, when given, is kept as the route-step pool keeps its count of free records.
void* PoolTakeRecord(void** freeListHead, const PoolSpec& spec, int32_t* freeCount = nullptr);
/// Puts a record at the front of the free list; it is never freed on its own.
void PoolReleaseRecord(void** freeListHead, void* record, const PoolSpec& spec,
                       int32_t* freeCount = nullptr);

/// Registry sizes, for diagnostics and tests.
size_t PoolBlockCount();
size_t PoolBlockCapacity();
size_t PoolFreeListCount();
size_t PoolFreeListCapacity();
