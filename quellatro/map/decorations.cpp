// Cell decorations: scattered ground objects, open-ground groups and street furniture, and
// the other pictures some plain street tiles get.
#include "city/city.h"
#include "map/map_cell.h"
#include "map/street_tile.h"

namespace {

// Adds random objects to the street tiles of a 5 by 5 map cell and sometimes swaps a tile's
// picture. The three CMapCell methods read the cell type and each tile's piece number, so both
// must be set before they run. Objects are made by Decoration, or by the tile itself and then
// altered, and end up in the tile's object list. That list is also shared state: HasSet3 scans it
// so that furniture placement does not add a second object of set 3.
CStreetTile* AsStreet(CMapTile* t) { return (t && t->GetKind() == kTileStreet) ? t->ToStreet() : nullptr; }

// Never returns less than 1, even without a city, because callers use the result as a divisor.
int Count(int set) {
    int n = g_pCity ? g_pCity->GetAnimCount(set) : 1;
    return n > 0 ? n : 1;
}

// The new object is handed to the tile's list. The second frame runs half a cycle ahead of the
// first: with 8 frames and anim 3 they are 3 and 7.
CMapObject* Decoration(CMapTile* t, uint8_t kind, int set, int sx, int sy, int anim) {
    int n = Count(set);
    CMapObject* o = new CMapObject;
    o->m_Kind = kind;
    o->m_AnimSet = static_cast<int16_t>(set);
    o->m_Pos.m_X = t->m_X;
    o->m_Pos.m_Y = t->m_Y;
    o->m_Pos.m_SubX = static_cast<uint8_t>(sx);
    o->m_Pos.m_SubY = static_cast<uint8_t>(sy);
    o->m_Anim = static_cast<uint8_t>(anim % n);
    o->m_Anim2 = static_cast<uint8_t>((o->m_Anim + n / 2) % n);
    t->AddObject(o);
    return o;
}

bool HasSet3(const CMapCell& c) {
    for (CMapTile* t : c.m_pTiles)
        for (CMapObject* o = t ? t->m_pObjects : nullptr; o; o = o->m_pNext)
            if (o->m_AnimSet == 3 && o->m_Kind == 3) return true;
    return false;
}

}  // namespace

// Gives each existing tile in the area for this cell type a percent chance of one object. Types
// missing from the table get nothing.
void CMapCell::ScatterGroundObjects(int percent) {
    struct Area {
        int type, x0, x1, y0, y1;
    };
    // Bounds are inclusive: type 25 covers columns 3 and 4 over all five rows, ten tiles, while
    // type 28 covers only four.
    static const Area kAreas[] = {{25, 3, 4, 0, 4}, {26, 0, 4, 0, 4}, {27, 0, 1, 3, 4}, {28, 3, 4, 3, 4}, {29, 0, 4, 0, 1},
                                  {30, 0, 1, 0, 1}, {31, 3, 4, 0, 1}, {32, 0, 1, 0, 4}, {33, 0, 4, 3, 4}};
    const Area* a = nullptr;
    for (const Area& k : kAreas)
        if (k.type == m_Type) a = &k;
    if (!a) return;
    for (int y = a->y0; y <= a->y1; ++y)
        for (int x = a->x0; x <= a->x1; ++x) {
            CMapTile* t = At(x, y);
            if (!t || GameRandom() % 100 >= percent) continue;
            // Both offsets fall between 32 and 64, around the middle of the tile.
            int sy = GameRandom() % 33 + 32;
            int sx = GameRandom() % 33 + 32;
            int set = 38 + GameRandom() % 3;
            CMapObject* o = Decoration(t, 1, set, sx, sy, 0);
            // Decoration has set the second frame half a cycle ahead; here both must start at 0.
            o->m_Anim = o->m_Anim2 = 0;
        }
}

void CMapCell::DecorateOpenGround() {
    // Sets 21, 22 and 23 each have three chances in ten; the remaining one gives -1, which leaves
    // the spots empty.
    auto pick = [] {
        int r = GameRandom() % 10;
        return r <= 2 ? 21 : (r <= 5 ? 22 : (r <= 8 ? 23 : -1));
    };
    for (int x = 0; x < 5; ++x) {
        // Chosen once per column, so A repeats down the left spots of its five tiles and B down
        // the right ones.
        int A = pick();
        int B = pick();
        for (int y = 0; y < 5; ++y) {
            CStreetTile* s = AsStreet(At(x, y));
            if (!s || s->m_Piece != 41) continue;
            const int spots[4][3] = {{16, 16, A}, {64, 16, B}, {16, 64, A}, {64, 64, B}};
            for (const auto& sp : spots) {
                int r = GameRandom();
                // Three spots in four are filled on average.
                if ((r & 3) && sp[2] >= 0) Decoration(s, 3, sp[2], sp[0], sp[1], GameRandom() % Count(sp[2]));
            }
        }
    }
}

