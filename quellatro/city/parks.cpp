// Parks and street finishing of a new city: a park in each quarter of the map with its trees
// and the benches along its paths, the small parks beside the churches, and the last step of
// the build, which joins the tram lines' streets to their neighbours and lays the shaped
// street tiles at the junctions.
#include <vector>

#include "city/city.h"
#include "map/map_cell.h"
#include "map/map_object.h"
#include "map/street_tile.h"
#include "movement/junction.h"

namespace {

// Lays out parks as rectangles of whole blocks, then finishes the streets of the entire map.
// PlaceParks and PlaceChurchPark draw random rectangles within a quarter until ParkFits accepts
// one, then turn each block's open sides into an edge code that selects its streets and type.
// FinishStreets works on the street tiles already laid: it first matches edge pieces along the
// tram lines, then uses the resulting pieces to find where shaped tiles belong, and decorates the
// blocks last. Rectangles include their first row and column and exclude the end ones.
struct ParkRect {
    int x, y, w, h;
    bool Contains(int bx, int by) const { return bx >= x && bx < x + w && by >= y && by < y + h; }
};

/// Edge bits (1 north, 2 west, 4 south, 8 east) and inner-corner flags of a park block.
int EdgeCode(const ParkRect& r, int bx, int by) {
    // Rows grow southwards, so by - 1 is the block to the north. The north-west block of a park
    // has no park to its north or west and gets 1 + 2 = 3.
    int code = 0;
    if (!r.Contains(bx, by - 1)) code |= 1;
    if (!r.Contains(bx - 1, by)) code |= 2;
    if (!r.Contains(bx, by + 1)) code |= 4;
    if (!r.Contains(bx + 1, by)) code |= 8;
    auto in = [&](int dx, int dy) { return r.Contains(bx + dx, by + dy); };
    if (in(0, -1) && in(-1, 0) && !in(-1, -1)) code |= 0x10;
    if (in(0, 1) && in(-1, 0) && !in(-1, 1)) code |= 0x20;
    if (in(0, 1) && in(1, 0) && !in(1, 1)) code |= 0x40;
    if (in(0, -1) && in(1, 0) && !in(1, -1)) code |= 0x80;
    return code;
}

int ParkType(int code) {
    static const int kTypes[16] = {26, 33, 25, 28, 29, 66, 31, 62, 32, 27, 67, 64, 30, 63, 65, 26};
    // The mask drops the corner flags, keeping the index within the sixteen entries. Code 3, a
    // north-west corner, gives type 28, and code 0, a block surrounded by park, gives 26.
    return kTypes[code & 15];
}

// Quarters 1 and 3 are the eastern half, 2 and 3 the southern. The extra 1 moves the start past
// the middle: with 40 blocks across, the eastern half begins at 21.
void QuarterOffset(const city& c, int q, int& xoff, int& yoff) {
    xoff = (q == 1 || q == 3) ? c.m_BlocksWide / 2 + 1 : 0;
    yoff = (q == 2 || q == 3) ? c.m_BlocksHigh / 2 + 1 : 0;
}

/// Every block of the rectangle is empty and the park keeps clear of the river band.
bool ParkFits(city& c, const ParkRect& r, int q) {
    for (int j = r.y; j < r.y + r.h; ++j)
        for (int i = r.x; i < r.x + r.w; ++i) {
            // Blocks past the map's edge become null and make the rectangle fail, so GetCell is
            // not asked for them.
            CMapCell* cell = (i < c.m_BlocksWide && j < c.m_BlocksHigh) ? c.GetCell(i, j) : nullptr;
            if (!cell || cell->m_Type != 58) return false;
        }
    // The river rows are in tiles and the park's in blocks, hence the division. With the river's
    // top at tile row 100, block 20, the last park row can be at most 17.
    if (q < 2) return r.y + r.h < c.m_RiverTopRow / 5 - 1;
    // With the river's bottom at tile row 109, block 21, a southern park starts at row 23 or
    // later.
    return r.y > c.m_RiverBottomRow / 5 + 1;
}

/// A park block: its street edges and corner stubs for the code, its district, its type.
void BuildParkBlock(city& c, int bx, int by, int code) {
    CMapCell* cell = c.GetCell(bx, by);
    cell->m_Column = static_cast<uint8_t>(bx);
    cell->m_Row = static_cast<uint8_t>(by);
    // The code is split here: its low four bits set the street edges, the high four the corner
    // stubs.
    cell->BuildStreetRing(code & 15);
    cell->AddCornerStubs(code >> 4);
    // Each block draws its own district from 67 to 74, so one park may span several.
    cell->m_District = static_cast<uint8_t>((GameRandom() & 7) + 67);
    cell->SetType(ParkType(code));
}

/// Benches along one seam between two park blocks.
void PlaceSeamFurniture(city& c, int startTile, int lineTile, int lineSub, bool eastward, int facing, int opposite) {
    // A draw of 1 is raised to 2, so a seam has no bench, two or three, with two as likely as the
    // other results together.
    int n = GameRandom() & 3;
    if (n == 1) n = 2;
    if (!n) return;
    // The seam is four tiles of 96 units. Two benches stand 96 and 288 units along it, three stand
    // at 64, 192 and 320, so the spacing leaves half a gap at both ends.
    const int spacing = 384 / n;
    for (int k = 0; k < n; ++k) {
        const int along = spacing / 2 + k * spacing;
        const int tile = startTile + along / 96, sub = along % 96;
        const int x = eastward ? tile : lineTile, y = eastward ? lineTile : tile;
        CMapTile* t = c.GetTile(x, y);
        // A bench that would land off the street is dropped rather than moved, so fewer than n may
        // appear.
        if (!t || t->GetKind() != kTileStreet) continue;
        auto* o = new CMapObject;
        o->m_Kind = 3;
        o->m_AnimSet = 5;
        o->m_Anim = static_cast<uint8_t>(facing);
        o->m_Anim2 = static_cast<uint8_t>(opposite);
        // The position along the seam goes into x for an eastward seam and into y otherwise. The
        // offset across it, 3 or 92, puts the bench near one side of the 96-unit tile.
        o->m_Pos = CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int8_t>(eastward ? sub : lineSub),
                           static_cast<int8_t>(eastward ? lineSub : sub));
        t->AddObject(o);
    }
}

