// Street tiles: pieces and classes, decorations, shapes and junctions, entrance positions.
#include "map/street_tile.h"

#include "city/city.h"
#include "foundation/in_order.h"
#include "map/stream_io.h"
#include "movement/junction.h"

using namespace mapio;

// Pieces not listed get class 0.
int StreetClassOfPiece(int piece) {
    if (piece >= 0 && piece <= 19) return 3;
    switch (piece) {
        case 20: case 41: return 1;
        case 37: case 38: return 10;
        case 40: return 15;
        case 54: return 2;
        case 55: return 4;
        case 84: return 16;
        default: return 0;
    }
}

CStreetTile::CStreetTile() { m_Kind = kTileStreet; }

CStreetTile::~CStreetTile() { DeleteDecorations(); }

// Deletes the objects of kind 3 and below and relinks the others in their old order: kinds 3, 20,
// 2, 16 leave 20, 16.
void CStreetTile::DeleteDecorations() {
    CMapObject* keep = nullptr;
    CMapObject** tail = &keep;
    CMapObject* o = m_pObjects;
    m_pObjects = nullptr;
    while (o) {
        // The link is read first, because the object may be deleted or have its link cleared
        // below.
        CMapObject* next = o->m_pNext;
        if (o->m_Kind <= 3) {
            o->m_pNext = nullptr;
            delete o;
        } else {
            *tail = o;
            o->m_pNext = nullptr;
            tail = &o->m_pNext;
        }
        o = next;
    }
    // Other objects (persons, vehicles) belong to their owners and are only unlinked by
    // the destructor; DeleteDecorations keeps them on the tile.
    m_pObjects = keep;
}

// The graphic uses the variant as given, but variants 33 to 36 are stored as pieces 1, 2, 3 and 0.
// Variant 34 thus becomes piece 2 with class 3.
int CStreetTile::SetGraphicVariant(int variant) {
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m_Graphics, 0, variant, 2, 2, nullptr);
    int piece = variant;
    if (variant >= 33 && variant <= 35) piece = variant - 32;
    else if (variant == 36) piece = 0;
    m_Piece = static_cast<uint8_t>(piece);
    m_Class = static_cast<uint8_t>(StreetClassOfPiece(m_Piece));
    return 1;
}

namespace {
// The tile's list holds the new object, and DeleteDecorations frees it only if its kind is 3 or
// less. The returned pointer must not be deleted by the caller while it is linked.
CMapObject* MakeDecoration(CMapTile* t, uint8_t kind, int16_t set, int sx, int sy, int anim, int anim2) {
    CMapObject* o = new CMapObject;
    o->m_Kind = kind;
    o->m_AnimSet = set;
    o->m_Pos.m_X = t->m_X;
    o->m_Pos.m_Y = t->m_Y;
    o->m_Pos.m_SubX = static_cast<uint8_t>(sx);
    o->m_Pos.m_SubY = static_cast<uint8_t>(sy);
    o->m_Anim = static_cast<uint8_t>(anim);
    o->m_Anim2 = static_cast<uint8_t>(anim2);
    t->AddObject(o);
    return o;
}
}  // namespace

void CStreetTile::AddDecorations() {
    MakeDecoration(this, 3, 24, 0, 95, 0, 1);
    MakeDecoration(this, 3, 24, 95, 95, 1, 0);
}

void CStreetTile::AddStreetFurniture() {
    int n = g_pCity ? g_pCity->GetAnimCount(0) : 1;
    if (n <= 0) n = 1;
    int anim = GameRandom() % n;
    // The second number is the first one counted backwards round the set: with 4 animations, 1
    // pairs with 3. The outer remainder keeps 0 paired with 0 instead of 4.
    int anim2 = (n - anim) % n;
    int sx = 48, sy = 48;
    // Pieces 0 to 7 and 8 to 15 share the same eight offsets, 12 sub-units from the centre at 48.
    // Other pieces use the centre itself.
    switch (m_Piece) {
        case 0: case 8: sx = 36; sy = 48; break;
        case 1: case 9: sx = 60; sy = 48; break;
        case 2: case 10: sx = 48; sy = 36; break;
        case 3: case 11: sx = 48; sy = 60; break;
        case 4: case 12: sx = 36; sy = 60; break;
        case 5: case 13: sx = 60; sy = 60; break;
        case 6: case 14: sx = 60; sy = 36; break;
        case 7: case 15: sx = 36; sy = 36; break;
        default: break;
    }
    MakeDecoration(this, 2, 0, sx, sy, anim, anim2);
}

int CStreetTile::Save(CBuffer& s) {
    int ok = CMapTile::Save(s);
    // Only the low 24 bits of m_Word are stored, lowest byte first: 0xAB123456 is written as 56 34
    // 12.
    RecordOut<5> r;
    r.U8(m_Piece);
    r.U8(m_Class);
    r.U8(static_cast<uint8_t>(m_Word));
    r.U8(static_cast<uint8_t>(m_Word >> 8));
    r.U8(static_cast<uint8_t>(m_Word >> 16));
    ok &= r.Put(s);
    // A failed write is reported, so that a save that lost data never claims success.
    return ok;
}

int CStreetTile::Load(CBuffer& s) {
    uint8_t b0 = 0, b1 = 0, b2 = 0;
    int ok = AllInOrder(
        {CMapTile::Load(s), GetU8(s, m_Piece), GetU8(s, m_Class), GetU8(s, b0), GetU8(s, b1), GetU8(s, b2)});
    // The top byte is not in the stream, so the tile keeps the one it has.
    m_Word = (m_Word & 0xFF000000u) | b0 | (static_cast<uint32_t>(b1) << 8) | (static_cast<uint32_t>(b2) << 16);
    return ok;
}

