// A tile's graphics stack: copies, the variant and overlay changes, the ruin rebuild and the
// save-game record.
#include "mapview/tile_graphic.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "foundation/random.h"
#include "map/stream_io.h"
#include "mapview/map_graphics.h"

using namespace mapio;

namespace {
// Null while there is no city; callers check for it before they use the set.
const CMapGraphics* Graphics() {
    return g_pCity ? &g_pCity->m_MapGraphics : nullptr;
}

// An empty list gives -1 without drawing a random number, which also avoids a division by zero.
// Rebuild takes -1 to mean that the old piece stays.
int16_t RandomFrom(const CPieceList& list) {
    if (list.m_Pieces.empty()) return -1;
    return list.m_Pieces[size_t(GameRandom() % int32_t(list.m_Pieces.size()))];
}
}  // namespace

void CTileGraphic::Assign(const CTileGraphic& o) {
    if (this == &o) return;
    m_Pieces = o.m_Pieces;
    m_Raises = o.m_Raises;
    m_Location = o.m_Location;
    m_UpperCut = o.m_UpperCut;
    m_GroundCut = o.m_GroundCut;
    m_OverlayMask = o.m_OverlayMask;
}

// The location, the cut pieces and the overlay mask keep their values.
void CTileGraphic::Free() {
    m_Pieces.clear();
    m_Raises.clear();
}

void CTileGraphic::SetVariant(int kind, int variant) {
    const CMapGraphics* g = Graphics();
    // Without a city the index is -1 as well, so the tile stays as it was.
    const int index = g ? g->GetLocationIndex(kind, variant) : -1;
    if (index < 0) return;
    m_Location = int16_t(index);
    // A record without layers gets its ground floor.
    if (m_Pieces.empty()) {
        m_Pieces.push_back(0);
        m_Raises.push_back(0);
    }
    // Only the ground floor follows the new type; upper layers stay until a rebuild.
    m_Pieces[0] = g->GetLocationType(index)->m_GroundPiece;
}

void CTileGraphic::Rebuild(int level) {
    // The mask is cleared at every level, before any of the early returns.
    m_OverlayMask = 0;
    const CMapGraphics* g = Graphics();
    if (level != 3 || !g) return;
    const CLocationType* type = g->GetLocationType(m_Location);
    if (!type) return;
    const int count = GetLayerCount();
    // The cut pieces are chosen even for a tile without layers.
    m_UpperCut = CMapGraphics::PickCutPiece(g->m_UpperCutPieces);
    m_GroundCut = CMapGraphics::PickCutPiece(g->m_GroundCutPieces);
    if (count == 0) return;
    m_Pieces[0] = type->m_GroundPiece;
    m_Raises[0] = 0;
    // Stacks of other heights keep their upper layers; a type without styles has nothing to
    // choose from.
    if (count < 3 || count > 5 || type->m_StyleCount == 0) return;
    const CBuildingStyle* style = g->GetStyle(type->m_Styles[size_t(GameRandom() % type->m_StyleCount)]);
    if (!style) return;
    // Everything between ground floor and roof is a storey. With 4 layers, 1 and 2 get raises 2
    // and 4, and the roof in layer 3 gets 6. The raise is set even where the old piece stays.
    for (int i = 1; i <= count - 2; ++i) {
        const int16_t piece = RandomFrom(style->m_Storeys);
        if (piece >= 0) m_Pieces[size_t(i)] = piece;
        m_Raises[size_t(i)] = uint8_t(2 * i);
    }
    const int16_t roof = RandomFrom(style->m_Roofs);
    if (roof >= 0) m_Pieces[size_t(count - 1)] = roof;
    m_Raises[size_t(count - 1)] = uint8_t(2 * count - 2);
}

void CTileGraphic::SetOverlayMask(int all) {
    if (!all) {
        m_OverlayMask = 1;
        return;
    }
    uint32_t mask = 0;
    // Three layers give 1 + 2 + 4 = 7. The mask is one byte, so layers past the eighth have no
    // bit.
    for (size_t i = 0; i < m_Pieces.size() && i < 8; ++i) mask |= 1u << i;
    m_OverlayMask = uint8_t(mask);
}

int CTileGraphic::Save(CBuffer& s) const {
    const uint8_t n = uint8_t(m_Pieces.size());
    // One count byte, three bytes for each of up to 255 layers, then 7 bytes for three 16-bit
    // values and the mask; two layers take 14 bytes.
    RecordOut<1 + 3 * 255 + 7> r;
    r.U8(n);
    for (size_t i = 0; i < n; ++i) r.I16(m_Pieces[i]);
    // A missing raise is written as 0, so the record always has as many raises as pieces.
    for (size_t i = 0; i < n; ++i) r.U8(i < m_Raises.size() ? m_Raises[i] : 0);
    r.I16(m_Location);
    r.I16(m_UpperCut);
    r.I16(m_GroundCut);
    r.U8(m_OverlayMask);
    return r.Put(s);
}

int CTileGraphic::Load(CBuffer& s) {
    uint8_t n = 0;
    if (!GetU8(s, n)) return 0;
    if (m_Pieces.size() != n) m_Pieces.assign(n, 0);
    if (m_Raises.size() != n) m_Raises.assign(n, 0);
    int ok = 1;
    // The reads must follow the order in Save. A failed one clears ok but does not stop the
    // others, and fields already read keep their new values.
    for (size_t i = 0; i < n; ++i) ok &= GetI16(s, m_Pieces[i]);
    for (size_t i = 0; i < n; ++i) ok &= GetU8(s, m_Raises[i]);
    ok &= AllInOrder(
        {GetI16(s, m_Location), GetI16(s, m_UpperCut), GetI16(s, m_GroundCut), GetU8(s, m_OverlayMask)});
    return ok;
}
