// The default map art: every picture is drawn whole in the coordinates of one tile, then cut
// into the columns and cells of a location piece's staggered grid, the way the renderer puts
// the cells back together. Identical cells share one location tile.
#include "datakit/quellatro/map_art.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>

#include "datakit/bytes.h"
#include "datakit/generator.h"
#include "datakit/install_path.h"
#include "datakit/quellatro/palette.h"
#include "datakit/quellatro/sprite_file.h"

namespace datakit::quellatro {

namespace {

using pal::ramp;

constexpr int kTile = 32;
constexpr int kColumns = 6;  // a tile's diamond is six 32-pixel columns wide

// ---------------------------------------------------------------------------------------
// A picture in tile coordinates: x 0..191 across the diamond, y 0 at its bottom vertex and
// negative upwards; the diamond's vertices are (0, -48), (96, -96), (192, -48) and (96, 0).
struct Picture {
    explicit Picture(int t) : t(t), pixels(size_t(kColumns * kTile) * size_t(t * kTile + 16), 0) {}
    void put(int x, int y, uint8_t c) {
        const int cy = y + t * kTile;
        if (x >= 0 && x < kColumns * kTile && cy >= 0 && cy < t * kTile + 16)
            pixels[size_t(cy) * kColumns * kTile + size_t(x)] = c;
    }
    uint8_t at(int x, int y) const {
        const int cy = y + t * kTile;
        if (x < 0 || x >= kColumns * kTile || cy < 0 || cy >= t * kTile + 16) return 0;
        return pixels[size_t(cy) * kColumns * kTile + size_t(x)];
    }
    int t;  ///< the grid's nominal height
    std::vector<uint8_t> pixels;
};

// Where a pixel of a surface at height z lies on the map (sub-units 0..96 across the tile).
void MapPoint(int x, int y, int z, double& mx, double& my) {
    const double px = x + 0.5, py = y + 0.5 + z + 48;
    mx = px / 2 - py;
    my = px / 2 + py;
}

bool InDiamond(int x, int y, int z) {
    double mx, my;
    MapPoint(x, y, z, mx, my);
    return mx >= 0 && my >= 0 && mx < 96 && my < 96;
}

// The two walls the normal view shows: the left one along the side towards x - 1 (u = sub-y),
// the right one along the side towards y + 1 (u = sub-x); v is the height above z0.
template <class F>
void Walls(Picture& p, int z0, int z1, F colour) {
    for (int x = 0; x < kColumns * kTile; ++x) {
        const bool left = x < 96;
        const double edge = left ? -48 + (x + 0.5) / 2 : -(x + 0.5 - 96) / 2;
        const int u = left ? x : x - 96;
        for (int y = int(std::floor(edge - z1)); y <= int(std::ceil(edge - z0)); ++y) {
            const double v = edge - (y + 0.5);
            if (v < z0 || v >= z1) continue;
            p.put(x, y, colour(left, u, int(v) - z0));
        }
    }
}

template <class F>
void Top(Picture& p, int z, F colour) {
    for (int y = -96 - z - 1; y <= -z + 1; ++y)
        for (int x = 0; x < kColumns * kTile; ++x)
            if (InDiamond(x, y, z)) {
                double mx, my;
                MapPoint(x, y, z, mx, my);
                p.put(x, y, colour(mx, my));
            }
}

// ---------------------------------------------------------------------------------------
// Cutting pictures into location tiles.
class TileBank {
public:
    TileBank() { Add(LocationTilePixels(1024, 0)); }  // tile 0: nothing to draw

    int Add(const LocationTilePixels& px) {
        std::string key(px.begin(), px.end());
        auto it = m_Index.find(key);
        if (it != m_Index.end()) return it->second;
        const int n = int(m_Tiles.size());
        m_Tiles.push_back(px);
        m_Index.emplace(std::move(key), n);
        return n;
    }

    /// The grid of a picture: six columns of t - 1 cells (even) and t cells (odd), the odd
    /// columns 16 pixels higher.
    StaggeredGridData Cut(const Picture& p) {
        StaggeredGridData g;
        g.rows = kColumns;
        g.length = p.t;
        for (int j = 0; j < kColumns; ++j) {
            const int cells = (j & 1) ? p.t : p.t - 1;
            for (int k = 0; k < cells; ++k) {
                const int top = (k - p.t + 1) * kTile - ((j & 1) ? 16 : 0);
                LocationTilePixels px(1024, 0);
                for (int y = 0; y < kTile; ++y)
                    for (int x = 0; x < kTile; ++x) px[size_t(y * kTile + x)] = p.at(j * kTile + x, top + y);
                g.cells.push_back(Add(px));
            }
        }
        return g;
    }

