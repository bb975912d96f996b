// Shot impacts from their pool, and the animation table of graphics\actions.txt.
#include "map/shot_impact.h"

#include <cstring>
#include <vector>

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/pools.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

// Records come from their pool (32 a block) and go back to its free list; the free-list link
// is the next-object field. The session start registers the head with the pool registry.
void* g_FreeImpacts = nullptr;

const PoolSpec& ImpactLayout() {
    static const PoolSpec layout = [] {
        static CMapObject probe;
        size_t link = static_cast<size_t>(reinterpret_cast<const char*>(&probe.m_pNext) -
                                          reinterpret_cast<const char*>(&probe));
        return PoolSpec{sizeof(CShotImpact), 32, link};
    }();
    return layout;
}

}  // namespace

void** CShotImpact::FreeListHead() { return &g_FreeImpacts; }

void* CShotImpact::Allocate() { return PoolTakeRecord(&g_FreeImpacts, ImpactLayout()); }

void CShotImpact::Free(void* rec) {
    if (rec) PoolReleaseRecord(&g_FreeImpacts, rec, ImpactLayout());
}

CShotImpact::CShotImpact() {
    m_Finished = 0;
    m_AnimSet = 32;
    m_Kind = 7;
    m_Variant = static_cast<uint8_t>(GameRandom() % 3);
}

int CShotImpact::Animate() {
    int n = g_pCity ? g_pCity->GetFrameCount(m_AnimSet, m_Variant, m_Anim) : 1;
    ++m_Frame;
    if (m_Frame >= n) {
        m_Finished = 1;
        m_Frame = static_cast<uint8_t>(n > 0 ? n - 1 : 0);
    }
    return n;
}

int CShotImpact::Save(CBuffer& s) {
    return AllInOrder({CMapObject::Save(s), PutU8(s, m_Finished)});
}
int CShotImpact::Load(CBuffer& s) {
    return AllInOrder({CMapObject::Load(s), GetU8(s, m_Finished)});
}

CAnimTable::CAnimTable() {
    for (auto& row : m_Entries)
        for (auto& e : row) e = -1;
}

int CAnimTable::Load(const char* fileName) {
    // The stream may rewrite the name it is given (its .xtx fallback): hand it a copy.
    std::vector<char> name(fileName, fileName + std::strlen(fileName) + 1);
    CBuffer b;
    int ok = b.LoadFile(name.data());
    return AllInOrder({ok, Read(b)});
}

int CAnimTable::Read(CBuffer& b) {
    int ok = 1;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            int16_t v = 0;
            ok &= b.ReadShort(&v);
            m_Entries[row][col] = v;
        }
    return ok;
}

int CAnimTable::Lookup(int row, int column) const {
    row &= 0xFF;
    column &= 0xFF;
    if (column >= kColumns) return 0;
    if (row < kRows && m_Entries[row][column] != -1) return m_Entries[row][column];
    for (int r = 0; r < kRows; ++r)
        if (m_Entries[r][column] != -1) return m_Entries[r][column];
    return 0;
}
