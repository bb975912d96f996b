// Lists of owned references to other persons, which revalidate themselves against the world
// when those persons die or are replaced; and the count-prefixed records the sprite-set
// definition files are built from.
#pragma once

#include <cstdint>
#include <utility>

class CBuffer;

class CEntity;

/// A cell naming a person and carrying a one-byte code.
struct CRefCell {
    CEntity* m_pObject = nullptr;
    uint8_t m_Code = 0;
};

class CRefList {
public:
    CRefList() = default;
    ~CRefList() { RemoveAll(); }
    CRefList(const CRefList&) = delete;
    CRefList& operator=(const CRefList& o) {
        Assign(o);
        return *this;
    }

    void RemoveAll();
    /// The list takes ownership of the cell; last in, first out.
    void PushFront(CRefCell* cell);
    /// The caller owns the returned cell; null when empty.
    CRefCell* PopFront();
    void Assign(const CRefList& other);
    void Revalidate();
    int Save(CBuffer&) { return 1; }
    int Load(CBuffer&) { return 1; }
    int GetCount() const { return m_Count; }

    struct Node {
        CRefCell* cell;
        Node* next;
    };
    Node* m_pHead = nullptr;
    int32_t m_Count = 0;
};

// The counted records own their arrays: they move (the holder's lists of them grow) but are
// never copied.
struct CCountedShorts {
    CCountedShorts() = default;
    ~CCountedShorts() { Free(); }
    CCountedShorts(const CCountedShorts&) = delete;
    CCountedShorts& operator=(const CCountedShorts&) = delete;
    CCountedShorts(CCountedShorts&& o) noexcept { *this = std::move(o); }
    CCountedShorts& operator=(CCountedShorts&& o) noexcept {
        if (this != &o) {
            Free();
            std::swap(m_pValues, o.m_pValues);
            std::swap(m_Count, o.m_Count);
        }
        return *this;
    }
    int Load(CBuffer& s);
    void Free();
    const int16_t* begin() const { return m_pValues; }
    const int16_t* end() const { return m_pValues + m_Count; }
    int16_t* m_pValues = nullptr;
    uint8_t m_Count = 0;
};

struct CCountedTable {
    CCountedTable() = default;
    ~CCountedTable() { Free(); }
    CCountedTable(const CCountedTable&) = delete;
    CCountedTable& operator=(const CCountedTable&) = delete;
    CCountedTable(CCountedTable&& o) noexcept { *this = std::move(o); }
    CCountedTable& operator=(CCountedTable&& o) noexcept {
        if (this != &o) {
            Free();
            std::swap(m_Count, o.m_Count);
            std::swap(m_pEntries, o.m_pEntries);
            std::swap(m_pExtras, o.m_pExtras);
        }
        return *this;
    }
    int Load(CBuffer& s);
    void Free();
    uint8_t m_Count = 0;
    CCountedShorts* m_pEntries = nullptr;
    uint8_t* m_pExtras = nullptr;
};

struct CCountedTableList {
    CCountedTableList() = default;
    ~CCountedTableList() { Free(); }
    CCountedTableList(const CCountedTableList&) = delete;
    CCountedTableList& operator=(const CCountedTableList&) = delete;
    CCountedTableList(CCountedTableList&& o) noexcept { *this = std::move(o); }
    CCountedTableList& operator=(CCountedTableList&& o) noexcept {
        if (this != &o) {
            Free();
            std::swap(m_Count, o.m_Count);
            std::swap(m_pTables, o.m_pTables);
        }
        return *this;
    }
    int Load(CBuffer& s);
    void Free();
    uint8_t m_Count = 0;
    CCountedTable* m_pTables = nullptr;
};
