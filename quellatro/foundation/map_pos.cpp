#include "foundation/map_pos.h"

#include <cmath>

#include "foundation/buffer.h"

namespace {

// 200 tiles of sub-units keep the sum positive down to 200 tiles off the map, so plain
// division floors.
constexpr int32_t kNormalizeOffset = 200 * MAP_SUB_UNITS;

template <class Tile, class Sub>
void NormalizeAxis(Tile& tile, Sub& sub) {
    if (sub >= 0 && sub < MAP_SUB_UNITS) return;
    const int32_t t = int32_t(tile) * MAP_SUB_UNITS + sub + kNormalizeOffset;
    tile = static_cast<Tile>(t / MAP_SUB_UNITS - 200);
    sub = static_cast<Sub>(t % MAP_SUB_UNITS);
}

int32_t Sign(int32_t v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }

}  // namespace

void CMapPos::SetFromWide(const CMapPosWide& wide) {
    m_X = wide.m_X;
    m_Y = wide.m_Y;
    m_SubX = static_cast<int8_t>(wide.m_SubX);
    m_SubY = static_cast<int8_t>(wide.m_SubY);
}

void CMapPos::Normalize() {
    NormalizeAxis(m_X, m_SubX);
    NormalizeAxis(m_Y, m_SubY);
}

int32_t CMapPos::CompareX(const CMapPos& other) const { return Sign(DeltaX(other)); }
int32_t CMapPos::CompareY(const CMapPos& other) const { return Sign(DeltaY(other)); }

double CMapPos::Distance(const CMapPos& other) const {
    const double dx = DeltaX(other);
    const double dy = DeltaY(other);
    return std::sqrt(dx * dx + dy * dy);
}

int CMapPos::Write(CBuffer* stream) const {
    const uint8_t x[2] = {uint8_t(m_X), uint8_t(uint16_t(m_X) >> 8)};
    const uint8_t y[2] = {uint8_t(m_Y), uint8_t(uint16_t(m_Y) >> 8)};
    const uint8_t subX = uint8_t(m_SubX);
    const uint8_t subY = uint8_t(m_SubY);
    int result = stream->Write(x, 2);
    result &= stream->Write(y, 2);
    result &= stream->Write(&subX, 1);
    result &= stream->Write(&subY, 1);
    return result;
}

int CMapPos::Read(CBuffer* stream) {
    // A field whose transfer fails keeps its value, as a failed Read copies nothing.
    uint8_t x[2], y[2], subX, subY;
    int result = 1;
    if (stream->Read(x, 2)) {
        m_X = static_cast<int16_t>(uint16_t(x[0] | x[1] << 8));
    } else {
        result = 0;
    }
    if (stream->Read(y, 2)) {
        m_Y = static_cast<int16_t>(uint16_t(y[0] | y[1] << 8));
    } else {
        result = 0;
    }
    if (stream->Read(&subX, 1)) {
        m_SubX = static_cast<int8_t>(subX);
    } else {
        result = 0;
    }
    if (stream->Read(&subY, 1)) {
        m_SubY = static_cast<int8_t>(subY);
    } else {
        result = 0;
    }
    return result;
}

void CMapPosWide::SetFromPos(const CMapPos& pos) {
    m_X = pos.m_X;
    m_Y = pos.m_Y;
    m_SubX = pos.m_SubX;
    m_SubY = pos.m_SubY;
}

void CMapPosWide::Normalize() {
    NormalizeAxis(m_X, m_SubX);
    NormalizeAxis(m_Y, m_SubY);
}

int32_t CMapPosWide::CompareX(const CMapPos& pos) const {
    return Sign((pos.m_X - m_X) * MAP_SUB_UNITS + pos.m_SubX - m_SubX);
}

int32_t CMapPosWide::CompareY(const CMapPos& pos) const {
    return Sign((pos.m_Y - m_Y) * MAP_SUB_UNITS + pos.m_SubY - m_SubY);
}
