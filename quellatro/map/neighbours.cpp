// The recording stand-ins of the map views and constants.
#include "map/neighbours.h"

#include "foundation/in_order.h"
#include "map/stream_io.h"

using namespace mapio;

void CTileGraphic::Assign(const CTileGraphic& o) {
    // Assigning a record to itself returns early; otherwise all six fields are copied and the two
    // records share nothing.
    if (this == &o) return;
    m_Pieces = o.m_Pieces;
    m_Raises = o.m_Raises;
    m_Location = o.m_Location;
    m_UpperCut = o.m_UpperCut;
    m_GroundCut = o.m_GroundCut;
    m_OverlayMask = o.m_OverlayMask;
}

// Packs both numbers into m_Location with the kind in the high byte, so kind 2 and variant 5 give
// 517. A number outside 0..255 leaves the record unchanged.
void CTileGraphic::SetVariant(int kind, int variant) {
    if (kind < 0 || kind > 255 || variant < 0 || variant > 255) return;
    m_Location = static_cast<int16_t>(kind * 256 + variant);
    // An empty record first gets one piece and its raise, so that piece 0 exists for the write
    // below.
    if (m_Pieces.empty()) {
        m_Pieces.push_back(0);
        m_Raises.push_back(0);
    }
    m_Pieces[0] = static_cast<int16_t>(variant);
}

void CTileGraphic::Rebuild(int) { m_OverlayMask = 0; }

void CTileGraphic::SetOverlayMask(int all) {
    if (!all) {
        m_OverlayMask = 1;
        return;
    }
    // One bit for each piece, at most eight because the mask is a byte: three pieces give 7.
    uint32_t mask = 0;
    for (size_t i = 0; i < m_Pieces.size() && i < 8; ++i) mask |= 1u << i;
    m_OverlayMask = static_cast<uint8_t>(mask);
}

int CTileGraphic::Save(CBuffer& s) const {
    uint8_t n = static_cast<uint8_t>(m_Pieces.size());
    int ok = PutU8(s, n);
    for (size_t i = 0; i < n; ++i) ok &= PutI16(s, m_Pieces[i]);
    // Load reads as many raises as pieces, so a missing raise is written as 0 to keep the later
    // fields in place.
    for (size_t i = 0; i < n; ++i) ok &= PutU8(s, i < m_Raises.size() ? m_Raises[i] : 0);
    ok &= AllInOrder(
        {PutI16(s, m_Location), PutI16(s, m_UpperCut), PutI16(s, m_GroundCut), PutU8(s, m_OverlayMask)});
    return ok;
}

int CTileGraphic::Load(CBuffer& s) {
    uint8_t n = 0;
    int ok = GetU8(s, n);
    m_Pieces.assign(n, 0);
    m_Raises.assign(n, 0);
    for (size_t i = 0; i < n; ++i) ok &= GetI16(s, m_Pieces[i]);
    for (size_t i = 0; i < n; ++i) ok &= GetU8(s, m_Raises[i]);
    ok &= AllInOrder(
        {GetI16(s, m_Location), GetI16(s, m_UpperCut), GetI16(s, m_GroundCut), GetU8(s, m_OverlayMask)});
    return ok;
}

void CMapGraphics::AssignTileGraphic(CTileGraphic& record, int kind, int variant, int storeys, int upper,
                                     const CTileGraphic* source) {
    // An upper value of 2 asks for a random 0 or 1. It is drawn before the call is recorded, so
    // the recorded call shows the value used.
    if (upper == 2) upper = GameRandom() & 1;
    if (m_Record) m_Calls.push_back({&record, kind, variant, storeys, upper, source});
    // Storey counts 1 to 7 give that many pieces; other counts give a single one.
    record.m_Pieces.assign(static_cast<size_t>(storeys > 0 && storeys < 8 ? storeys : 1), static_cast<int16_t>(variant));
    record.m_Raises.assign(record.m_Pieces.size(), 0);
    record.m_Location = static_cast<int16_t>(kind * 256 + variant);
    record.m_UpperCut = static_cast<int16_t>(upper);
    record.m_GroundCut = -1;
    record.m_OverlayMask = 0;
}