    std::vector<LocationTilePixels> m_Tiles;

private:
    // Keyed by the pixels as a string: GCC 12 misreads the bounds of comparing two byte vectors.
    std::map<std::string, int> m_Index;
};

// ---------------------------------------------------------------------------------------
// Streets, water and open ground.

// Quadrants open to traffic by street piece (bit q: quadrant (sub-x / 48) x 2 + sub-y / 48).
int OpenQuadrants(int piece) {
    static const uint8_t kOpen[33] = {0x3, 0xC, 0x5, 0xA, 0x2, 0x8, 0x4, 0x1, 0x3, 0xC, 0x5,
                                      0xA, 0x2, 0x8, 0x4, 0x1, 0xB, 0xE, 0xD, 0x7, 0xF, 0x5,
                                      0xA, 0x3, 0xC, 0x1, 0x2, 0x4, 0x8, 0x2, 0x8, 0x1, 0x4};
    if (piece >= 0 && piece < 33) return kOpen[piece];
    return piece == 41 ? 0xF : 0;
}

enum class Ground { Asphalt, Pavement, Water, Grass, Dirt, Cobbles, Field };

// Roof records (the city view's top-down pictures) of the grounds, then of the styles.
int GroundRoof(Ground g) {
    return int(g);
}
constexpr int kGroundRoofs = 7;

uint8_t GroundColour(Ground g, double mx, double my) {
    const int ix = int(mx), iy = int(my);
    switch (g) {
        case Ground::Asphalt:
            return ((ix * 7 + iy * 13) % 17 == 0) ? 84 : 102;
        case Ground::Pavement:
            return (ix % 16 == 0 || iy % 16 == 0) ? 153 : 174;
        case Ground::Water:
            return ramp(1, ((ix + 2 * iy) / 6) % 3 == 0 ? 9 : 7);
        case Ground::Grass:
            return ramp(2, ((ix * 5 + iy * 3) % 11 == 0) ? 8 : 6);
        case Ground::Dirt:
            return ramp(14, ((ix * 3 + iy * 7) % 9 == 0) ? 6 : 8);
        case Ground::Cobbles:
            return (ix % 8 == 0 || (iy + (ix / 8) * 4) % 8 == 0) ? 109 : 145;
        case Ground::Field:
            return ramp(13, (iy / 6) % 2 ? 6 : 8);
    }
    return 102;
}

// What the ground of a street variant is at a map point (turned: the point seen turned).
struct StreetLook {
    int piece = -1;  ///< quadrant table, or -1
    Ground fill = Ground::Pavement;
    int waterHalf = -1;    ///< banks: 0 +x, 1 -x, 2 +y, 3 -y half is water
    int waterCorner = -1;  ///< bank corners: the quadrant of water (or of land when negated)
    bool railsX = false, railsY = false;
};

StreetLook LookOfVariant(int v) {
    StreetLook l;
    if (v <= 32 || v == 41)
        l.piece = v;
    else if (v >= 33 && v <= 35)
        l.piece = v - 32;
    else if (v == 36)
        l.piece = 0;
    else if (v == 37)
        l.railsX = true, l.fill = Ground::Asphalt;
    else if (v == 38)
        l.railsY = true, l.fill = Ground::Asphalt;
    else if (v == 39)
        l.railsX = l.railsY = true, l.fill = Ground::Asphalt;
    else if (v == 40)
        l.fill = Ground::Cobbles;
    else if (v >= 55 && v <= 67)
        l.fill = Ground::Grass;
    else if (v >= 68 && v <= 71)
        l.waterHalf = v - 68, l.fill = Ground::Pavement;
    else if (v >= 72 && v <= 83)
        l.waterCorner = (v - 72) % 4, l.fill = (v - 72) < 4 ? Ground::Water : Ground::Pavement;
    else if (v == 84)
        l.fill = Ground::Water;
    else if (v >= 85)
        l.fill = Ground::Cobbles;
    return l;
}

Ground GroundAt(const StreetLook& l, double mx, double my) {
    const int q = (mx >= 48 ? 2 : 0) + (my >= 48 ? 1 : 0);
    // The open quadrants are where people walk: the pavement; the rest is the carriageway.
    if (l.piece >= 0) return (OpenQuadrants(l.piece) >> q) & 1 ? Ground::Pavement : Ground::Asphalt;
    if (l.waterHalf >= 0) {
        const bool water = l.waterHalf == 0   ? mx >= 40
                           : l.waterHalf == 1 ? mx < 56
                           : l.waterHalf == 2 ? my >= 40
                                              : my < 56;
        return water ? Ground::Water : Ground::Pavement;
    }
    if (l.waterCorner >= 0) {
        const bool corner = q == l.waterCorner;
        if (l.fill == Ground::Water) return corner ? Ground::Pavement : Ground::Water;
        return corner ? Ground::Water : Ground::Pavement;
    }
    return l.fill;
}

Picture GroundPicture(const StreetLook& look, bool turned) {
    Picture p(4);
    Top(p, 0, [&](double mx, double my) {
        if (turned) mx = 96 - mx, my = 96 - my;
        const Ground g = GroundAt(look, mx, my);
        // A kerb line where asphalt meets pavement.
        const bool kerb =
            g == Ground::Pavement && look.piece >= 0 &&
            (GroundAt(look, mx + 3, my) == Ground::Asphalt || GroundAt(look, mx - 3, my) == Ground::Asphalt ||
             GroundAt(look, mx, my + 3) == Ground::Asphalt || GroundAt(look, mx, my - 3) == Ground::Asphalt);
        if (kerb) return uint8_t(201);
        const bool rail = (look.railsX && (std::abs(my - 40) < 1.5 || std::abs(my - 56) < 1.5)) ||
                          (look.railsY && (std::abs(mx - 40) < 1.5 || std::abs(mx - 56) < 1.5));
        if (rail) return uint8_t(231);
        return GroundColour(g, mx, my);
    });
    return p;
}

Ground RoofGroundOfVariant(int v) {
    const StreetLook l = LookOfVariant(v);
    if (l.piece >= 0) return OpenQuadrants(l.piece) == 0xF ? Ground::Pavement : Ground::Asphalt;
    if (l.waterHalf >= 0 || l.waterCorner >= 0)
        return l.fill == Ground::Water ? Ground::Water : Ground::Pavement;
    return l.fill;
}

Picture PlainGround(Ground g, bool fence) {
    Picture p(4);
    Top(p, 0, [&](double mx, double my) { return GroundColour(g, mx, my); });
    if (fence) {
        // A low picket fence along the two near sides.
        Walls(p, 0, 7, [](bool, int u, int v) { return uint8_t(u % 6 < 2 || v == 4 ? ramp(14, 10) : 0); });
    }
    return p;
}

// ---------------------------------------------------------------------------------------
// Buildings.

struct Style {
    int wallRamp, wallLevel;  // the lit (right) wall; the left wall is darker
    int roofRamp, roofLevel;
    int windows;  // windows per wall of a storey
    bool brick;
    int trimLevel;  // cornices and sills
};

constexpr Style kStyles[] = {
    {0, 6, 15, 4, 3, true, 12},    // red brick
    {14, 8, 15, 3, 4, true, 13},   // brown brick
    {7, 9, 9, 5, 3, false, 14},    // sandstone
    {15, 9, 15, 5, 2, false, 13},  // grey stone
    {3, 9, 14, 5, 4, false, 13},   // yellow render
    {8, 8, 12, 4, 3, false, 12},   // green-grey render
    {14, 5, 15, 2, 2, true, 9},    // soot-dark industrial brick
    {7, 12, 9, 8, 2, false, 15},   // white stone of the civic buildings
};
constexpr int kStyleCount = int(sizeof kStyles / sizeof kStyles[0]);

uint8_t WallColour(const Style& s, bool left, int u, int v) {
    int level = s.wallLevel - (left ? 2 : 0);
    if (s.brick && ((v % 6 == 5) || ((u + (v / 6 % 2) * 4) % 8 == 0))) level -= 2;
    return ramp(s.wallRamp, std::clamp(level, 0, 15));
}

// A window pane at (u, v) of a storey 64 high: `n` windows across the 96 units of the wall.
bool Window(int n, int u, int v, int bottom, int height) {
    const int pitch = 96 / n, width = pitch / 2;
    const int at = u % pitch - (pitch - width) / 2;
    return at >= 0 && at < width && v >= bottom && v < bottom + height;
}

enum class Damage { None, Cracked, Burnt };

uint8_t Scorch(uint8_t c, int u, int v, Damage d) {
    if (d == Damage::Burnt && ((u * 7 + v * 3) % 5 < 3 || v < 10)) return 65;
    if (d == Damage::Cracked && ((u + v) % 23 == 0 || (u * 3 - v) % 29 == 0)) return 34;
    return c;
}

Picture GroundFloor(const Style& s, bool turned, Damage damage, int doorKind) {
    Picture p(6);
    Walls(p, 0, 64, [&](bool left, int u, int v) {
        const bool front = left != turned;  // the door wall changes with the view
        uint8_t c = WallColour(s, left, u, v);
        if (v >= 58) c = ramp(s.wallRamp, s.trimLevel);  // band over the shop fronts
        const bool door = u >= 42 && u < 54 && v < 34;
        if (door)
            c = doorKind ? ramp(14, 3) : ramp(4, 4);
        else if (Window(front ? 2 : 3, u, v, 12, 30))
            c = damage == Damage::None ? ramp(12, front ? 11 : 9) : uint8_t(1);
        return Scorch(c, u, v, damage);
    });
    Top(p, 64, [&](double, double) { return ramp(s.roofRamp, s.roofLevel); });
    if (damage == Damage::Burnt)
        for (int i = 0; i < 60; ++i) {
            // Rubble along the foot of the walls.
            const int x = (i * 37) % 192, y = -int(std::abs(x - 96) / 2) - (i % 5);
            p.put(x, y, 65);
            p.put(x + 1, y, 102);
        }
    return p;
}

Picture Storey(const Style& s, int variant, bool turned) {
    Picture p(6);
    Walls(p, 0, 64, [&](bool left, int u, int v) {
        uint8_t c = WallColour(s, left, u, v);
        const int n = s.windows + (variant & 1) - (turned ? 1 : 0);
        if (v < 3)
            c = ramp(s.wallRamp, s.trimLevel);
        else if (Window(std::max(1, n), u, v, 18, variant & 2 ? 30 : 24))
            c = ramp(12, left ? 8 : 10);
        else if (Window(std::max(1, n), u, v, 15, 3))
            c = ramp(s.wallRamp, s.trimLevel);  // sill
        return c;
    });
    Top(p, 64, [&](double, double) { return ramp(s.roofRamp, s.roofLevel); });
    return p;
}

Picture Upper(const Style& s) {
    Picture p(5);
    Walls(p, 0, 32, [&](bool left, int u, int v) {
        if (v >= 24) return ramp(s.wallRamp, std::min(15, s.trimLevel + (left ? -1 : 0)));
        if (v >= 20 && u % 6 < 3) return ramp(s.wallRamp, s.trimLevel - 2);
        if (Window(s.windows, u, v, 6, 12)) return ramp(12, 7);
        return WallColour(s, left, u, v);
    });
    Top(p, 32, [&](double, double) { return ramp(s.roofRamp, s.roofLevel); });
    return p;
}

Picture Roof(const Style& s, int variant) {
    Picture p(5);
    Top(p, 0, [&](double mx, double my) {
        const int tar = ((int(mx) / 12 + int(my) / 12) % 2) ? 0 : 1;
        return ramp(s.roofRamp, s.roofLevel + tar);
    });
    // The parapet along the near sides.
    Walls(p, 0, 6, [&](bool left, int, int) { return ramp(s.wallRamp, s.trimLevel - (left ? 2 : 0)); });
    if (variant == 1) {
        // A water tank on legs at the back of the roof.
        for (int y = -84; y < -64; ++y)
            for (int x = 84; x < 108; ++x) p.put(x, y, (x < 96 ? ramp(14, 5) : ramp(14, 7)));
        for (int y = -92; y < -84; ++y)
            for (int x = 86; x < 106; ++x) p.put(x, y, ramp(14, 9));
    } else {
        // Two chimneys.
        for (int c = 0; c < 2; ++c)
            for (int y = -78 - 14; y < -78; ++y)
                for (int x = 60 + 60 * c; x < 66 + 60 * c; ++x) p.put(x, y + c * 8, ramp(0, 4 + (x % 6 > 2)));
    }
    return p;
}

// Overlays in front of a storey (scaffolding of repairs) and the soot over a ground floor at
// damage level 2.
Picture Scaffold() {
    Picture p(6);
    Walls(p, 0, 64,
          [](bool, int u, int v) { return uint8_t((u % 24 < 2 || v % 21 < 2) ? ramp(14, 11) : 0); });
    return p;
}

Picture Soot() {
    Picture p(6);
    Walls(p, 0, 64,
          [](bool, int u, int v) { return uint8_t(((u * 5 + v * 11) % 7 == 0 && v < 48) ? 34 : 0); });
    return p;
}

// A storey cut open by the renderer: its walls to the sills and the floor inside.
Picture CutStorey(int variant) {
    Picture p(6);
    Walls(p, 0, 14,
          [&](bool left, int u, int v) { return WallColour(kStyles[variant % kStyleCount], left, u, v); });
    Top(p, 14, [&](double mx, double my) { return ramp(14, (int(mx + my) / 8) % 2 ? 9 : 10); });
    return p;
}

Picture CutGround(int variant) {
    Picture p(4);
    Walls(p, 0, 4, [](bool left, int, int) { return uint8_t(left ? 145 : 174); });
    Top(p, 4, [&](double mx, double my) {
        return ramp(variant ? 7 : 14, (int(mx) / 12 + int(my) / 12) % 2 ? 9 : 11);
    });
    return p;
}

// The railway's pieces drawn over tiles: the track, and the track on its embankment.
Picture Track(bool embankment) {
    Picture p(5);
    const int z = embankment ? 10 : 0;
    if (embankment) Walls(p, 0, z, [](bool left, int, int) { return ramp(14, left ? 5 : 7); });
    Top(p, z, [&](double mx, double my) -> uint8_t {
        if (std::abs(mx - 38) < 1.5 || std::abs(mx - 58) < 1.5) return 248;
        if (int(my) % 10 < 3 && mx > 30 && mx < 66) return ramp(14, 5);
        if (mx > 28 && mx < 68) return 102;
        return embankment ? ramp(14, 7) : 0;
    });
    return p;
}

// ---------------------------------------------------------------------------------------
// The set.

struct Builder {
    TileBank bank;
    LocationsData d;
    std::vector<int> roofOfPiece;

