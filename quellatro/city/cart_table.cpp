// The close-combat table's text file and saved form.
#include "city/cart_table.h"

#include "city/table_text.h"
#include "foundation/buffer.h"
#include "foundation/in_order.h"
#include "host/log.h"
#include "map/stream_io.h"

using namespace mapio;
using namespace tabletext;

namespace {

// Fills the move table from either of two layouts and writes the second. The text file gives each
// move a code, then each list's count directly followed by its variants, in the order 0, 2, 1, 3;
// the saved form puts all four counts first and the lists in index order. Both loaders empty the
// table before reading, but only the saved-game one empties it again after a failed read.
constexpr int32_t kMaxMoves = 256;

// The file lists the variants of list 0, then 2, then 1, then 3.
constexpr int kFileListOrder[4] = {0, 2, 1, 3};

}  // namespace

int CCartTable::Load(const char* fileName) {
    Free();
    CBuffer b;
    if (!LoadFile(b, fileName)) return 0;
    int32_t count = 0;
    int ok = ReadI32(b, count);
    if (count < 0 || count > kMaxMoves) {
        HOST_LOG("tables", Warning, "%s: move count %d refused", fileName, count);
        return 0;
    }
    // Set before the records are read: a file that ends early returns 0, yet m_nCount and m_Moves
    // still agree.
    m_nCount = count;
    m_Moves.assign(size_t(count), CCartMove{});
    for (CCartMove& m : m_Moves) {
        int32_t code = 0;  // the records are taken in file order
        ok &= ReadI32(b, code);
        for (int list : kFileListOrder) {
            ok &= ReadU8(b, m.m_abCounts[list]);
            m.m_Lists[list].assign(m.m_abCounts[list], CCartVariant{});
            for (CCartVariant& v : m.m_Lists[list]) {
                int32_t ignored = 0;
                // The third number is read and dropped to keep the reader in step.
                ok &= AllInOrder({ReadU8(b, v.m_bReaction), ReadU8(b, v.m_bLength), ReadI32(b, ignored)});
                ok &= AllInOrder({ReadU8(b, v.m_bPushFlags), ReadU8(b, v.m_bMaxLoss)});
            }
        }
    }
    return ok;
}

int CCartTable::Save(CBuffer& s) const {
    int ok = PutI32(s, m_nCount);
    for (const CCartMove& m : m_Moves) {
        // Counts of 2, 0, 1 and 0 make a move of 4 + 3 x 4 = 16 bytes.
        for (uint8_t c : m.m_abCounts) ok &= PutU8(s, c);
        for (const std::vector<CCartVariant>& list : m.m_Lists)
            for (const CCartVariant& v : list)
                ok &= AllInOrder({PutU8(s, v.m_bReaction), PutU8(s, v.m_bLength), PutU8(s, v.m_bPushFlags),
                                  PutU8(s, v.m_bMaxLoss)});
    }
    return ok;
}

int CCartTable::Load(CBuffer& s) {
    Free();
    int32_t count = 0;
    if (!GetI32(s, count)) return 0;
    // Each move takes at least its four count bytes.
    if (count < 0 || count > kMaxMoves || uint32_t(count) * 4 > s.GetSize() - s.GetPosition()) return 0;
    m_Moves.assign(size_t(count), CCartMove{});
    int ok = 1;
    for (CCartMove& m : m_Moves) {
        for (uint8_t& c : m.m_abCounts) ok &= GetU8(s, c);
        // The counts size the lists below, so a failed read of them ends the loop before this
        // move's lists are allocated.
        if (!ok) break;
        for (int list = 0; list < 4; ++list) {
            m.m_Lists[list].assign(m.m_abCounts[list], CCartVariant{});
            for (CCartVariant& v : m.m_Lists[list])
                ok &= AllInOrder({GetU8(s, v.m_bReaction), GetU8(s, v.m_bLength), GetU8(s, v.m_bPushFlags),
                                  GetU8(s, v.m_bMaxLoss)});
        }
    }
    if (!ok) {
        Free();
        return 0;
    }
    m_nCount = count;
    return 1;
}

void CCartTable::Free() {
    m_Moves.clear();
    m_nCount = 0;
}
