// Small stand-ins for the foundation's map position and bit grid, used by the map classes
// until the foundation's own types are in; the stream, the list and the game generator are
// the foundation's. Each keeps the behaviour the map classes rely on and nothing more.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/buffer.h"
#include "foundation/list.h"
#include "foundation/random.h"

namespace mapseam {

/// A tile and a point inside it (96 sub-units a side); unset is (-1, -1, 48, 48).
struct MapPos {
    int16_t x = -1;
    int16_t y = -1;
    uint8_t subX = 48;
    uint8_t subY = 48;
    bool operator==(const MapPos&) const = default;
};

/// The foundation's list with the few conveniences the map classes use: a count, a
/// membership test, indexed access to the element and iteration in list order.
template <class T>
class List : public CList<T> {
public:
    using Node = typename CList<T>::Node;
    bool Contains(const T* p) const {
        for (Node* n = this->m_Head; n; n = n->m_Next)
            if (n->m_Element == p) return true;
        return false;
    }
    int GetCount() const { return this->m_Count; }
    T* GetAt(int i) const {
        Node* n = this->m_Head;
        for (; n && i > 0; --i) n = n->m_Next;
        return (n && i == 0) ? n->m_Element : nullptr;
    }
    struct Iterator {
        Node* n;
        T* operator*() const { return n->m_Element; }
        Iterator& operator++() {
            n = n->m_Next;
            return *this;
        }
        bool operator!=(const Iterator& o) const { return n != o.n; }
    };
    Iterator begin() const { return {this->m_Head}; }
    Iterator end() const { return {nullptr}; }
};

/// A grid of bits (the 40 x 32 blocks of a territory, the 200 x 160 tiles of a building).
class BitGrid {
public:
    BitGrid(int w = 40, int h = 32) : m_W(w), m_H(h), m_Bits(static_cast<size_t>(w * h), 0) {}
    void SetBit(int x, int y) { if (In(x, y)) m_Bits[Index(x, y)] = 1; }
    void ClearBit(int x, int y) { if (In(x, y)) m_Bits[Index(x, y)] = 0; }
    int TestBit(int x, int y) const { return In(x, y) ? m_Bits[Index(x, y)] : 0; }
    void ClearAll() { for (auto& b : m_Bits) b = 0; }
    void Or(const BitGrid& o) { for (size_t i = 0; i < m_Bits.size() && i < o.m_Bits.size(); ++i) m_Bits[i] |= o.m_Bits[i]; }
    int Width() const { return m_W; }
    int Height() const { return m_H; }

private:
    bool In(int x, int y) const { return x >= 0 && y >= 0 && x < m_W && y < m_H; }
    size_t Index(int x, int y) const { return static_cast<size_t>(y * m_W + x); }
    int m_W, m_H;
    std::vector<uint8_t> m_Bits;
};

}  // namespace mapseam

using MapStream = CBuffer;
using MapPos = mapseam::MapPos;
template <class T>
using MapList = mapseam::List<T>;
using MapBitGrid = mapseam::BitGrid;
inline int GameRand() { return GameRandom(); }
