// Field-by-field little-endian transfers through a map stream. Each returns the stream's
// 1/0 result so that a record's operation can AND them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/buffer.h"
#include "foundation/map_pos.h"

namespace mapio {

inline int PutU8(CBuffer& s, uint8_t v) { return s.Write(&v, 1); }
inline int PutU16(CBuffer& s, uint16_t v) {
    uint8_t b[2] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)};
    return s.Write(b, 2);
}
inline int PutI16(CBuffer& s, int16_t v) { return PutU16(s, static_cast<uint16_t>(v)); }
inline int PutU32(CBuffer& s, uint32_t v) {
    uint8_t b[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                    static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    return s.Write(b, 4);
}
inline int PutI32(CBuffer& s, int32_t v) { return PutU32(s, static_cast<uint32_t>(v)); }

/// A fixed-layout record gathered in the same little-endian form and written in one call.
template <size_t N>
class RecordOut {
public:
    void U8(uint8_t v) { m_Bytes[m_Count++] = v; }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) m_Bytes[m_Count++] = static_cast<uint8_t>(v >> (8 * i));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void U16(uint16_t v) {
        m_Bytes[m_Count++] = static_cast<uint8_t>(v);
        m_Bytes[m_Count++] = static_cast<uint8_t>(v >> 8);
    }
    void I16(int16_t v) { U16(static_cast<uint16_t>(v)); }
    int Put(CBuffer& s) const { return s.Write(m_Bytes, static_cast<uint32_t>(m_Count)); }

private:
    uint8_t m_Bytes[N];
    size_t m_Count = 0;
};

inline int GetU8(CBuffer& s, uint8_t& v) { return s.Read(&v, 1); }
inline int GetU16(CBuffer& s, uint16_t& v) {
    uint8_t b[2];
    if (!s.Read(b, 2)) return 0;
    v = static_cast<uint16_t>(b[0] | (b[1] << 8));
    return 1;
}
inline int GetI16(CBuffer& s, int16_t& v) {
    uint16_t u;
    if (!GetU16(s, u)) return 0;
    v = static_cast<int16_t>(u);
    return 1;
}
inline int GetU32(CBuffer& s, uint32_t& v) {
    uint8_t b[4];
    if (!s.Read(b, 4)) return 0;
    v = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
        (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
    return 1;
}
inline int GetI32(CBuffer& s, int32_t& v) {
    uint32_t u;
    if (!GetU32(s, u)) return 0;
    v = static_cast<int32_t>(u);
    return 1;
}

/// A position in its 6-byte stream form: x, y (16-bit), sub-x, sub-y.
inline int PutPos(CBuffer& s, const CMapPos& p) {
    return p.Write(&s);
}
inline int GetPos(CBuffer& s, CMapPos& p) {
    return p.Read(&s);
}

}  // namespace mapio