// Missing cells, missing tiles and tiles that are not street all give null, so callers can ask
// beyond the map's edge without testing first.
CStreetTile* StreetAt(CMapCell* cell, int x, int y) {
    if (!cell) return nullptr;
    CMapTile* t = cell->At(x, y);
    return (t && t->GetKind() == kTileStreet) ? t->ToStreet() : nullptr;
}

// Does nothing where there is no street, which FinishStreets relies on beside river blocks and at
// the map's border.
void SetVariant(CMapCell* cell, int x, int y, int variant) {
    if (CStreetTile* s = StreetAt(cell, x, y)) s->SetGraphicVariant(variant);
}

}  // namespace

// Makes one attempt at a park per quarter. The result is 1 even when a quarter stays without one,
// so it does not tell how many were built.
int city::PlaceParks() {
    const int W = m_BlocksWide, H = m_BlocksHigh;
    for (int q = 0; q < 4; ++q) {
        int xoff = 0, yoff = 0;
        QuarterOffset(*this, q, xoff, yoff);
        ParkRect r{};
        bool found = false;
        for (int attempt = 0; attempt < 1000 && !found; ++attempt) {
            r.w = GameRandom() % 3 + 2;
            // Setting the second bit makes the height 2 or 3; the width above is 2 to 4.
            r.h = (GameRandom() & 1) | 2;
            // The range must stay positive for the widest park: W / 2 - 4 - 1 needs at least 12
            // blocks across, and the height of 3 likewise needs 10 down. With 40 across and a
            // width of 2, the offset runs from 0 to 16.
            r.x = xoff + GameRandom() % (W / 2 - r.w - 1);
            r.y = yoff + GameRandom() % (H / 2 - r.h - 1);
            found = ParkFits(*this, r, q);
        }
        // After 1000 failed draws this quarter is left without a park and the next one is tried.
        if (!found) continue;
        // The codes are kept row by row because they are needed twice, for building and for the
        // ground objects. The later loops must walk the blocks in the same order for n to match.
        std::vector<int> codes;
        for (int j = r.y; j < r.y + r.h; ++j)
            for (int i = r.x; i < r.x + r.w; ++i) codes.push_back(EdgeCode(r, i, j));
        size_t n = 0;
        for (int j = r.y; j < r.y + r.h; ++j)
            for (int i = r.x; i < r.x + r.w; ++i) BuildParkBlock(*this, i, j, codes[n++]);
        n = 0;
        for (int j = r.y; j < r.y + r.h; ++j)
            for (int i = r.x; i < r.x + r.w; ++i) {
                const int code = codes[n++];
                // A block with park on all four sides receives 50 to 74 objects, one at the edge
                // 35 to 49. Inner blocks need a height of 3: a park of 4 by 3 has two.
                GetCell(i, j)->ScatterGroundObjects(code == 0 ? GameRandom() % 25 + 50 : GameRandom() % 15 + 35);
            }
        // The paths between neighbouring park blocks: top row, bottom row, left and right column.
        for (int i = 0; i < r.w - 1; ++i) PlaceSeamFurniture(*this, (r.x + i) * 5 + 3, r.y * 5 + 2, 3, true, 1, 3);
        // The path is on tile row 2 of the last block row: with r.y = 4 and r.h = 3 that is 35 - 3
        // = 32, or 6 * 5 + 2. Starting at tile 3 centres the four-tile seam on the border between
        // two blocks.
        for (int i = 0; i < r.w - 1; ++i)
            PlaceSeamFurniture(*this, (r.x + i) * 5 + 3, (r.y + r.h) * 5 - 3, 92, true, 3, 1);
        // The side columns work the same way with the axes exchanged, one seam for each pair of
        // blocks above one another.
        for (int j = 0; j < r.h - 1; ++j) PlaceSeamFurniture(*this, (r.y + j) * 5 + 3, r.x * 5 + 2, 3, false, 2, 0);
        for (int j = 0; j < r.h - 1; ++j)
            PlaceSeamFurniture(*this, (r.y + j) * 5 + 3, (r.x + r.w) * 5 - 3, 92, false, 0, 2);
    }
    return 1;
}