    int16_t Piece(const Picture& normal, const Picture& turned, const Picture& damaged, const Picture& burnt,
                  int roof) {
        LocationPieceData piece;
        piece.grids = {bank.Cut(normal), bank.Cut(turned), bank.Cut(damaged), bank.Cut(burnt)};
        piece.extra = uint8_t(roof);
        d.pieces.push_back(piece);
        return int16_t(d.pieces.size() - 1);
    }
    int16_t Piece(const Picture& normal, const Picture& turned, int roof) {
        return Piece(normal, turned, normal, normal, roof);
    }
};

MapArtData Build() {
    Builder b;
    MapArtData art;
    LocationsData& d = b.d;

    // Street and open-ground pieces.
    std::vector<int16_t> streetPiece;
    for (int v = 0; v < kMapArtVariants[0]; ++v) {
        const StreetLook look = LookOfVariant(v);
        streetPiece.push_back(b.Piece(GroundPicture(look, false), GroundPicture(look, true),
                                      GroundRoof(RoofGroundOfVariant(v))));
    }
    const int16_t plot =
        b.Piece(PlainGround(Ground::Dirt, true), PlainGround(Ground::Dirt, true), GroundRoof(Ground::Dirt));
    const int16_t grass = b.Piece(PlainGround(Ground::Grass, false), PlainGround(Ground::Grass, false),
                                  GroundRoof(Ground::Grass));
    const int16_t field = b.Piece(PlainGround(Ground::Field, false), PlainGround(Ground::Field, false),
                                  GroundRoof(Ground::Field));
    const int16_t alley = b.Piece(PlainGround(Ground::Cobbles, false), PlainGround(Ground::Cobbles, false),
                                  GroundRoof(Ground::Cobbles));

    // Building styles: per style its ground floor, two storeys, an upper piece and two roofs.
    std::vector<int16_t> groundFloor;
    for (int s = 0; s < kStyleCount; ++s) {
        const Style& st = kStyles[s];
        const int roofBase = kGroundRoofs + 2 * s;
        groundFloor.push_back(b.Piece(GroundFloor(st, false, Damage::None, s % 2),
                                      GroundFloor(st, true, Damage::None, s % 2),
                                      GroundFloor(st, false, Damage::Cracked, s % 2),
                                      GroundFloor(st, false, Damage::Burnt, s % 2), roofBase));
        BuildingStyleData style;
        for (int v = 0; v < 2; ++v)
            style.storeys.push_back(b.Piece(Storey(st, v + s, false), Storey(st, v + s, true), roofBase));
        if (s % 3 != 2) style.uppers.push_back(b.Piece(Upper(st), Upper(st), roofBase));
        for (int v = 0; v < 2; ++v) style.roofs.push_back(b.Piece(Roof(st, v), Roof(st, v), roofBase + v));
        d.styles.push_back(style);
    }

    // Special pieces, cut pieces and the railway's pieces.
    const int16_t scaffold = b.Piece(Scaffold(), Scaffold(), 0);
    const int16_t soot = b.Piece(Soot(), Soot(), 0);
    d.specialPieces = {scaffold, scaffold, scaffold, soot};
    d.upperCutPieces = {-1};
    for (int v = 0; v < 3; ++v)
        d.upperCutPieces.push_back(b.Piece(CutStorey(v), CutStorey(v), kGroundRoofs + 2 * v));
    d.groundCutPieces = {-1};
    for (int v = 0; v < 2; ++v)
        d.groundCutPieces.push_back(b.Piece(CutGround(v), CutGround(v), GroundRoof(Ground::Dirt)));
    for (int v = 0; v < 4; ++v)
        d.objectPieces.push_back(b.Piece(Track(v & 1), Track(v & 1), GroundRoof(Ground::Cobbles)));

    // Ruins: the neighbour tables pick storeys by the standing neighbours.
    for (auto* table : {&d.groundNeighbours, &d.middleNeighbours, &d.topNeighbours}) {
        NeighbourPieces row{};
        for (int m = 0; m < 16; ++m)
            row[size_t(m)] = m ? groundFloor[size_t(m % kStyleCount)] : d.groundCutPieces[1];
        table->push_back(row);
    }

    // Location types by tile kind.
    auto type = [&](std::vector<uint8_t> styles, int16_t ground, bool doors) {
        LocationTypeData t;
        t.styles = std::move(styles);
        t.groundPiece = ground;
        if (doors) t.doors = {48, 48, 48, 48};
        d.types.push_back(t);
    };
    int base = 0;
    for (int kind = 0; kind < 14; ++kind) {
        d.typeBases.push_back(base);
        const int n = kMapArtVariants[kind];
        for (int v = 0; v < n; ++v) {
            switch (kind) {
                case 0:
                    type({}, streetPiece[size_t(v)], false);
                    break;
                case 1:
                    type({}, plot, false);
                    break;
                case 10:
                    type({}, field, false);
                    break;
                case 12:
                    type({}, alley, false);
                    break;
                case 13:
                    type({}, v ? plot : grass, false);
                    break;
                case 6:
                    type({1, 6}, groundFloor[6], true);
                    break;  // warehouses
                case 7:
                case 8:
                    type({7, 3}, groundFloor[7], true);
                    break;  // churches, civic buildings
                case 11:
                    type({6}, groundFloor[6], true);
                    break;  // large businesses
                default: {
                    // Businesses, premises, garages and civilian businesses: two styles by
                    // variant, the first also giving the ground floor.
                    const uint8_t first = uint8_t((v * 5 + kind) % 6),
                                  second = uint8_t((v * 3 + kind + 1) % 6);
                    type({first, second}, groundFloor[first], true);
                }
            }
        }
        base += n;
    }
    art.locations = std::move(d);
    art.locationTiles = std::move(b.bank.m_Tiles);
    return art;
}

// ---------------------------------------------------------------------------------------
// Small tiles: the overview map's cells, eco overlays and borders, and the roof pictures.

std::vector<uint8_t> Square(int side, uint8_t fill) {
    return std::vector<uint8_t>(size_t(side * side), fill);
}

// The block colour of a map cell type on the overview map.
uint8_t CellColour(int type) {
    if (type <= 3) return ramp(0, 7);                  // city blocks
    if (type == 10) return ramp(14, 6);                // warehouses
    if (type >= 11 && type <= 14) return ramp(14, 4);  // industry
    if (type >= 15 && type <= 18) return ramp(7, 8);   // mixed blocks
    if (type >= 19 && type <= 24) return ramp(1, 8);   // the river
    if (type >= 25 && type <= 33) return ramp(2, 6);   // outskirts
    if (type >= 34 && type <= 41) return 145;          // tramways, bridges, the railroad
    if (type >= 42 && type <= 57) return ramp(5, 8);   // landmarks
    if (type == 58) return ramp(2, 8);                 // unbuilt
    return ramp(type % 16, 9);
}

std::vector<uint8_t> MapTile(int type) {
    std::vector<uint8_t> t = Square(32, CellColour(type));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool street = x < 3 || y < 3 || x >= 29 || y >= 29;
            if (street)
                t[size_t(y * 32 + x)] = 102;
            else if ((x + y) % 9 == 0 && type <= 18)
                t[size_t(y * 32 + x)] = ramp(15, 4);  // rows of houses
        }
    return t;
}

std::vector<uint8_t> EcoTile(int type) {
    std::vector<uint8_t> t = Square(32, 0);
    if (type > 18 && !(type >= 42 && type <= 57)) return t;  // no economy to show
    for (int y = 3; y < 29; ++y)
        for (int x = 3; x < 29; ++x)
            if ((x - y + 64) % 6 == 0) t[size_t(y * 32 + x)] = ramp(type % 2 ? 3 : 10, 12);
    return t;
}

// Border pieces: edges north, east, south, west, then the four corners (and, for the small
// map, the four line ends and a full frame).
std::vector<uint8_t> Border(int side, int n) {
    std::vector<uint8_t> t = Square(side, 0);
    const int w = side / 10 + 1;
    auto edge = [&](int e) {
        for (int i = 0; i < side; ++i)
            for (int k = 0; k < w; ++k) {
                const int x = e == 1   ? side - 1 - k
                              : e == 3 ? k
                                       : i,
                          y = e == 0   ? k
                              : e == 2 ? side - 1 - k
                                       : i;
                t[size_t(y * side + x)] = 255;
            }
    };
    if (n < 4)
        edge(n);
    else if (n < 8)
        edge(n - 4), edge((n - 3) % 4);
    else if (n < 12) {
        edge(n - 8);
        for (int i = 0; i < side / 2; ++i) t[size_t((side / 2) * side + i)] = 255;
    } else
        for (int e = 0; e < 4; ++e) edge(e);
    return t;
}

// A 20 x 20 top-down picture of a ground or a roof.
std::vector<uint8_t> RoofTile(int record, bool second) {
    std::vector<uint8_t> t = Square(20, 0);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            uint8_t c;
            if (record < kGroundRoofs) {
                c = GroundColour(Ground(record), x * 4.8, y * 4.8);
            } else {
                const Style& s = kStyles[size_t((record - kGroundRoofs) / 2) % kStyleCount];
                const bool edge = x == 0 || y == 0 || x == 19 || y == 19;
                c = edge ? ramp(s.wallRamp, s.trimLevel)
                         : ramp(s.roofRamp, s.roofLevel + ((x / 5 + y / 5) % 2));
                if ((record - kGroundRoofs) % 2 && x >= 8 && x < 13 && y >= 8 && y < 13) c = ramp(14, 7);
            }
            // Image B is the colour-keyed one the small map draws over an overlay colour: the
            // roof's trim and its feature on a clear (0) ground, a ground's texture every
            // other pixel.
            if (second) {
                const bool trim = x == 0 || y == 0 || x == 19 || y == 19 || (x >= 8 && x < 13 && y >= 8 && y < 13);
                if (record < kGroundRoofs ? (x + y) % 2 == 0 : !trim) c = 0;
            }
            t[size_t(y * 20 + x)] = c;
        }
    return t;
}

