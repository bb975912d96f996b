// Cell types: the type switch, street rings and edge streets, straight, bent and band cells,
// combined types, open ground, inner paths, landmark positions and rebuilding a block.
#include <utility>
#include <vector>

#include "city/city.h"
#include "map/building.h"
#include "map/civic.h"
#include "map/map_cell.h"
#include "map/plot.h"
#include "map/street_tile.h"
#include "map/warehouse.h"

namespace {

CStreetTile* AsStreet(CMapTile* t) { return (t && t->GetKind() == kTileStreet) ? t->ToStreet() : nullptr; }

void Group0(CMapTile* t, int variant) {
    if (t && g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(*t->GetGraphics(), 0, variant, 2, 2, nullptr);
}

// Final variants of the street and bend cells, rows y = 0..4, columns x = 0..4.
const int kStreetGrids[6][5][5] = {
    {{33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}, {33, 68, 84, 69, 36}},
    {{35, 35, 35, 35, 35}, {70, 70, 70, 70, 70}, {84, 84, 84, 84, 84}, {71, 71, 71, 71, 71}, {34, 34, 34, 34, 34}},
    {{35, 35, 35, 35, 4}, {70, 70, 70, 78, 36}, {84, 84, 84, 69, 36}, {71, 72, 84, 69, 36}, {18, 68, 84, 69, 36}},
    {{17, 82, 84, 69, 36}, {80, 75, 84, 69, 36}, {84, 84, 84, 69, 36}, {71, 71, 71, 77, 36}, {34, 34, 34, 34, 7}},
    {{33, 68, 84, 69, 16}, {33, 68, 84, 74, 70}, {33, 68, 84, 84, 84}, {33, 76, 71, 71, 71}, {6, 34, 34, 34, 34}},
    {{5, 35, 35, 35, 35}, {33, 79, 70, 70, 70}, {33, 68, 84, 84, 84}, {33, 68, 84, 73, 83}, {33, 68, 84, 81, 19}},
};
// Flags for AddEdgeStreets, one set for each of types 19 to 24, in the order of kStreetGrids. 10
// is 8 + 2, the edges x = 4 and x = 0; 41 is 32 + 8 + 1, the edges x = 4 and y = 0 with a stub at
// (0, 4).
const int kEdgeFlags[6] = {10, 5, 41, 28, 134, 67};

// Band cells 34 (along x) and 35 (along y).
const int kBandGrids[2][5][5] = {
    {{5, 3, 3, 3, 4}, {54, 54, 54, 54, 54}, {37, 37, 37, 37, 37}, {54, 54, 54, 54, 54}, {6, 2, 2, 2, 7}},
    {{5, 54, 38, 54, 4}, {1, 54, 38, 54, 0}, {1, 54, 38, 54, 0}, {1, 54, 38, 54, 0}, {6, 54, 38, 54, 7}},
};

}  // namespace

// Unties the proxies, then deletes the tile with its lists still attached, unlike TakeOver. Unlike
// DeleteBuilding it records no names and lowers no counts. Null is allowed in both steps.
void CMapCell::DeleteReplaced(CMapTile* old) {
    DropMain(old);
    delete old;
}

void CMapCell::SetPositionOf(CMapTile* t, int x, int y) {
    t->m_X = static_cast<uint8_t>(OriginX() + x);
    t->m_Y = static_cast<uint8_t>(OriginY() + y);
}

// Lays the street over whatever stands at the place; callers that must keep a tile test At first.
CStreetTile* CMapCell::NewStreet(int x, int y, int variant) {
    CStreetTile* t = Place(x, y, new CStreetTile);
    t->SetGraphicVariant(variant);
    return t;
}

// Bits 1, 2, 4 and 8 choose the edges y = 0, x = 0, y = 4 and x = 4, and 16 closes corners still
// empty. Filled places are kept, so it can run after a builder. Mask 15 gives corner pieces 5, 4,
// 6 and 7 and three straight pieces on each edge.
void CMapCell::BuildStreetRing(int mask) {
    bool e0 = mask & 1, e1 = mask & 2, e2 = mask & 4, e3 = mask & 8;  // y=0, x=0, y=4, x=4
    auto put = [&](int x, int y, int piece) {
        if (!At(x, y)) NewStreet(x, y, piece);
    };
    // A corner where two chosen edges meet gets the shared piece; with one edge it just carries
    // that edge on. Mask 3 gives 5 at (0, 0), 3 at (4, 0), 1 at (0, 4) and nothing at (4, 4).
    auto corner = [&](int x, int y, bool a, int pa, bool b, int pb, int shared) {
        if (a && b) put(x, y, shared);
        else if (a) put(x, y, pa);
        else if (b) put(x, y, pb);
    };
    corner(0, 0, e0, 3, e1, 1, 5);
    corner(4, 0, e0, 3, e3, 0, 4);
    corner(0, 4, e1, 1, e2, 2, 6);
    corner(4, 4, e2, 2, e3, 0, 7);
    for (int i = 1; i <= 3; ++i) {
        if (e0) put(i, 0, 3);
        if (e1) put(0, i, 1);
        if (e2) put(i, 4, 2);
        if (e3) put(4, i, 0);
    }
    if (mask & 16) {
        put(0, 0, 17);
        put(4, 0, 16);
        put(0, 4, 18);
        put(4, 4, 19);
    }
}

// Lays the edges in the order y = 0, x = 4, y = 4, x = 0, so that each finds a corner shared with
// an earlier edge and turns that street into a corner piece. Flags 41 first lay 35 along y = 0,
// change (4, 0) to 4, run 36 from y = 1 to 4 and end with 18 at (0, 4).
void CMapCell::AddEdgeStreets(int flags) {
    if (flags & 1)
        for (int x = 0; x <= 4; ++x) NewStreet(x, 0, 35);
    if (flags & 8) {
        int y0 = 0;
        if (CStreetTile* s = AsStreet(At(4, 0))) {
            s->SetGraphicVariant(4);
            y0 = 1;
        } else if (At(4, 0)) {
            y0 = 1;
        }
        for (int y = y0; y <= 4; ++y) NewStreet(4, y, 36);
    }
    if (flags & 4) {
        int x0 = 4;
        if (CStreetTile* s = AsStreet(At(4, 4))) {
            s->SetGraphicVariant(7);
            x0 = 3;
        } else if (At(4, 4)) {
            x0 = 3;
        }
        for (int x = x0; x >= 0; --x) NewStreet(x, 4, 34);
    }
    if (flags & 2) {
        // The last edge can meet an earlier one at both ends, so it is shortened at each end that
        // is already filled.
        int y0 = 0, y1 = 4;
        if (At(0, 0)) {
            if (CStreetTile* s = AsStreet(At(0, 0))) s->SetGraphicVariant(5);
            y0 = 1;
        }
        if (At(0, 4)) {
            if (CStreetTile* s = AsStreet(At(0, 4))) s->SetGraphicVariant(6);
            y1 = 3;
        }
        for (int y = y0; y <= y1; ++y) NewStreet(0, y, 33);
    }
    // Bits 16, 32, 64 and 128 put stubs at (0, 0), (0, 4), (4, 4) and (4, 0). They come last
    // because a corner that an edge already fills must keep its piece.
    if ((flags & 16) && !At(0, 0)) NewStreet(0, 0, 17);
    if ((flags & 128) && !At(4, 0)) NewStreet(4, 0, 16);
    if ((flags & 64) && !At(4, 4)) NewStreet(4, 4, 19);
    if ((flags & 32) && !At(0, 4)) NewStreet(0, 4, 18);
}

// The same corners and pieces as the stubs of AddEdgeStreets, with the flags four bits lower: 16
// there is 1 here.
void CMapCell::AddCornerStubs(int flags) {
    if ((flags & 1) && !At(0, 0)) NewStreet(0, 0, 17);
    if ((flags & 2) && !At(0, 4)) NewStreet(0, 4, 18);
    if ((flags & 4) && !At(4, 4)) NewStreet(4, 4, 19);
    if ((flags & 8) && !At(4, 0)) NewStreet(4, 0, 16);
}

namespace {
// The four lines and where chosen lines cross.
struct Line {
    int bit, variant;
    bool vertical;  // along y (x fixed)
    int fixed;
};
const Line kLines[4] = {{1, 56, false, 1}, {2, 59, true, 1}, {4, 58, false, 3}, {8, 57, true, 3}};
int CrossVariant(int x, int y) {
    if (x == 1 && y == 1) return 60;
    if (x == 3 && y == 1) return 61;
    if (x == 3 && y == 3) return 62;
    return 63;
}
}  // namespace

// A chosen line loses the part between a crossing line and the nearer edge, so that two lines form
// a bend. Mask 3 takes y = 1 and x = 1: (0, 1) and (1, 0) are left out, (1, 1) gets 60, and the
// rest run to the far edges as 56 and 59. The crossing is laid twice, with the same piece each
// time.
void CMapCell::BuildInnerLines(int mask) {
    for (const Line& l : kLines) {
        if (!(mask & l.bit)) continue;
        // Crossings with chosen perpendicular lines, and the part towards the nearer edge left out.
        for (int i = 0; i <= 4; ++i) {
            int x = l.vertical ? l.fixed : i, y = l.vertical ? i : l.fixed;
            bool skip = false;
            for (const Line& p : kLines) {
                if (p.vertical == l.vertical || !(mask & p.bit)) continue;
                int cross = p.fixed;  // the perpendicular line's coordinate along this line
                if (i == cross) continue;
                bool nearEdgeLow = cross == 1;
                if ((nearEdgeLow && i < cross) || (!nearEdgeLow && i > cross)) skip = true;
            }
            if (skip) continue;
            bool isCross = false;
            for (const Line& p : kLines)
                if (p.vertical != l.vertical && (mask & p.bit) && i == p.fixed) isCross = true;
            NewStreet(x, y, isCross ? CrossVariant(x, y) : l.variant);
        }
    }
}

// Works like BuildInnerLines but leaves the middle place of each line, where i is 2, as it was.
// Mask 1 lays 56 at x = 0, 1, 3 and 4 on y = 1.
void CMapCell::BuildInnerPaths(int mask) {
    for (const Line& l : kLines) {
        if (!(mask & l.bit)) continue;
        for (int i = 0; i <= 4; ++i) {
            if (i == 2) continue;
            int x = l.vertical ? l.fixed : i, y = l.vertical ? i : l.fixed;
            bool skip = false, isCross = false;
            for (const Line& p : kLines) {
                if (p.vertical == l.vertical || !(mask & p.bit)) continue;
                int cross = p.fixed;
                if (i == cross) isCross = true;
                else if ((cross == 1 && i < cross) || (cross == 3 && i > cross)) skip = true;
            }
            if (skip) continue;
            NewStreet(x, y, isCross ? CrossVariant(x, y) : l.variant);
        }
    }
}

// Each of the four flags lays an inner corner and the two places that lead from it to the edges.
// Filled places are kept, so paths already laid win.
void CMapCell::AddInnerCorners(int flags) {
    struct Piece {
        int x, y, v;
    };
    static const Piece kCorners[4][3] = {{{1, 1, 64}, {1, 0, 59}, {0, 1, 56}},
                                         {{1, 3, 67}, {1, 4, 59}, {0, 3, 58}},
                                         {{3, 3, 66}, {3, 4, 57}, {4, 3, 58}},
                                         {{3, 1, 65}, {3, 0, 57}, {4, 1, 56}}};
    for (int f = 0; f < 4; ++f)
        if (flags & (1 << f))
            for (const Piece& p : kCorners[f])
                if (!At(p.x, p.y)) NewStreet(p.x, p.y, p.v);
}

// Rebuilds a cell as another type of its own group, 0 to 2, 11 to 14 or 15 to 17; between groups
// it builds nothing and returns 0. m_Type goes to 58 after DeleteAll because SetType refuses these
// types on a cell that is not unbuilt.
int CMapCell::ChangeType(int type) {
    CEconomyTables* e = g_pCity ? &g_pCity->m_Economy : nullptr;
    auto fall = [](CEconomicsRecord* r) {
        // Never below zero: a row that was ruined already holds less than one building.
        if (r) r->m_nSupply = r->m_nSupply >= 64 ? r->m_nSupply - 64 : 0;
    };
    if (m_Type >= 0 && m_Type <= 2) {
        if (e) fall(e->GetRecord(e->m_nFirst[kCatHousing]));
        if (type >= 0 && type <= 2) {
            DeleteAll();
            m_Type = 58;
            return SetType(type);
        }
        return 0;
    }
    if (m_Type >= 11 && m_Type <= 14 && type >= 11 && type <= 14) {
        DeleteAll();
        m_Type = 58;
        return SetType(type);
    }
    if (m_Type >= 15 && m_Type <= 17 && type >= 15 && type <= 17) {
        // Counted off before DeleteAll, while the tiles can still be read. Only main tiles count,
        // so a building of three tiles takes 64 off once; a row at 32 drops to 0.
        for (CMapTile* t : m_pTiles)
            if (CBuilding* b = BuildingOf(t); b && t->GetKind() == kTileBusiness && !b->GetLinkedBuilding() && e)
                fall(e->GetRecord(b->GetBusinessType()));
        DeleteAll();
        m_Type = 58;
        return SetType(type);
    }
    return 0;
}

namespace {
// Gives the type's index in the city's m_CivicSites; -1 means it has no site there.
int LandmarkIndex(int type) {
    switch (type) {
        case 44: return 0;
        case 54: return 1;
        case 42: return 2;
        case 51: return 3;
        case 46: return 4;
        case 43: return 5;
        default: return -1;
    }
}
}  // namespace

// Builds the cell and returns 1, or returns 0 if the type needs an unbuilt cell, type 58, and this
// one is not. Types such as 19 to 24, 34, 35 and 39 may be laid over a built cell, and some pairs
// combine, so m_Type can end up different from the type asked for.
int CMapCell::SetType(int type) {
    bool unbuilt = m_Type == 58;
    CEconomyTables* e = g_pCity ? &g_pCity->m_Economy : nullptr;
    auto fillOpen = [&](int variant, bool classBit) {
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 5; ++y)
                if (!At(x, y)) {
                    CStreetTile* s = NewStreet(x, y, variant);
                    if (classBit) s->SetClassBit();
                }
    };
    auto centrePlot = [&] {
        CPlot* p = Place(2, 2, new CPlot);
        p->Reset();
    };
    auto grid = [&](const int g[5][5]) {
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) NewStreet(x, y, g[y][x]);
    };
    auto spare = [&](int x, int y, uint8_t v) {
        if (CMapTile* t = At(x, y)) t->m_Spare = v;
    };
    switch (type) {
        case 0: case 1: case 2: case 3:
            if (!unbuilt) return 0;
            BuildCityBlock();
            return 1;
        case 4:
            if (!unbuilt) return 0;
            BuildLargeBusiness142();
            m_Type = 4;
            return 1;
        case 5: case 68: case 69: case 70: {
            // A building that the row cuts through goes whole: the places of its footprint
            // off the row become plots, so that no proxy is left without its main tile.
            std::vector<std::pair<int, int>> cut;
            // The tiles are gathered first and replaced afterwards: replacing a main tile unties
            // its proxies, and they could no longer be matched to it.
            for (int x = 1; x <= 3; ++x) {
                CBuilding* b = BuildingOf(At(x, 2));
                if (!b) continue;
                CBuilding* main = b->GetLinkedBuilding() ? b->GetLinkedBuilding() : b;
                for (int px = 0; px < 5; ++px)
                    for (int py = 0; py < 5; ++py) {
                        CBuilding* u = BuildingOf(At(px, py));
                        if (u && (py != 2 || px < 1 || px > 3) && (u == main || u->GetLinkedBuilding() == main))
                            cut.emplace_back(px, py);
                    }
            }
            // A building met at two places of the row is listed twice, so the test keeps a place
            // already turned into a plot from being laid again.
            for (auto [px, py] : cut)
                if (BuildingOf(At(px, py))) Place(px, py, new CPlot)->Reset();
            // The tile at x = 3 is set up as the charity itself, and the other two just carry its
            // sub type and picture. The count below rises by 64 once for the three.
            for (int x = 1; x <= 3; ++x) {
                CCharityBuilding* c = Place(x, 2, new CCharityBuilding);
                if (x < 3) {
                    c->SetSubType(1);
                    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(c->m_Graphics, 11, 1, 2, 2, nullptr);
                } else {
                    c->SetUp(1);
                }
            }
            if (e)
                if (CEconomicsRecord* r = e->GetRecord(e->m_nFirst[kCatCharity] + 1)) r->m_nSupply += 64;
            m_Type = type;
            return 1;
        }
        case 6:
            if (!unbuilt) return 0;
            BuildMunicipal8Block();
            m_Type = 6;
            return 1;
        case 7: case 9:
            if (!unbuilt) return 0;
            BuildLargeBusiness(type == 7 ? 139 : 124);
            m_Type = type;
            return 1;
        case 8:
            if (!unbuilt) return 0;
            BuildMunicipal13Block();
            m_Type = 8;
            return 1;
        case 10:
            if (!unbuilt) return 0;
            BuildStreetRing(15);
            for (int x = 1; x <= 3; ++x)
                for (int y = 1; y <= 3; ++y) Place(x, y, new CWarehouse)->Reset();
            // Eight times 64 is taken off after nine warehouse tiles are reset, the same sum as in
            // ReplaceTileAt.
            if (e)
                if (CEconomicsRecord* r = e->GetRecord(e->m_nFirst[kCatWarehouse])) r->m_nSupply -= 512;
            m_Type = 10;
            return 1;
        case 11: case 12: case 13: case 14: {
            if (!unbuilt) return 0;
            m_Type = 58;
            BuildBusinessBlock();
            if (m_Type != 10) m_Type = type + GameRandom() % 4;
            return 1;
        }
        case 15: case 17: case 18: {
            if (!unbuilt) return 0;
            centrePlot();
            BuildMixedBlock();
            // Types 49, 50 and 55 must stand if the cell has one of them after BuildMixedBlock. 16
            // is not drawn, as it belongs to BuildSmallLotBlock below.
            if (m_Type != 49 && m_Type != 50 && m_Type != 55) {
                static const int kTypes[3] = {15, 17, 18};
                m_Type = kTypes[GameRandom() % 3];
            }
            return 1;
        }
        case 16:
            if (!unbuilt) return 0;
            centrePlot();
            BuildSmallLotBlock();
            m_Type = 16;
            return 1;
        case 19: case 20: case 21: case 22: case 23: case 24: {
            int i = type - 19;
            bool had[25];
            // Remembered before the edges are laid, to tell new edge streets from tiles that stood
            // here before; the latter are replaced from the grid. For type 19 on an empty cell the
            // edges lay ten places and the grid the other fifteen.
            for (int k = 0; k < 25; ++k) had[k] = m_pTiles[k] != nullptr;
            AddEdgeStreets(kEdgeFlags[i]);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x) {
                    // The edge streets laid their own places; every other place is laid here.
                    bool laid = !had[5 * x + y] && At(x, y);
                    if (!laid) NewStreet(x, y, kStreetGrids[i][y][x]);
                }
            m_Type = type;
            return 1;
        }
        case 34: case 35: {
            // A band across a cell that already has the other band makes type 36: the new band
            // goes over the middle, 39 takes the crossing and 54 the places beside its ends.
            // AsStreet cannot give null here, as both tiles were just laid.
            if (type == 34 && m_Type == 35) {
                for (int x = 0; x < 5; ++x) NewStreet(x, 2, 37);
                for (int x : {0, 4})
                    for (int y : {1, 3}) NewStreet(x, y, 54);
                NewStreet(2, 2, 39);
                AsStreet(At(0, 2))->SetClassBit();
                AsStreet(At(4, 2))->SetClassBit();
                m_Type = 36;
                return 1;
            }
            if (type == 35 && m_Type == 34) {
                for (int y = 0; y < 5; ++y) NewStreet(2, y, 38);
                for (int y : {0, 4})
                    for (int x : {1, 3}) NewStreet(x, y, 54);
                NewStreet(2, 2, 39);
                AsStreet(At(2, 0))->SetClassBit();
                AsStreet(At(2, 4))->SetClassBit();
                m_Type = 36;
                return 1;
            }
            // Type 39 is cleared and rebuilt as a plain 34, then marked along x = 2. m_Type must
            // leave 39 before the inner call, or that call would come back to this branch.
            if (type == 34 && m_Type == 39) {
                DeleteAll();
                m_Type = 58;
                int ok = SetType(34);
                for (int y = 0; y < 5; ++y) spare(2, y, 1);
                if (CStreetTile* s = AsStreet(At(2, 0))) s->AddDecorations();
                if (CStreetTile* s = AsStreet(At(2, 3))) s->AddDecorations();
                m_Type = 41;
                return ok;
            }
            if (type == 35 && m_Type == 20) {
                for (int y = 0; y < 5; ++y) {
                    NewStreet(0, y, 1);
                    Group0(At(0, y), 24);
                    NewStreet(1, y, 54);
                    NewStreet(2, y, 38);
                    NewStreet(3, y, 54);
                    NewStreet(4, y, 0);
                    Group0(At(4, y), 23);
                }
                for (int x = 1; x <= 3; ++x) {
                    AsStreet(At(x, 0))->SetClassBit();
                    AsStreet(At(x, 4))->SetClassBit();
                }
                // The neighbouring cells change too: three places on the edge that touches this
                // cell. Columns 0 and 39 have no neighbour on one side.
                static const int kLeft[3] = {87, 85, 89}, kRight[3] = {88, 86, 90};
                if (g_pCity && m_Column > 0)
                    if (CMapCell* l = g_pCity->GetCell(m_Column - 1, m_Row))
                        for (int i = 0; i < 3; ++i) l->NewStreet(4, 1 + i, kLeft[i]);
                if (g_pCity && m_Column < 39)
                    if (CMapCell* r = g_pCity->GetCell(m_Column + 1, m_Row))
                        for (int i = 0; i < 3; ++i) r->NewStreet(0, 1 + i, kRight[i]);
                m_Type = 37;
                return 1;
            }
            grid(kBandGrids[type - 34]);
            if (type == 34) {
                for (int x = 0; x < 5; ++x) {
                    Group0(At(x, 0), 22);
                    Group0(At(x, 4), 21);
                }
                // The loop gave the corners edge pictures, so their own must come after it.
                Group0(At(0, 0), 28);
                Group0(At(0, 4), 27);
                Group0(At(4, 0), 26);
                Group0(At(4, 4), 25);
                for (int y = 1; y <= 3; ++y) {
                    AsStreet(At(0, y))->SetClassBit();
                    AsStreet(At(4, y))->SetClassBit();
                }
            } else {
                for (int y = 0; y < 5; ++y) {
                    Group0(At(0, y), 24);
                    Group0(At(4, y), 23);
                }
                Group0(At(0, 0), 30);
                Group0(At(0, 4), 32);
                Group0(At(4, 0), 29);
                Group0(At(4, 4), 31);
                for (int x = 1; x <= 3; ++x) {
                    AsStreet(At(x, 0))->SetClassBit();
                    AsStreet(At(x, 4))->SetClassBit();
                }
            }
            m_Type = type;
            return 1;
        }
        // A combined type is built by two calls, and the second finds the type left by the first:
        // for 37, SetType(20) and then SetType(35), which takes its branch for type 20.
        case 36: case 37: case 40: case 41: {
            if (!unbuilt) return 0;
            static const int kFirst[4] = {34, 20, 20, 34}, kSecond[4] = {35, 35, 39, 39};
            int i = type == 36 ? 0 : (type == 37 ? 1 : (type == 40 ? 2 : 3));
            int ok = SetType(kFirst[i]);
            ok &= SetType(kSecond[i]);
            m_Type = type;
            return ok;
        }
        case 38: {
            DeleteAll();
            m_Type = 38;
            BuildStreetRing(15);
            for (int y = 1; y <= 3; ++y) {
                NewStreet(1, y, 20);
                NewStreet(3, y, 20);
            }
            for (int y = 1; y <= 3; ++y) {
                // Three tiles of sub type 10 make one building, counted once with 64 below; the
                // two ends get pictures of their own.
                CMunicipalBuilding* m = Place(2, y, new CMunicipalBuilding);
                m->SetSubType(10);
                if (y == 1 && g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m->m_Graphics, 11, 12, 2, 2, nullptr);
                if (y == 3 && g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(m->m_Graphics, 11, 13, 2, 2, nullptr);
            }
            spare(2, 0, 1);
            spare(2, 4, 1);
            if (e)
                if (CEconomicsRecord* r = e->GetRecord(e->m_nFirst[kCatMunicipal] + 10)) r->m_nSupply += 64;
            // Runs once the ring is down: pieces 0 to 7 move up by 8, so corner 5 becomes 13. The
            // 20s beside the building are above 7 and stay.
            for (CMapTile* t : m_pTiles)
                if (CStreetTile* s = AsStreet(t); s && s->m_Piece <= 7) s->SetGraphicVariant(s->m_Piece + 8);
            return 1;
        }
        case 39: {
            // On a cell of type 20 or 34 this sets m_Spare along the middle column and gives 40 or
            // 41; a cell of type 38 is left unchanged, yet the call returns 1.
            if (m_Type == 20) {
                for (int y = 0; y < 5; ++y) spare(2, y, 1);
                m_Type = 40;
                return 1;
            }
            if (m_Type == 34) {
                for (int y = 0; y < 5; ++y) spare(2, y, 1);
                if (CStreetTile* s = AsStreet(At(2, 0))) s->AddDecorations();
                if (CStreetTile* s = AsStreet(At(2, 3))) s->AddDecorations();
                m_Type = 41;
                return 1;
            }
            if (m_Type == 38) return 1;
            if (m_District > 66) m_District = 65;
            BuildCityBlock();
            spare(2, 0, 1);
            spare(2, 2, 1);
            spare(2, 4, 1);
            spare(2, 1, 0);
            spare(2, 3, 0);
            for (int y : {1, 3})
                if (CMapTile* t = At(2, y); t && g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(*t->GetGraphics(), 12, 0, 2, 2, nullptr);
            m_Type = 39;
            return 1;
        }
        case 25: case 26: case 27: case 28: case 29: case 30: case 31: case 32: case 33:
        case 62: case 63: case 64: case 65: case 66: case 67:
            if (!unbuilt) return 0;
            fillOpen(41, false);
            m_Type = type;
            return 1;
        case 42: case 43: case 44: case 45: case 46: case 47: case 48: case 51: case 52: case 54: case 56: case 57: {
            if (!unbuilt) return 0;
            switch (type) {
                case 42: BuildMunicipalBlock(0); break;
                case 43: BuildMunicipal5Block(); break;
                case 44: BuildMunicipalBlock(7); break;
                case 45: BuildMunicipalBlock(2); break;
                case 46: BuildMunicipal4Block(); break;
                case 47: BuildMunicipalBlock(12); break;
                case 48: BuildMunicipalBlock(6); break;
                case 51: BuildMunicipalBlock(1); break;
                case 52: BuildMunicipalBlock(9); break;
                case 54: BuildMunicipalBlock(3); break;
                case 56: BuildCharityBlock(); break;
                case 57: BuildMunicipalBlock(11); break;
                default: break;
            }
            // A municipal type at its limit builds nothing: its places become plots on a
            // street ring, so that no place of a built cell is ever empty.
            BuildStreetRing(15);
            for (int x = 1; x <= 3; ++x)
                for (int y = 1; y <= 3; ++y)
                    if (!At(x, y)) Place(x, y, new CPlot)->Reset();
            m_Type = type;
            // A landmark's site starts at place (2, 1) of the cell: column 10 and row 4 give (52,
            // 21). The tile there gets its coordinates first, and GetEntrancePosition then moves
            // the site to the entrance, working on int copies of the int16_t fields.
            int li = LandmarkIndex(type);
            if (li >= 0 && g_pCity) {
                CMapPos& p = g_pCity->m_CivicSites[li];
                p.m_X = static_cast<int16_t>(5 * m_Column + 2);
                p.m_Y = static_cast<int16_t>(5 * m_Row + 1);
                p.m_SubX = p.m_SubY = 48;
                if (CMapTile* t = At(2, 1)) SetPositionOf(t, 2, 1);
                int x = p.m_X, y = p.m_Y;
                GetEntrancePosition(x, y);
                p.m_X = static_cast<int16_t>(x);
                p.m_Y = static_cast<int16_t>(y);
            }
            return 1;
        }
        case 49: case 50: case 55:
            if (!unbuilt) return 0;
            centrePlot();
            BuildLandmarkBusiness(type == 49 ? 31 : (type == 50 ? 67 : 68));
            m_Type = type;
            return 1;
        default:
            // A type with no case of its own, such as 53, fills the empty places with 54 and is
            // stored as given, on a built cell too.
            fillOpen(54, true);
            m_Type = type;
            return 1;
    }
}

// Needs a cell of type 58 and leaves m_Type for SetType to set. The tile at (1, 2) is set up as
// the charity; the others carry sub type 2 and its picture, and the count rises by 64 once for
// all.
void CMapCell::BuildCharityBlock() {
    if (m_Type != 58) return;
    BuildStreetRing(15);
    CCharityBuilding* first = Place(1, 2, new CCharityBuilding);
    first->SetUp(2);
    for (int x = 1; x <= 3; ++x)
        for (int y = 1; y <= 3; ++y)
            if (!At(x, y)) {
                CCharityBuilding* c = Place(x, y, new CCharityBuilding);
                c->SetSubType(2);
                if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(c->m_Graphics, 7, 2, 2, 2, nullptr);
            }
    if (g_pCity)
        if (CEconomicsRecord* r = g_pCity->m_Economy.GetRecord(g_pCity->m_Economy.m_nFirst[kCatCharity] + 2)) r->m_nSupply += 64;
}
