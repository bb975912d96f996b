// The short animation left where a shot lands, and the city's table of person animations
// read from graphics\actions.txt.
#pragma once

#include <cstddef>
#include <cstdint>

#include "map/map_object.h"

/// A pooled one-shot animation on a tile (kind 7).
class CShotImpact : public CMapObject {
public:
    CShotImpact();
    ~CShotImpact() override = default;
    int Save(CBuffer& s) override;
    int Load(CBuffer& s) override;
    int SaveWorld(CBuffer& s) override { return Save(s); }
    int LoadWorld(CBuffer& s) override { return Load(s); }

    /// Advances one frame; sets the finished flag at the last frame. Returns the frame count.
    int Animate();

    /// A zeroed record from the pool (32 records a block); the caller constructs it.
    static void* Allocate();
    /// Puts a record back on the pool's free list.
    static void Free(void* p);
    /// The program-wide head of the free list, for the pool registry.
    static void** FreeListHead();
    // Null when memory runs out: the caller then goes without the record.
    static void* operator new(size_t) noexcept { return Allocate(); }
    static void operator delete(void* p) { Free(p); }

    uint8_t m_Finished = 0;
};

/// 13 rows (poses) by 51 columns (activities) of animation numbers, -1 for none.
class CAnimTable {
public:
    enum { kRows = 13, kColumns = 51 };
    CAnimTable();
    virtual ~CAnimTable() = default;
    /// Reads the 663 numbers of the file; 0 when it cannot be read or a number is missing.
    int Load(const char* fileName);
    /// The entry, else the first row that has one in the column, else 0.
    int Lookup(int row, int column) const;
    /// Reads the 663 numbers from a stream of text.
    int Read(CBuffer& b);

    int16_t m_Entries[kRows][kColumns];
};
