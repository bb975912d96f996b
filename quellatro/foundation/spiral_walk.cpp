// The spiral walk's start, its steps and its stream form.
#include "foundation/spiral_walk.h"

#include "city/city.h"
#include "foundation/buffer.h"
#include "foundation/random.h"
#include "map/street_tile.h"

namespace {

constexpr int kStep = 16;
constexpr int kGiveUp = 256;

/// A street piece up to 54 with class bit 0: pavement a person may stand on.
bool IsPavement(const CMapPos& p) {
    CMapTile* t = g_pCity ? g_pCity->GetTile(p.m_X, p.m_Y) : nullptr;
    CStreetTile* s = (t && t->GetKind() == kTileStreet) ? StreetOf(t) : nullptr;
    return s && s->m_Piece <= 54 && (s->m_Class & 1);
}

int WriteInt(CBuffer* stream, int32_t v) {
    const uint32_t u = uint32_t(v);
    const uint8_t b[4] = {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)};
    return stream->Write(b, 4);
}

int ReadInt(CBuffer* stream, int32_t& v) {
    uint8_t b[4];
    if (!stream->Read(b, 4)) return 0;
    v = int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24);
    return 1;
}

}  // namespace

void CSpiralWalk::Init(const CMapPos& position) {
    m_Position = position;
    m_StepIndex = m_RunLength = m_AxisFlag = 0;
    m_TurnDirection = (GameRandom() & 1) ? 1 : -1;
}

void CSpiralWalk::InitScattered(const CMapPos& position, int n) {
    m_Position = position;
    m_StepIndex = m_RunLength = m_AxisFlag = 0;
    const int b = GameRandom() & 1;
    m_TurnDirection = b ? 1 : -1;
    const int c = 2 * n + b;
    m_RunLength = c;
    // A negative size has no spiral to scatter into, like a size of 0.
    if (c <= 0) return;
    const int d = GameRandom() % (2 * c);
    m_StepIndex = d;
    int e = c / 2, f = n;
    if (b == 1) {
        if (d < c) {
            m_AxisFlag = 1;
            e = e - d;
            f = -n;
        } else {
            m_StepIndex = d - c;
            m_AxisFlag = 0;
            f = (d - c) - e;
            e = -((c + 1) / 2);
        }
    } else if (d < c) {
        m_AxisFlag = 1;
        e = d - e;
    } else {
        m_StepIndex = d - c;
        m_AxisFlag = 0;
        f = e - (d - c);
    }
    // The offset stays unnormalised, as the first step normalises it; an offset too large
    // for the sub-unit bytes of a large spiral is carried into the tile at once instead.
    CMapPosWide wide;
    wide.SetFromPos(m_Position);
    wide.m_SubX = int16_t(wide.m_SubX + kStep * e);
    wide.m_SubY = int16_t(wide.m_SubY + kStep * f);
    if (wide.m_SubX < INT8_MIN || wide.m_SubX > INT8_MAX || wide.m_SubY < INT8_MIN || wide.m_SubY > INT8_MAX)
        wide.Normalize();
    m_Position.SetFromWide(wide);
}

void CSpiralWalk::Next(CMapPos& out) {
    int counter = 0;
    for (;;) {
        const bool even = (m_RunLength & 1) == 0;
        if (m_AxisFlag)
            m_Position.m_SubX = int8_t(m_Position.m_SubX + (even ? kStep : -kStep));
        else
            m_Position.m_SubY = int8_t(m_Position.m_SubY + (even ? -kStep : kStep));
        m_Position.Normalize();
        counter += 2;
        if (counter >= m_RunLength) {
            counter = 0;
            m_AxisFlag = !m_AxisFlag;
            if (m_AxisFlag) ++m_RunLength;
        }
        if (IsPavement(m_Position) && m_Position.IsWalkable()) {
            CMapPos copy = m_Position;
            copy.m_SubX = int8_t(copy.m_SubX + (GameRandom() & 7) - 4);
            copy.m_SubY = int8_t(copy.m_SubY + (GameRandom() & 7) - 4);
            copy.Normalize();
            out = IsPavement(copy) ? copy : m_Position;
            return;
        }
        if (counter >= kGiveUp) {
            out = m_Position;
            return;
        }
    }
}

int CSpiralWalk::Write(CBuffer* stream) const {
    int result = m_Position.Write(stream);
    result &= WriteInt(stream, m_StepIndex);
    result &= WriteInt(stream, m_RunLength);
    result &= WriteInt(stream, m_AxisFlag);
    result &= WriteInt(stream, m_TurnDirection);
    return result;
}

int CSpiralWalk::Read(CBuffer* stream) {
    int result = m_Position.Read(stream);
    result &= ReadInt(stream, m_StepIndex);
    result &= ReadInt(stream, m_RunLength);
    result &= ReadInt(stream, m_AxisFlag);
    result &= ReadInt(stream, m_TurnDirection);
    return result;
}