CStreetTileShaped::CStreetTileShaped() {
    m_Shape = 0;
    m_Word |= 1u << 4;
}

// The stream order differs from the one in memory, where the low two bits come first, then the
// shape, then the node from bit 5. Node 86, shape 2 and low bits 1 are written as 86 + 4096 +
// 16384 = 20566. Load must undo exactly this.
int CStreetTileShaped::Save(CBuffer& s) {
    uint16_t v = static_cast<uint16_t>(GetNode() | (GetShape() << 11) | ((m_Shape & 3u) << 14));
    return AllInOrder({CStreetTile::Save(s), PutU16(s, v)});
}

int CStreetTileShaped::Load(CBuffer& s) {
    uint16_t v = 0;
    int ok = AllInOrder({CStreetTile::Load(s), GetU16(s, v)});
    m_Shape = (m_Shape & ~0xFFFFu) | ((v >> 14) & 3u) | (((v >> 11) & 7u) << 2) | ((v & 0x7FFu) << 5);
    return ok;
}

void CStreetTileShaped::Assign(CStreetTile& other) {
    CMapTile::Assign(other);
    // The source's list is emptied after the base assignment, so that its destructor finds no
    // decorations to delete.
    other.SetObjectList(nullptr);
    m_Class = other.m_Class;
    m_Piece = other.m_Piece;
    // The mask leaves out bit 4, so the flag set by this class's constructor survives whatever the
    // source holds. The top byte is kept as well.
    m_Word = (m_Word & ~0xFFFFEFu) | (other.m_Word & 0xFFFFEFu);
    SetKind(kTileStreet);
}

// Picks the junction node and shape from the tile's place in its block of 5 by 5 tiles and from
// the tram lines through that block. Without tram lines, tile (12, 5) is block (2, 1) with
// remainders 2 and 0, which gives node column 3, row 1 and shape 3.
void CStreetTileShaped::ChooseShape(int x, int y) {
    city* c = g_pCity;
    if (!c) return;
    int bx = x / 5, rx = x % 5, by = y / 5, ry = y % 5;
    bool V = false, H = false;
    for (int i = 0; i < 4; ++i) {
        V |= c->m_TramLinesX[i].m_Coord == bx;
        H |= c->m_TramLinesY[i].m_Coord == by;
    }
    int nx = bx, ny = by, shape = 4;
    if (V && H) {
        if (ry == 0) shape = rx <= 2 ? 0 : (rx == 3 ? 4 : 1);
        else if (rx == 4) shape = ry <= 2 ? 1 : (ry == 3 ? 4 : 2);
        else if (ry == 4) shape = rx == 0 ? 3 : (rx == 1 ? 4 : 2);
        else if (rx == 0) shape = ry == 1 ? 4 : 3;
        else shape = 4;
    } else if (V) {
        if (ry == 0) shape = rx == 0 ? 3 : (rx == 1 ? 4 : 2);
        else {
            ny = by + 1;
            shape = rx <= 2 ? 0 : (rx == 3 ? 4 : 1);
        }
    } else {
        if (rx > 0) nx = bx + 1;
        if (!H) {
            if (ry > 0) ny = by + 1;
            if (rx == 0) shape = ry == 0 ? 2 : 1;
            else shape = ry == 0 ? 3 : 0;
        } else if (rx == 0) {
            shape = ry <= 2 ? 1 : (ry == 3 ? 4 : 2);
        } else {
            shape = ry == 0 ? 0 : (ry == 1 ? 4 : 3);
        }
    }
    // Nodes are numbered 41 to a row, so column 3 of row 1 is 44. The highest valid node, 1352,
    // fits the 11 bits kept in m_Shape.
    int node = ny * 41 + nx;
    m_Shape = (m_Shape & 3u) | (static_cast<uint32_t>(shape) << 2) | ((static_cast<uint32_t>(node) & 0x7FFu) << 5);
    // Several tiles share a node, and the first to arrive creates the junction. Later ones still
    // get their own shape but leave the junction's type alone.
    if (node < 0 || node >= 41 * 33 || c->m_Junctions[node]) return;
    CJunction* j = new CJunction;
    c->m_Junctions[node] = j;
    // These are the last tile column and row of the city: 8 blocks give 39.
    int W = c->m_BlocksWide * 5 - 1, Hm = c->m_BlocksHigh * 5 - 1;
    int type = -1;
    if (V && H) type = 0;
    else if (V) {
        if (shape == 0) type = y < Hm ? 1 : 3;
        else if (shape == 3) type = 2;
    } else if (H) {
        if (shape == 0) type = x < W ? 4 : 6;
        else if (shape == 1) type = 5;
    } else {
        // The type depends on the city's edge too: shape 0 gives 7 inside, 9 in the last column,
        // 11 in the last row and 14 in the corner of both.
        if (shape == 0) type = x < W ? (y < Hm ? 7 : 11) : (y < Hm ? 9 : 14);
        else if (shape == 1) type = y < Hm ? 8 : 15;
        else if (shape == 2) type = 12;
        else if (shape == 3) type = x < W ? 10 : 13;
    }
    // Combinations without a type, such as shape 4 with only one tram direction, leave the new
    // junction as constructed.
    if (type >= 0) j->SetType(x, y, type);
}