// Works in stages whose order matters: river flags, then a pass over the street tiles, then one
// more try for a set 3 object if the pass left none, and finally a possible picture change for a
// tile with piece 54. Open cell types skip the middle two stages.
void CMapCell::PlaceStreetFurniture() {
    // One coin flip for the whole cell, so its line objects all come from the same set, 30 or 4.
    int F = GameRandom() & 1;
    int t = m_Type;
    bool block = t == 4 || (t >= 6 && t <= 14);
    bool street = t >= 19 && t <= 24;
    bool open = (t >= 25 && t <= 33) || t == 38 || (t >= 62 && t <= 67) || t == 37;
    // Type 37 is also open and skips the main pass, so in practice only types 34 to 36 get the
    // extra end objects.
    bool band = (t >= 34 && t <= 36) || t == 37;
    bool above = false, below = false, left = false, right = false;
    if (!street && g_pCity) {
        // A course covers the rows from R to R plus its offset, which may be negative: R = 12 with
        // offset -3 gives 9 to 12.
        auto rows = [](const CRiverCourse& r, int& lo, int& hi) {
            int R = static_cast<int>((r.m_Word >> 1) & 127);
            lo = R < R + r.m_Offset ? R : R + r.m_Offset;
            hi = R < R + r.m_Offset ? R + r.m_Offset : R;
        };
        const CRiverCourse& own = g_pCity->m_RiverCourse[m_Column % 40];
        int R = static_cast<int>((own.m_Word >> 1) & 127);
        // Prefers R when it is next to this row, otherwise takes the other end. In row 10, R = 12
        // and offset -3 give 9, so only above is set.
        int decide = (R == m_Row - 1 || R == m_Row + 1) ? R : R + own.m_Offset;
        above = decide == m_Row - 1;
        below = decide == m_Row + 1;
        int lo, hi;
        if (m_Column < 39) {
            rows(g_pCity->m_RiverCourse[m_Column + 1], lo, hi);
            right = m_Row >= lo && m_Row <= hi;
        }
        if (m_Column > 0) {
            rows(g_pCity->m_RiverCourse[m_Column - 1], lo, hi);
            left = m_Row >= lo && m_Row <= hi;
        }
    }
    // Starts from what the cell already holds and is updated during the pass, keeping it to one
    // set 3 object.
    bool set3 = HasSet3(*this);
    // Lets the tile create its own furniture, then changes the set and frames of the first object
    // in its list. Nothing happens if the list is still empty.
    auto pieceObject = [&](CStreetTile* s, int set, int anim, bool randomAnim) {
        s->AddStreetFurniture();
        CMapObject* o = nullptr;
        s->FirstObject(&o);
        if (!o) return;
        int n = Count(set);
        o->m_AnimSet = static_cast<int16_t>(set);
        o->m_Anim = static_cast<uint8_t>(randomAnim ? GameRandom() % n : anim);
        o->m_Anim2 = static_cast<uint8_t>((o->m_Anim + n / 2) % n);
    };
    struct Straight {
        int sx, sy, line, s3, s37, cornerLo, cornerHi;
    };
    // Indexed by piece - 8: position, frame for each kind of object, and the corner pieces
    // expected at the low and high end of the run.
    static const Straight kStraight[4] = {{24, 48, 2, 3, 0, 12, 15}, {72, 48, 0, 1, 2, 13, 14}, {48, 24, 1, 2, 3, 14, 15},
                                          {48, 72, 3, 0, 1, 13, 12}};
    if (!open)
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 5; ++x) {
                CStreetTile* s = AsStreet(At(x, y));
                if (!s) continue;
                int piece = s->m_Piece;
                bool edge20 = false;
                // On the cell's border, piece 20 is treated as the side piece for that edge.
                // Corners and inner tiles are skipped.
                if (piece == 20) {
                    if (x == 0 && y > 0 && y < 4) piece = 1;
                    else if (x == 4 && y > 0 && y < 4) piece = 0;
                    else if (y == 0 && x > 0 && x < 4) piece = 3;
                    else if (y == 4 && x > 0 && x < 4) piece = 2;
                    else continue;
                    edge20 = true;
                }
                if (piece <= 3) {
                    int along = piece <= 1 ? y : x;
                    if (along == 1 || along == 3) {
                        int r1 = GameRandom() & 3, r2 = GameRandom() & 3;
                        // Starts near a tile corner with up to 3 units of jitter. The second spot
                        // lies 10 to 12 units further along the street, towards the middle of the
                        // cell.
                        int sx = 6 + r1, sy = 6 + r2, dx = 0, dy = 0;
                        if (piece <= 1) {
                            if (piece == 1) sx = 90 - r1;
                            if (along == 3) sy = 90 - r2;
                            dy = along == 1 ? 1 : -1;
                        } else {
                            if (piece == 3) sy = 90 - r2;
                            if (along == 3) sx = 90 - r1;
                            dx = along == 1 ? 1 : -1;
                        }
                        // Less likely as the district value rises: four chances in five at 0, two
                        // in five at 128, none from 204 up.
                        if (!street && GameRandom() % 5 > m_District / 51) {
                            int k = GameRandom() % 3;
                            if (k > 0) {
                                int off = 10 + GameRandom() % 3;
                                int spots[2][2] = {{sx, sy}, {sx + dx * off, sy + dy * off}};
                                bool used[2] = {false, false};
                                for (int i = 0; i < k; ++i) {
                                    int free = used[0] + used[1] == 0 ? 2 : 1;
                                    int c = GameRandom() % free;
                                    // The first object picks either spot at random and the second
                                    // takes the one left, so two never share a spot.
                                    int idx = used[0] ? 1 : (used[1] ? 0 : c);
                                    used[idx] = true;
                                    int set = (GameRandom() % 2 == 0 && block) ? 27 : 26;
                                    Decoration(s, 3, set, spots[idx][0], spots[idx][1], GameRandom() % Count(set));
                                }
                            }
                        }
                    } else if (along == 2 && street) {
                        if (edge20) {
                            static const int k37[4][3] = {{12, 48, 2}, {84, 48, 0}, {48, 12, 1}, {48, 84, 3}};
                            Decoration(s, 3, 37, k37[piece][0], k37[piece][1], k37[piece][2]);
                        } else {
                            static const int kAnim[4] = {2, 0, 3, 1};
                            pieceObject(s, 28, kAnim[piece], false);
                        }
                    }
                } else if ((piece >= 4 && piece <= 7) || (piece >= 12 && piece <= 15)) {
                    // The set shifts with the district value: 29 up to 50, 0 from 102 to 152, 28
                    // above 203, and an even choice between neighbours in the bands between.
                    int d = m_District, set;
                    if (d <= 50) set = 29;
                    else if (d <= 101) set = (GameRandom() & 1) ? 29 : 0;
                    else if (d <= 152) set = 0;
                    else if (d <= 203) set = (GameRandom() & 1) ? 0 : 28;
                    else set = 28;
                    // Pieces 4 to 7 and 12 to 15 share four facings: piece 13 gives index 1 and
                    // frame 0, as piece 5 does. Set 28 takes a random frame instead.
                    static const int kCorner[4] = {3, 0, 1, 2};
                    pieceObject(s, set, kCorner[(piece - 4) % 4] % Count(set), set == 28);
                } else if (piece >= 8 && piece <= 11) {
                    const Straight& st = kStraight[piece - 8];
                    int along = piece <= 9 ? y : x;
                    auto line = [&] {
                        int set = F ? 30 : 4;
                        Decoration(s, 1, set, st.sx, st.sy, st.line);
                    };
                    if (along == 1 || along == 3) {
                        line();
                    } else if (along == 0 || along == 4) {
                        if (band) line();
                    } else {
                        CStreetTile* lo = AsStreet(piece <= 9 ? At(x, 0) : At(0, y));
                        CStreetTile* hi = AsStreet(piece <= 9 ? At(x, 4) : At(4, y));
                        // True only when both ends of the run have the matching corners, for piece
                        // 8 a 12 at the top and a 15 at the bottom.
                        bool joined = lo && hi && lo->m_Piece == st.cornerLo && hi->m_Piece == st.cornerHi;
                        auto obj = [&](int which) {
                            if (which == 3) {
                                if (!set3) {
                                    Decoration(s, 3, 3, st.sx, st.sy, st.s3);
                                    set3 = true;
                                }
                            } else if (which == 37) {
                                Decoration(s, 3, 37, st.sx, st.sy, st.s37);
                            } else if (which == 1) {
                                line();
                            }
                        };
                        if (joined) {
                            // A higher district value favours this first table, where set 37 has
                            // half the chances; at 0 it is never used. In the other table set 37
                            // has one chance in eight, and one in eight leaves the tile empty.
                            if (GameRandom() % 5 < m_District / 51) {
                                int r = GameRandom() & 3;
                                obj(r == 2 ? 3 : (r == 3 ? 1 : 37));
                            } else {
                                int r = GameRandom() & 7;
                                obj(r == 0 ? 0 : (r == 1 ? 37 : (r <= 4 ? 3 : 1)));
                            }
                        } else {
                            // An incomplete run gets set 28 if the river course lies on the
                            // piece's side, otherwise the ordinary line object.
                            bool flag = piece == 8 ? left : (piece == 9 ? right : (piece == 10 ? above : below));
                            if (flag) pieceObject(s, 28, piece <= 9 ? 1 % Count(28) : 0, false);
                            else line();
                        }
                    }
                }
            }
    // Scans again because the main pass may have added a set 3 object. If there is none, three
    // cells in four try for one on the border.
    if (!street && !open && !band && !HasSet3(*this) && (GameRandom() & 3)) {
        for (int tries = 0; tries < 999; ++tries) {
            int x, y;
            auto inner = [] {
                int v;
                do v = GameRandom() & 3;
                while (v == 0);
                return v;
            };
            if (GameRandom() & 1) {
                x = (GameRandom() & 1) ? 4 : 0;
                y = inner();
            } else {
                y = (GameRandom() & 1) ? 4 : 0;
                x = inner();
            }
            // The first street tile that is not piece 20 ends the search, even when its piece has
            // no entry in kSpot and nothing is placed.
            CStreetTile* s = AsStreet(At(x, y));
            if (!s || s->m_Piece == 20) continue;
            static const int kSpot[4][3] = {{36, 48, 3}, {60, 48, 1}, {48, 36, 2}, {48, 60, 0}};
            int p = s->m_Piece;
            int i = (p >= 0 && p <= 3) ? p : ((p >= 8 && p <= 11) ? p - 8 : -1);
            if (i >= 0) Decoration(s, 3, 3, kSpot[i][0], kSpot[i][1], kSpot[i][2]);
            break;
        }
    }
    bool has54 = false;
    for (CMapTile* u : m_pTiles)
        if (CStreetTile* s = AsStreet(u); s && s->m_Piece == 54) has54 = true;
    if (!has54) return;
    if (!(GameRandom() & 1) || m_Type == 37) return;
    CMapTile* u = nullptr;
    for (int tries = 0; tries < 999 && !u; ++tries) {
        int x = GameRandom() % 5;
        int y = GameRandom() % 5;
        CMapTile* c = At(x, y);
        CStreetTile* s = AsStreet(c);
        // A tile that is not a street also ends the search, and the method then returns without a
        // change. The more such tiles the cell has, the rarer the new picture.
        if (c && (!s || s->m_Piece == 54)) u = c;
    }
    CStreetTile* s = AsStreet(u);
    if (!s) return;
    // Dividing by 52 keeps the divisor at 1 or more for values up to 255. At 0 all five cases can
    // occur; from 208 up only case 0 remains, giving picture 48 or 49.
    int s5 = GameRandom() % (5 - m_District / 52);
    auto oddOr = [](int a, int b) { return (GameRandom() & 1) ? a : b; };
    int v;
    switch (s5) {
        case 0: v = oddOr(48, 49); break;
        case 1: v = (GameRandom() % 2 == 0) ? 50 : oddOr(48, 49); break;
        case 2: v = (GameRandom() % 2 == 0) ? 50 : oddOr(51, 52); break;
        case 3: v = (GameRandom() & 3) == 0 ? 50 : oddOr(51, 52); break;
        default: v = oddOr(51, 52); break;
    }
    if (g_pCity) g_pCity->m_MapGraphics.AssignTileGraphic(s->m_Graphics, 0, v, 2, 2, nullptr);
}
