// Shot impacts from their pool, and the animation table of graphics\actions.txt.
#include "map/shot_impact.h"

#include <cstring>
#include <memory>
#include <vector>

#include "city/city.h"
#include "map/stream_io.h"

using namespace mapio;

namespace {

// Records are handed out from blocks of 32 and return to a free list; the blocks live until
// the program ends.
struct ImpactPool {
    std::vector<std::unique_ptr<unsigned char[]>> blocks;
    void* freeList = nullptr;
};

ImpactPool& Pool() {
    static ImpactPool pool;
    return pool;
}

constexpr size_t kRecordSize = (sizeof(CShotImpact) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) *
                               alignof(std::max_align_t);

}  // namespace

void* CShotImpact::Allocate() {
    ImpactPool& p = Pool();
    if (!p.freeList) {
        auto block = std::unique_ptr<unsigned char[]>(new unsigned char[kRecordSize * 32]);
        for (int i = 31; i >= 0; --i) {
            void* rec = block.get() + kRecordSize * static_cast<size_t>(i);
            *static_cast<void**>(rec) = p.freeList;
            p.freeList = rec;
        }
        p.blocks.push_back(std::move(block));
    }
    void* rec = p.freeList;
    p.freeList = *static_cast<void**>(rec);
    std::memset(rec, 0, kRecordSize);
    return rec;
}

void CShotImpact::Free(void* rec) {
    if (!rec) return;
    ImpactPool& p = Pool();
    *static_cast<void**>(rec) = p.freeList;
    p.freeList = rec;
}

CShotImpact::CShotImpact() {
    m_Finished = 0;
    m_AnimSet = 32;
    m_Kind = 7;
    m_Variant = static_cast<uint8_t>(GameRand() % 3);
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

int CShotImpact::Save(MapStream& s) { return CMapObject::Save(s) & PutU8(s, m_Finished); }
int CShotImpact::Load(MapStream& s) { return CMapObject::Load(s) & GetU8(s, m_Finished); }

CAnimTable::CAnimTable() {
    for (auto& row : m_Entries)
        for (auto& e : row) e = -1;
}

int CAnimTable::Load(const char* fileName) {
    std::vector<uint8_t> bytes;
    if (!mapseam::LoadFile(fileName, bytes)) return 0;
    return LoadText(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

int CAnimTable::LoadText(const char* text, size_t size) {
    mapseam::TextReader r(text, size);
    int ok = 1;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kColumns; ++col) {
            int32_t v = 0;
            ok &= r.ReadInt(v);
            m_Entries[row][col] = static_cast<int16_t>(v);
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
