/*
 * Reads a counted pair list from a stream into two parallel arrays, which are reused when the new
 * count equals the old one and are otherwise freed and allocated again.
 */
#include "map/pair_list.h"

#include <new>

#include "foundation/buffer.h"
#include "map/stream_io.h"

void CPairList::Free() {
    delete[] m_Values;
    delete[] m_Bytes;
    m_Values = nullptr;
    m_Bytes = nullptr;
    m_Count = 0;
}

int CPairList::Load(CBuffer& stream) {
    uint8_t n = 0;
    if (!mapio::GetU8(stream, n)) return 0;
    if (m_Values && n != m_Count) Free();
    if (!m_Values || !m_Bytes) {
        Free();
        // The sum is an int, so a count of 255 gives 256 elements instead of wrapping to 0.
        m_Values = new (std::nothrow) int16_t[n + 1];
        m_Bytes = new (std::nothrow) uint8_t[n + 1];
        if (!m_Values || !m_Bytes) {
            Free();
            return 0;
        }
    }
    m_Count = n;
    int ok = 1;
    for (int i = 0; i < n; ++i) ok &= mapio::GetI16(stream, m_Values[i]);
    ok &= stream.Read(m_Bytes, n);
    return ok;
}
