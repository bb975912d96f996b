// The registry: two growable arrays of pointers that live for the whole program.
#include "foundation/pools.h"

#include <cstdlib>
#include <cstring>

namespace {

class PointerArray {
public:
    ~PointerArray() { std::free(m_Items); }

    // Reallocates to exactly `capacity` when smaller, keeping the entries.
    bool Reserve(size_t capacity) {
        if (m_Capacity >= capacity) return true;
        void** items = static_cast<void**>(std::malloc(capacity * sizeof(void*)));
        if (!items) return false;
        if (m_Size) std::memcpy(items, m_Items, m_Size * sizeof(void*));
        std::free(m_Items);
        m_Items = items;
        m_Capacity = capacity;
        return true;
    }
    bool Append(void* item) {
        if (m_Size == m_Capacity && !Reserve(m_Size + (m_Size ? m_Size : 1))) return false;
        m_Items[m_Size++] = item;
        return true;
    }
    void Empty() { m_Size = 0; }
    size_t Size() const { return m_Size; }
    size_t Capacity() const { return m_Capacity; }
    void* At(size_t i) const { return m_Items[i]; }

private:
    void** m_Items = nullptr;
    size_t m_Size = 0;
    size_t m_Capacity = 0;
};

// Blocks still registered at exit are freed with the registry, so leak checks stay quiet.
struct BlockArray : PointerArray {
    ~BlockArray() {
        for (size_t i = 0; i < Size(); ++i) std::free(At(i));
    }
};

PointerArray g_FreeLists;
BlockArray g_Blocks;

void* LinkOf(void* record, const PoolSpec& spec) {
    void* link;
    std::memcpy(&link, static_cast<char*>(record) + spec.linkOffset, sizeof link);
    return link;
}

void SetLink(void* record, const PoolSpec& spec, void* link) {
    std::memcpy(static_cast<char*>(record) + spec.linkOffset, &link, sizeof link);
}

}  // namespace

void PoolReserve() {
    g_FreeLists.Reserve(10);
    g_Blocks.Reserve(100);
}

void PoolRegisterFreeList(void** freeListHead) { g_FreeLists.Append(freeListHead); }

void* PoolAllocBlock(size_t bytes) {
    void* block = std::malloc(bytes ? bytes : 1);
    if (!block) return nullptr;
    if (!g_Blocks.Append(block)) {
        // An unrecorded block would never be freed: refuse it instead.
        std::free(block);
        return nullptr;
    }
    return block;
}

void PoolFreeAll() {
    for (size_t i = 0; i < g_Blocks.Size(); ++i) std::free(g_Blocks.At(i));
    for (size_t i = 0; i < g_FreeLists.Size(); ++i) *static_cast<void**>(g_FreeLists.At(i)) = nullptr;
    g_Blocks.Empty();
    g_FreeLists.Empty();
}

void* PoolTakeRecord(void** freeListHead, const PoolSpec& spec, int32_t* freeCount) {
    void* record = *freeListHead;
    if (record) {
        *freeListHead = LinkOf(record, spec);
        if (freeCount) --*freeCount;
    } else {
        char* block = static_cast<char*>(PoolAllocBlock(spec.recordSize * spec.perBlock));
        if (!block) return nullptr;
        record = block;
        void* link = nullptr;
        for (size_t i = 1; i < spec.perBlock; ++i) {
            SetLink(block + i * spec.recordSize, spec, link);
            link = block + i * spec.recordSize;
        }
        *freeListHead = link;
        if (freeCount) *freeCount += static_cast<int32_t>(spec.perBlock) - 1;
    }
    std::memset(record, 0, spec.recordSize);
    return record;
}

void PoolReleaseRecord(void** freeListHead, void* record, const PoolSpec& spec,
                       int32_t* freeCount) {
    if (!record) return;
    SetLink(record, spec, *freeListHead);
    *freeListHead = record;
    if (freeCount) ++*freeCount;
}

size_t PoolBlockCount() { return g_Blocks.Size(); }
size_t PoolBlockCapacity() { return g_Blocks.Capacity(); }
size_t PoolFreeListCount() { return g_FreeLists.Size(); }
size_t PoolFreeListCapacity() { return g_FreeLists.Capacity(); }