uint16_t OpaqueCount(const uint8_t* half) {
    return uint16_t(std::count_if(half, half + 512, [](uint8_t p) { return p != 0; }));
}

}  // namespace

const MapArtData& defaultMapArt() {
    static const MapArtData art = [] {
        MapArtData a = Build();
        for (int type = 0; type < 71; ++type) {
            a.mapTiles.push_back(MapTile(type));
            a.ecoTiles.push_back(EcoTile(type));
        }
        for (int n = 0; n < 8; ++n) a.lowBorders.push_back(Border(32, n));
        for (int n = 0; n < 13; ++n) a.medBorders.push_back(Border(20, n));
        for (int r = 0; r < kGroundRoofs + 2 * kStyleCount; ++r) {
            a.roofsA.push_back(RoofTile(r, false));
            a.roofsB.push_back(RoofTile(r, true));
        }
        return a;
    }();
    return art;
}

std::vector<uint8_t> locationTilesBytes(const std::vector<LocationTilePixels>& tiles) {
    ByteWriter w;
    for (const LocationTilePixels& t : tiles) {
        w.bytes(t);
        const uint16_t top = OpaqueCount(t.data()), bottom = OpaqueCount(t.data() + 512);
        const uint16_t kind = top + bottom == 1024 ? 4 : 1;
        w.u16(uint16_t((kind << 13) | top));
        w.u16(bottom);
    }
    return w.data();
}