// Builds a two-block park in the given quarter. The caller receives the block of the last draw in
// x and y, and blocks are built there only if that draw fitted.
void city::PlaceChurchPark(int& x, int& y, int quadrant) {
    const int W = m_BlocksWide, H = m_BlocksHigh;
    int xoff = 0, yoff = 0;
    QuarterOffset(*this, quadrant, xoff, yoff);
    ParkRect r{};
    bool found = false;
    for (int attempt = 0; attempt < 1000 && !found; ++attempt) {
        // A single draw chooses both sides, so the park is two blocks wide or two high but never
        // square.
        const int wide = GameRandom() & 1;
        r.w = wide ? 2 : 1;
        r.h = wide ? 1 : 2;
        r.x = xoff + GameRandom() % (W / 2 - r.w - 1);
        r.y = yoff + GameRandom() % (H / 2 - r.h - 1);
        found = ParkFits(*this, r, quadrant);
    }
    x = r.x, y = r.y;
    if (!found) return;
    for (int j = r.y; j < r.y + r.h; ++j)
        for (int i = r.x; i < r.x + r.w; ++i) {
            BuildParkBlock(*this, i, j, EdgeCode(r, i, j));
            CMapCell* cell = GetCell(i, j);
            for (CMapTile* t : cell->m_pTiles)
                if (CStreetTile* s = (t && t->GetKind() == kTileStreet) ? t->ToStreet() : nullptr;
                    s && s->m_Piece == 41)
                    s->m_Class = 0;
        }
}