std::vector<uint8_t> tileSetBytes(const std::vector<std::vector<uint8_t>>& tiles, size_t header) {
    ByteWriter w;
    w.zeros(header);
    for (const auto& t : tiles) w.bytes(t);
    return w.data();
}

std::vector<uint8_t> roofTilesBytes(const std::vector<std::vector<uint8_t>>& a,
                                    const std::vector<std::vector<uint8_t>>& b) {
    ByteWriter w;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
        w.bytes(a[i]);
        w.bytes(b[i]);
    }
    return w.data();
}

bool writeMapArt(const std::filesystem::path& dir, const MapArtData& art) {
    auto file = [&](const char* name) {
        return installPath(dir, std::string("graphics\\Map Graphics\\") + name);
    };
    return writeLocations(dir, art.locations) &&
           writeFile(file("locations.tyl"), locationTilesBytes(art.locationTiles)) &&
           writeFile(file("mediumroofs.tyl"), roofTilesBytes(art.roofsA, art.roofsB)) &&
           writeFile(file("maptiles.tyl"), tileSetBytes(art.mapTiles, 0)) &&
           writeFile(file("EcoOverlay.tyl"), tileSetBytes(art.ecoTiles, 0)) &&
           writeFile(file("lowborders.tyl"), tileSetBytes(art.lowBorders, 4)) &&
           writeFile(file("medborders.tyl"), tileSetBytes(art.medBorders, 4));
}