// The order of the passes matters. The tram lines change the pieces that the later scan looks for,
// the old junctions must go before the shaped tiles are chosen, and the furniture is placed once
// the street tiles are final.
void city::FinishStreets() {
    const int W = m_BlocksWide, H = m_BlocksHigh;
    // Returns null off the map, which StreetAt and SetVariant accept, so lines along the border
    // need no special case.
    auto cellAt = [&](int bx, int by) -> CMapCell* {
        return (bx >= 0 && by >= 0 && bx < W && by < H) ? GetCell(bx, by) : nullptr;
    };
    auto pieceOf = [](CStreetTile* s) { return s ? s->m_Piece : -1; };

    // North-south lines: the lanes of the line take over the neighbours' edge streets.
    for (const CTramLine& line : m_TramLinesX) {
        // A line's coordinate counts blocks, not tiles.
        const int bx = line.m_Coord;
        for (int by = 0; by < H; ++by) {
            CMapCell* own = cellAt(bx, by);
            if (!own) continue;
            CMapCell* west = cellAt(bx - 1, by);
            CMapCell* east = cellAt(bx + 1, by);
            if (own->m_Type == 35 || own->m_Type == 36) {
                for (int ty = 0; ty < 5; ++ty) {
                    if (CStreetTile* n = StreetAt(west, 4, ty)) {
                        // The piece is read before the neighbour is changed. Pieces are treated in
                        // pairs 8 apart, and the line's own edge tile receives the higher of the
                        // pair: beside a neighbour of 4 or 12, the neighbour becomes 11 and the
                        // own tile 12. The other three sides follow the same rule.
                        const int v = n->m_Piece;
                        if (v == 0 || v == 8) n->SetGraphicVariant(20), SetVariant(own, 0, ty, 8);
                        else if (v == 4 || v == 12) n->SetGraphicVariant(11), SetVariant(own, 0, ty, 12);
                        else if (v == 7 || v == 15) n->SetGraphicVariant(10), SetVariant(own, 0, ty, 15);
                    }
                    // The same for the eastern side, whose column 0 touches the line's column 4.
                    if (CStreetTile* n = StreetAt(east, 0, ty)) {
                        const int v = n->m_Piece;
                        if (v == 1 || v == 9) n->SetGraphicVariant(20), SetVariant(own, 4, ty, 9);
                        else if (v == 5 || v == 13) n->SetGraphicVariant(11), SetVariant(own, 4, ty, 13);
                        else if (v == 6 || v == 14) n->SetGraphicVariant(10), SetVariant(own, 4, ty, 14);
                    }
                }
            } else if (own->m_Type == 37) {
                // Over the river the edge lanes meet the river piece beside the block: the lane
                // runs straight on along its edge and turns in at the corners where the piece
                // has no street, or joins the piece's own street at one corner.
                auto edge = [&](CMapCell* side, int ownTx, int straight, int north, int south, int northJoin,
                                int southJoin) {
                    const int sideTx = 4 - ownTx;
                    // The three middle tiles run straight whatever lies beside the block; only the
                    // two corners depend on the neighbour's type.
                    for (int ty = 1; ty <= 3; ++ty) SetVariant(own, ownTx, ty, straight);
                    const int t = side ? side->m_Type : -1;
                    if (t == 20 || t == 40) {
                        SetVariant(own, ownTx, 0, north);
                        SetVariant(own, ownTx, 4, south);
                    } else if (t == northJoin) {
                        // The neighbour's street meets the lane at the north corner, so the lane
                        // stays straight there and turns in only at the south one. The southJoin
                        // case below is its mirror image.
                        SetVariant(side, sideTx, 0, 20);
                        SetVariant(own, ownTx, 0, straight);
                        SetVariant(side, sideTx, 4, 10);
                        SetVariant(own, ownTx, 4, south);
                    } else if (t == southJoin) {
                        SetVariant(side, sideTx, 0, 11);
                        SetVariant(own, ownTx, 0, north);
                        SetVariant(side, sideTx, 4, 20);
                        SetVariant(own, ownTx, 4, straight);
                    }
                };
                // For the western side the own column is 0 and the straight lane 8. A neighbour of
                // type 23 joins at the north and one of type 24 at the south.
                edge(west, 0, 8, 12, 15, 23, 24);
                edge(east, 4, 9, 13, 14, 22, 21);
            }
        }
    }

    // East-west lines, against the blocks above and below.
    for (const CTramLine& line : m_TramLinesY) {
        const int by = line.m_Coord;
        for (int bx = 0; bx < W; ++bx) {
            CMapCell* own = cellAt(bx, by);
            // Type 36 is also handled in the north-south pass, so blocks of that type on lines of
            // both directions have all four edges matched.
            if (!own || (own->m_Type != 34 && own->m_Type != 36 && own->m_Type != 41)) continue;
            CMapCell* above = cellAt(bx, by - 1);
            CMapCell* below = cellAt(bx, by + 1);
            for (int tx = 0; tx < 5; ++tx) {
                if (CStreetTile* n = StreetAt(above, tx, 4)) {
                    const int v = pieceOf(n);
                    if (v == 2 || v == 10) n->SetGraphicVariant(20), SetVariant(own, tx, 0, 10);
                    else if (v == 20) SetVariant(own, tx, 0, 10);
                    else if (v == 6 || v == 14) n->SetGraphicVariant(9), SetVariant(own, tx, 0, 14);
                    else if (v == 7 || v == 15) n->SetGraphicVariant(8), SetVariant(own, tx, 0, 15);
                }
                if (CStreetTile* n = StreetAt(below, tx, 0)) {
                    const int v = pieceOf(n);
                    if (v == 3 || v == 11) n->SetGraphicVariant(20), SetVariant(own, tx, 4, 11);
                    else if (v == 20) SetVariant(own, tx, 4, 11);
                    else if (v == 4 || v == 12) n->SetGraphicVariant(8), SetVariant(own, tx, 4, 12);
                    else if (v == 5 || v == 13) n->SetGraphicVariant(9), SetVariant(own, tx, 4, 13);
                }
            }
        }
    }

    // The junctions are made again by the shaped tiles below.
    for (CJunction*& j : m_Junctions) {
        // The slots are set to null so that no pointer to a deleted junction remains when the
        // shaped tiles are made.
        delete j;
        j = nullptr;
    }

    auto onLineX = [&](int bx) {
        for (const CTramLine& l : m_TramLinesX)
            if (l.m_Coord == bx) return true;
        return false;
    };
    auto onLineY = [&](int by) {
        for (const CTramLine& l : m_TramLinesY)
            if (l.m_Coord == by) return true;
        return false;
    };
    // Replaces one street tile with a shaped one. Positions off the map, other tiles and tiles
    // already shaped are ignored, so the groups laid below may overlap.
    auto shape = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W * 5 || y >= H * 5) return;
        CMapCell* cell = GetCell(x / 5, y / 5);
        CMapTile*& slot = cell->At(x % 5, y % 5);
        CStreetTile* old = (slot && slot->GetKind() == kTileStreet) ? slot->ToStreet() : nullptr;
        if (!old || old->IsShaped()) return;
        auto* s = new CStreetTileShaped;
        s->Assign(*old);
        s->m_X = static_cast<uint8_t>(x);
        s->m_Y = static_cast<uint8_t>(y);
        // The new tile is in the map before the old one is deleted, and before ChooseShape runs,
        // so a lookup of this position finds the new tile.
        slot = s;
        delete old;
        s->ChooseShape(x, y);
    };
    const int TW = W * 5, TH = H * 5;
    for (int y = 0; y < TH; ++y)
        for (int x = 0; x < TW; ++x) {
            CMapTile* t = GetTile(x, y);
            CStreetTile* s = (t && t->GetKind() == kTileStreet) ? t->ToStreet() : nullptr;
            // Tiles shaped as part of an earlier group no longer start a group of their own.
            if (!s || s->IsShaped()) continue;
            const int p = s->m_Piece;
            // Only pieces 4 to 7 and 12 to 15 start a group of shaped tiles; other street pieces
            // are shaped only when they fall inside one.
            if (!((p >= 4 && p <= 7) || (p >= 12 && p <= 15))) continue;
            const int bx = x / 5, by = y / 5, tx = x % 5, ty = y % 5;
            const bool v = onLineX(bx), h = onLineY(by);
            if (v && h) {
                // Where lines of both directions share the block, the five by five tiles from this
                // piece onwards are shaped: a piece at (35, 50) covers 35 to 39 and 50 to 54.
                for (int j = 0; j < 5; ++j)
                    for (int i = 0; i < 5; ++i) shape(x + i, y + j);
            } else if (h) {
                // On an east-west line the group is two columns wide, this one and the next, and
                // spans all five rows of the line's block.
                for (int j = 0; j < 5; ++j) shape(x, by * 5 + j);
                if (x > 0 && x < TW - 1)
                    for (int j = 0; j < 5; ++j) shape(x + 1, by * 5 + j);
            } else if (v) {
                // The same for a north-south line: two rows, each across the full width of the
                // line's block.
                for (int i = 0; i < 5; ++i) shape(bx * 5 + i, y);
                if (y > 0 && y < TH - 1)
                    for (int i = 0; i < 5; ++i) shape(bx * 5 + i, y + 1);
            } else {
                // Away from the lines a junction is the two by two tiles around a corner shared by
                // four blocks. Column 39, the last of its block, and column 40, the first of the
                // next, both give 39 and 40, so any of the four tiles finds the same square.
                const int x0 = tx == 4 ? x : x - 1, y0 = ty == 4 ? y : y - 1;
                for (int j = y0; j <= y0 + 1; ++j)
                    for (int i = x0; i <= x0 + 1; ++i)
                        if (i >= 0 && i < TW && j >= 0 && j < TH) shape(i, j);
            }
        }

    for (int by = 0; by < H; ++by)
        for (int bx = 0; bx < W; ++bx) {
            // Decoration waits until here because shaping deletes and replaces street tiles. The
            // block numbers are stored first, as only park blocks were given theirs above.
            CMapCell* cell = GetCell(bx, by);
            cell->m_Column = static_cast<uint8_t>(bx);
            cell->m_Row = static_cast<uint8_t>(by);
            cell->DecorateOpenGround();
            cell->PlaceStreetFurniture();
        }
}