bool writeSmallMapSprites(const std::filesystem::path& dir) {
    // dots.spr: gang dots 0..3, police 4, no gang 5, F.B.I. 6, citizens 7..22.
    std::vector<SprSprite> dots;
    for (int f = 0; f < 23; ++f) {
        const uint8_t c = f < 4    ? pal::kGang[f]
                          : f == 4 ? ramp(1, 12)
                          : f == 5 ? 174
                          : f == 6 ? 34
                                   : ramp((f - 7) % 16, 11);
        SprSprite s = SprSprite::filled(3, 3, c);
        s.at(0, 0) = s.at(2, 0) = s.at(0, 2) = s.at(2, 2) = 0;
        dots.push_back(s);
    }
    // MEDMAP_VEHICLES.spr: seven sets of 16 facings (cars 0, roadsters 16, trucks 32, 48, 64
    // and 80, police cars 96), trams 112 and 113, the train 114..117, the carriage 118.
    std::vector<SprSprite> vehicles;
    static const uint8_t kSetColours[7] = {ramp(0, 9), ramp(3, 10), ramp(14, 8), ramp(14, 10),
                                           ramp(7, 9), ramp(15, 8), ramp(1, 10)};
    for (int set = 0; set < 7; ++set)
        for (int f = 0; f < 16; ++f) {
            SprSprite s = SprSprite::filled(7, 7, 0);
            const double a = 6.2831853 * (f - 8) / 16;
            const int len = set >= 2 && set <= 5 ? 3 : 2;
            for (int k = -len; k <= len; ++k)
                for (int side = -1; side <= 1; ++side) {
                    const int x = 3 + int(std::lround(std::sin(a) * k + std::cos(a) * side * 0.6));
                    const int y = 3 + int(std::lround(-std::cos(a) * k + std::sin(a) * side * 0.6));
                    s.at(std::clamp(x, 0, 6), std::clamp(y, 0, 6)) = kSetColours[set];
                }
            vehicles.push_back(s);
        }
    vehicles.push_back(SprSprite::filled(4, 8, ramp(13, 11)));  // 112 tram, moving
    vehicles.push_back(SprSprite::filled(4, 8, ramp(13, 8)));   // 113 tram, standing
    for (int f = 114; f < 118; ++f) vehicles.push_back(SprSprite::filled(4, 10, f % 2 ? 65 : ramp(0, 5)));
    vehicles.push_back(SprSprite::filled(4, 9, ramp(14, 6)));  // 118 carriage
    return writeSpriteFile(installPath(dir, "graphics\\dots.spr"), dots) &&
           writeSpriteFile(installPath(dir, "graphics\\MEDMAP_VEHICLES.spr"), vehicles);
}

}  // namespace datakit::quellatro

DATAKIT_GENERATOR(quellatro, map_art) {
    return datakit::quellatro::writeMapArt(dir, datakit::quellatro::defaultMapArt()) &&
           datakit::quellatro::writeSmallMapSprites(dir);
}
