// The questions every walking, driving and planning routine asks about a map position, and
// the moves that put positions in sensible places: streets and their open quadrants, the
// river, gang territory, building doors and random places worth visiting. None of them
// changes the city.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "city/city.h"
#include "city/city_tables.h"
#include "foundation/bit_grid.h"
#include "foundation/map_pos.h"
#include "foundation/random.h"
#include "foundation/spiral_search.h"
#include "map/building.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/people.h"
#include "map/plot.h"
#include "map/premises.h"
#include "map/street_tile.h"

namespace {

// Plot flags that keep a building from counting as one to go to: the door tests and the
// random picks.
constexpr uint16_t kDoorTestFlags = 0x480;
// These are the door test's bits plus 0x40, so a pick turns down every plot the door test turns
// down on its flags, and some more.
constexpr uint16_t kPickFlags = 0x4C0;

// A random pick in a city without any candidate would draw for ever (and under the world
// lock); after this many draws it fails instead.
constexpr int kMaxPickDraws = 1 << 16;

// Thresholds of the random picks by the first draw % 10; in table A, r = 1 also allows a
// building across the river.
constexpr int kThresholdA[10] = {10, 30, 140, 140, 110, 90, 70, 50, 30, 20};
constexpr int kThresholdB[10] = {10, 160, 160, 130, 110, 90, 70, 50, 30, 20};

// Null without a city. Code that has checked the tile for null may therefore use g_pCity without a
// test of its own, as RiverSide and IsInGangTerritory do.
CMapTile* TileAt(int x, int y) { return g_pCity ? g_pCity->GetTile(x, y) : nullptr; }

// A missing tile gives -1, so the range tests on kinds fail for it without a null check.
int KindOf(CMapTile* t) { return t ? t->GetKind() : -1; }

CStreetTile* StreetAt(int x, int y) {
    CMapTile* t = TileAt(x, y);
    return (t && t->GetKind() == kTileStreet) ? StreetOf(t) : nullptr;
}

int TilesWide() { return g_pCity ? g_pCity->m_BlocksWide * 5 : 0; }
int TilesHigh() { return g_pCity ? g_pCity->m_BlocksHigh * 5 : 0; }

/// Quadrant of a sub-position, -1 when it lies outside the tile.
int QuadrantOf(int subX, int subY) {
    // The range test has to come first: -5 / 48 is 0 in C++, so a sub-position left of the tile
    // would pass for quadrant 0. Inside, (60, 20) gives 1 * 2 + 0 = 2 and (20, 60) gives 1.
    if (subX < 0 || subX >= MAP_SUB_UNITS || subY < 0 || subY >= MAP_SUB_UNITS) return -1;
    return (subX / 48) * 2 + subY / 48;
}

bool IsKind1To10(CMapTile* t) { return t && t->GetKind() >= 1 && t->GetKind() <= 10; }

// Blocks are 5 by 5 tiles, so (12, 7) is a centre. A centre has no street beside it, which is why
// the door routines swap it for another tile of the block.
bool IsBlockCentre(int x, int y) { return x % 5 == 2 && y % 5 == 2; }

/// The plot flag test: none of the bits set and no damage. Tiles that are no plot pass.
bool PassesPlotFlags(CMapTile* t, uint16_t bits) {
    CPlot* plot = PlotOf(t);
    return !plot || ((plot->GetPlotFlags() & bits) == 0 && plot->GetDamageLevel() == 0);
}

CBusinessPremises* AsPremises(CMapTile* t) {
    return (t && t->GetKind() == kTilePremises) ? dynamic_cast<CBusinessPremises*>(t) : nullptr;
}

// The value of the tile's block, 0 where there is no cell. The random picks use it as a chance out
// of 256.
int BlockValue(int x, int y) {
    CMapCell* c = g_pCity ? g_pCity->GetCell(x / 5, y / 5) : nullptr;
    return c ? c->m_District : 0;
}

// Rounds down, where plain division rounds towards zero: -1 gives -(8 / 8) = -1 and -9 gives -2.
// Otherwise points just off the map's west or north edge would count as tile 0.
int FloorDiv8(int v) { return v >= 0 ? v / 8 : -((-v + 7) / 8); }

/// Calls test(x, y) in spiral order until it holds; the tile found in (fx, fy).
template <class Test>
bool SpiralFind(int x, int y, int width, int height, Test test, int& fx, int& fy) {
    struct Context {
        Test* test;
        int x = 0, y = 0;
    } context{&test};
    // The search takes a plain function, so the lambda captures nothing and reaches the test
    // through the context pointer. It returns 0 at a hit, and a search result of 0 is read below
    // as found.
    auto visit = [](int px, int py, void* c, void*, void*, void*) -> int {
        auto* k = static_cast<Context*>(c);
        if (!(*k->test)(px, py)) return 1;
        k->x = px;
        k->y = py;
        return 0;
    };
    if (SpiralSearch(x, y, width, height, visit, &context, nullptr, nullptr, nullptr) != 0) return false;
    // Written only on a hit. The start is passed by value, so a caller may give the same variables
    // as start and result, as LeaveBuilding does.
    fx = context.x;
    fy = context.y;
    return true;
}

/// The first tile of the block's inner ring (places 1 .. 3 each way, the centre skipped) that
/// the gang owns or runs and that passes the door test.
template <class DoorTest>
bool FindGangSiteInBlock(int blockX, int blockY, int gang, DoorTest doorTest, int& fx, int& fy) {
    for (int px = 1; px <= 3; ++px)
        for (int py = 1; py <= 3; ++py) {
            if (px == 2 && py == 2) continue;
            const int x = blockX * 5 + px, y = blockY * 5 + py;
            CMapTile* t = TileAt(x, y);
            if (!t || !(t->IsOwnedByGang(gang) || t->IsRunByGang(gang))) continue;
            // The gang check stands before the door test because HasStreetDoor can use up a random
            // number; swapping them would change every later draw.
            if (!doorTest(CMapPos(int16_t(x), int16_t(y), 48, 48))) continue;
            fx = x;
            fy = y;
            return true;
        }
    return false;
}

// Rounds down for negative places too: -1 becomes -5 / 5 = -1 and -6 becomes -2. A premises' main
// position off the map is thus not taken for one in block 0.
int BlockOf(int v) { return (v >= 0 ? v : v - 4) / 5; }

/// Puts the position on the street beyond the door on a side of the tile at (x, y): across
/// the side near the building's edge, along it at the door.
void StepThroughDoor(CMapPos& pos, int x, int y, int side, int door) {
    pos.m_X = int16_t(x + kSideDx[side]);
    pos.m_Y = int16_t(y + kSideDy[side]);
    // The street tile west or north of the building is entered at its far edge, 81 to 92, and the
    // one east or south at its near edge, 4 to 15. Either way exactly one random number is drawn.
    const int across = (side == kSideWest || side == kSideNorth) ? 92 - GameRandom() % 12 : 4 + GameRandom() % 12;
    if (side == kSideWest || side == kSideEast) {
        pos.m_SubX = int8_t(across);
        pos.m_SubY = int8_t(door);
    } else {
        pos.m_SubY = int8_t(across);
        pos.m_SubX = int8_t(door);
    }
}

// The variants differ in how a tile without a door of its own is replaced. kVehicle skips the
// search for the nearest door and the entrance lookup, and asks FindStreetDoor with 2 instead of
// 1. kSite also looks for a tile of the gang in the block.
enum class Leave { kWalk, kVehicle, kSite };

/// Leaving a building through a door, as the three moving variants do it.
int LeaveBuilding(CMapPos& pos, Leave variant, int gang) {
    CMapTile* t = TileAt(pos.m_X, pos.m_Y);
    if (!IsKind1To10(t)) return 0;
    // The work is done on x and y; pos is written only by StepThroughDoor at the end, so a failed
    // call leaves the caller's position as it was.
    int x = pos.m_X, y = pos.m_Y;
    if (variant != Leave::kVehicle && t->GetKind() == kTilePlot) {
        auto hasDoor = [](int px, int py) { return CMapPos(int16_t(px), int16_t(py), 48, 48).HasUsableDoor() != 0; };
        // The search covers the whole map, so the door used can belong to a tile in another block.
        if (!SpiralFind(x, y, TilesWide(), TilesHigh(), hasDoor, x, y)) return 0;
        t = TileAt(x, y);
    }
    if (IsBlockCentre(x, y)) {
        auto streetDoor = [](const CMapPos& p) { return p.HasStreetDoor() != 0; };
        if (CBusinessPremises* premises = AsPremises(t)) {
            const int mx = premises->m_FrontPos.m_X, my = premises->m_FrontPos.m_Y;
            // Walkers and vehicles take the main tile as it is. Only the site variant checks that
            // it exists and otherwise tries the gang's tiles in the block of that position.
            if (variant != Leave::kSite || TileAt(mx, my)) {
                x = mx;
                y = my;
            } else if (!FindGangSiteInBlock(BlockOf(mx), BlockOf(my), gang, streetDoor, x, y)) {
                return 0;
            }
        } else if (variant != Leave::kSite || !FindGangSiteInBlock(x / 5, y / 5, gang, streetDoor, x, y)) {
            // Also reached when the site search found nothing; x and y still name the centre then,
            // so (12, 7) becomes (11, 7), its western neighbour.
            x -= 1;
        }
        if (variant != Leave::kVehicle) GetEntrancePosition(x, y);
        // x and y have moved since t was read, and the door lookup needs the tile that belongs to
        // them.
        t = TileAt(x, y);
        if (!t) return 0;
    }
    // The start side is drawn at random, so that a building with several street doors is not bound
    // to one of them.
    const int side = FindStreetDoor(t, x, y, variant == Leave::kVehicle ? 2 : 1, GameRandom() & 3);
    if (side < 0) return 0;
    StepThroughDoor(pos, x, y, side, DoorByte(t, side));
    return 1;
}

/// The tile whose doors the street door test looks at, its place in (x, y): a premises'
/// centre stands for its main tile. Null when the test fails before it draws its start side.
CMapTile* StreetDoorTestTile(int& x, int& y) {
    CMapTile* t = TileAt(x, y);
    if (!IsKind1To10(t) || !PassesPlotFlags(t, kDoorTestFlags)) return nullptr;
    if (IsBlockCentre(x, y)) {
        CBusinessPremises* premises = AsPremises(t);
        if (!premises) return nullptr;
        // The main tile is tested once, as a tile of its own: a premises whose main tile
        // is its own centre does not send the test round for ever.
        x = premises->m_FrontPos.m_X;
        y = premises->m_FrontPos.m_Y;
        t = TileAt(x, y);
        // The main tile has its own kind and plot flags, so passing at the centre says nothing
        // about it. x and y have changed by now, but callers ignore them when the result is null.
        if (!IsKind1To10(t) || !PassesPlotFlags(t, kDoorTestFlags)) return nullptr;
    }
    return t;
}

/// Shared scheme of the random building picks: a threshold from the first draw, then
/// candidates until one passes and, past 100 draws (an 8-bit count), the search may end.
template <class Draw, class Test>
int RandomPick(CMapPos& pos, const int* thresholds, bool tableA, Draw draw, Test test) {
    // Example: with block value 128 and threshold 110, each passing candidate ends the search with
    // chance 128 in 256. With threshold 140 none can end it early, and the count has to.
    const int r = GameRandom() % 10;
    const int threshold = thresholds[r];
    const bool riverTest = !(tableA && r == 1);
    // The count wraps at 256. A first candidate found on try 300 leaves it at 44, so the search
    // goes on to try 356, where it reaches 100 again.
    uint8_t count = 0;
    bool found = false;
    int fx = 0, fy = 0;
    // The loop has no step of its own: draw must advance draws, or the limit would never be
    // reached.
    for (int draws = 0; draws < kMaxPickDraws;) {
        int x = 0, y = 0;
        // A draw that gives up ends the search, but a candidate found earlier is still used.
        if (!draw(x, y, draws)) break;
        if (test(x, y, riverTest)) {
            found = true;
            // A later passing candidate replaces an earlier one, so the last one found wins.
            fx = x;
            fy = y;
            const int value = BlockValue(x, y);
            // The second random number is drawn only when the block value exceeds the threshold,
            // so the number of draws depends on the candidate.
            if (threshold < value && (GameRandom() & 0xFF) < value) break;
        }
        ++count;
        if (found && count >= 100) break;
    }
    if (!found) return 0;
    pos = CMapPos(int16_t(fx), int16_t(fy), 48, 48);
    return 1;
}

/// A candidate tile anywhere on the map.
bool DrawAnywhere(int& x, int& y, int& draws) {
    // Guards the two remainders below against division by zero, which a missing city would
    // otherwise cause.
    if (TilesWide() <= 0 || TilesHigh() <= 0) return false;
    x = GameRandom() % TilesWide();
    y = GameRandom() % TilesHigh();
    ++draws;
    return true;
}

bool CanLeave(int x, int y) {
    // The move is tried on a copy and thrown away, but it uses up random numbers. Tests therefore
    // call this after their cheaper checks.
    CMapPos copy(int16_t(x), int16_t(y), 48, 48);
    return copy.MoveOutsideBuilding() != 0;
}

}  // namespace

// ---- tests ----

int CMapPos::IsWalkable() const {
    // A sub-position outside the tile, such as the (-1, -1) PickRandomStreet starts with, is not
    // walkable whatever the street looks like.
    const int q = QuadrantOf(m_SubX, m_SubY);
    return q >= 0 && StreetQuadrantOpen(StreetAt(m_X, m_Y), q);
}

int CMapPosWide::IsWalkable() const {
    const int q = QuadrantOf(m_SubX, m_SubY);
    return q >= 0 && StreetQuadrantOpen(StreetAt(m_X, m_Y), q);
}

int CMapPos::IsOnBuildingTile() const {
    // Kind 11 counts here but not in IsKind1To10, so a tile can pass this test and still have no
    // way out through LeaveBuilding.
    const int kind = KindOf(TileAt(m_X, m_Y));
    return kind >= 1 && kind <= 11;
}

int CMapPos::IsOnStreet(int strict) const {
    CStreetTile* s = StreetAt(m_X, m_Y);
    if (!s || s->m_Piece > 54) return 0;
    return (s->m_Class & 1) || (!strict && (s->m_Class & 2));
}

int CMapPos::IsOpenStreetTile() const {
    CStreetTile* s = StreetAt(m_X, m_Y);
    // An open quadrant is required so that SnapToWalkableQuadrant, which the street searches call
    // next, has one to choose.
    return s && (s->m_Class & 1) && s->m_Piece != 54 && StreetHasOpenQuadrant(s);
}

int CMapPos::RiverSide() const {
    // The course has one entry per block column and is read for columns below 40 only. Off the map
    // the answer is 0, the same as on the river itself.
    if (!TileAt(m_X, m_Y) || m_X / 5 >= 40) return 0;
    const CRiverCourse& course = g_pCity->m_RiverCourse[m_X / 5];
    // Bit 0 of the word says whether the river bends in this column, and the next seven bits give
    // its block row.
    const int r = int((course.m_Word >> 1) & 0x7F);
    const int d = course.m_Offset;
    const int y = m_Y;
    // Straight course: with r = 6, y up to 30 is the 0xFF side, 31 to 33 the river, and 34 onwards
    // side 1.
    if (!(course.m_Word & 1)) return y <= 5 * r ? 0xFF : y > 5 * r + 3 ? 1 : 0;
    // A bend covers the rows between r and r + d. With r = 6 and d = -2 the span is y 21 to 33;
    // with d = 2 it is 31 to 43.
    const int top = d < 0 ? 5 * (r + d) + 1 : 5 * r + 1;
    const int bottom = d < 0 ? 5 * r + 3 : 5 * (r + d) + 3;
    if (y < top) return 0xFF;
    if (y > bottom) return 1;
    // Within the span the river runs north-south through the block's middle columns.
    const int place = m_X % 5;
    // The block's outer columns lie beside the bend, on opposite banks. With d < 0 the western one
    // belongs to the 0xFF side and the eastern one to side 1; with d > 0 they change places.
    if (place == 0) return d < 0 ? 0xFF : 1;
    if (place == 4) return d < 0 ? 1 : 0xFF;
    return 0;
}

int CMapPos::GetRiverSide() const {
    if (!TileAt(m_X, m_Y)) return 0;
    // Unlike RiverSide, this splits the map by x at the block column m_RailBlock and ignores the
    // river course. With c = 10, x up to 50 gives 0xFF, 51 to 53 gives 0, and 54 onwards gives 1.
    const int c = g_pCity->m_RailBlock;
    return m_X <= 5 * c ? 0xFF : m_X > 5 * c + 3 ? 1 : 0;
}

int CMapPos::IsAcrossRiver(const CMapPos& other) const {
    // A position on the river or off the map has side 0 and is across from nothing.
    const int a = RiverSide(), b = other.RiverSide();
    return a != 0 && b != 0 && a != b;
}

int CMapPos::IsInGangTerritory(int gang) const {
    if (gang < 0 || gang > 3 || !TileAt(m_X, m_Y)) return 0;
    CGangLeader* leader = g_pCity->m_Gangs[gang];
    return leader && leader->m_Territory.TestBit(m_X / 5, m_Y / 5);
}

int CMapPos::DistanceToGangTerritory(int gang) const {
    if (gang < 0 || gang > 3 || !TileAt(m_X, m_Y)) return 200;
    CGangLeader* leader = g_pCity->m_Gangs[gang];
    if (!leader) return 200;
    const int bx = m_X / 5, by = m_Y / 5;
    const int bw = g_pCity->m_BlocksWide, bh = g_pCity->m_BlocksHigh;
    auto set = [&](int x, int y) { return leader->m_Territory.TestBit(x, y) != 0; };
    // Searches square rings of blocks outwards and returns the ring number times 5, a distance in
    // tiles. Ring 0 is the position's own block.
    for (int i = 0;; ++i) {
        // Ends the search for a gang without territory once the ring lies off the map on all four
        // sides. Until then rings may overhang, so TestBit is also asked about blocks outside the
        // map, negative ones included.
        if (bx + i >= bw && bx - i < 0 && by + i >= bh && by - i < 0) return 5 * i;
        for (int j = -i; j <= i; ++j)
            if (set(bx + j, by + i) || set(bx + j, by - i) || set(bx + i, by + j) || set(bx - i, by + j))
                return 5 * i;
    }
}

int CMapPos::HasStreetDoor() const {
    int x = m_X, y = m_Y;
    CMapTile* t = StreetDoorTestTile(x, y);
    return t && FindStreetDoor(t, x, y, 1, GameRandom() & 3) >= 0;
}

// Tells how many random numbers HasStreetDoor would draw here for its start side, without drawing
// any. Both go through StreetDoorTestTile and have to keep doing so to agree.
int CMapPos::StreetDoorTestDraws() const {
    int x = m_X, y = m_Y;
    return StreetDoorTestTile(x, y) ? 1 : 0;
}

int CMapPos::HasEntranceOnStreet() const {
    CMapTile* t = TileAt(m_X, m_Y);
    if (!IsKind1To10(t)) return 0;
    int x = m_X, y = m_Y;
    if (IsBlockCentre(x, y)) {
        if (CBusinessPremises* premises = AsPremises(t)) {
            x = premises->m_FrontPos.m_X;
            y = premises->m_FrontPos.m_Y;
        } else {
            x -= 1;
        }
        t = TileAt(x, y);
    }
    // Starts at a fixed side, so unlike HasStreetDoor this draws no start side. It also leaves out
    // the plot flag test.
    return FindStreetDoor(t, x, y, 1, kSideWest) >= 0;
}

int CMapPos::HasSiteStreetDoor(int gang) const {
    CMapTile* t = TileAt(m_X, m_Y);
    if (!IsKind1To10(t) || !PassesPlotFlags(t, kDoorTestFlags)) return 0;
    int x = m_X, y = m_Y, fx = 0, fy = 0;
    if (t->GetKind() == kTilePlot) {
        CPlot* plot = PlotOf(t);
        // A vacant plot with no usable door is answered by the gang's other tiles in the same
        // block, and the result of that search is final.
        if (plot && plot->IsVacant() && !HasUsableDoor()) {
            auto cityDoor = [](const CMapPos& p) { return p.HasUsableDoor() != 0; };
            return FindGangSiteInBlock(x / 5, y / 5, gang, cityDoor, fx, fy);
        }
    }
    if (IsBlockCentre(x, y)) {
        auto streetDoor = [](const CMapPos& p) { return p.HasStreetDoor() != 0; };
        CBusinessPremises* premises = AsPremises(t);
        if (!premises || !TileAt(premises->m_FrontPos.m_X, premises->m_FrontPos.m_Y))
            return FindGangSiteInBlock(x / 5, y / 5, gang, streetDoor, fx, fy);
        x = premises->m_FrontPos.m_X;
        y = premises->m_FrontPos.m_Y;
        t = TileAt(x, y);
    }
    return FindStreetDoor(t, x, y, 1, GameRandom() & 3) >= 0;
}

int CMapPos::IsStreetLineClear(const CMapPos& other, int strict) const {
    // Within one tile the answer is yes without looking at the tile, even when it is no street.
    if (m_X == other.m_X && m_Y == other.m_Y) return 1;
    // Works in eighths of a tile: tile 3 with sub-position 60 becomes 24 + 5 = 29.
    int x0 = 8 * m_X + m_SubX / 12, y0 = 8 * m_Y + m_SubY / 12;
    int x1 = 8 * other.m_X + other.m_SubX / 12, y1 = 8 * other.m_Y + other.m_SubY / 12;
    // Ordering the ends by y keeps dy from being negative, so only x needs a step direction. It
    // also makes the line between two positions the same from either end.
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    auto clear = [strict](int ex, int ey) {
        CMapTile* t = TileAt(FloorDiv8(ex), FloorDiv8(ey));
        if (!t || t->GetKind() != kTileStreet) return false;
        if (!strict) return true;
        CStreetTile* s = StreetOf(t);
        return s && (s->m_Class & 1) && s->m_Piece <= 54;
    };
    if (!clear(x0, y0)) return 0;
    const int stepX = x1 < x0 ? -1 : 1;
    const int dx = std::abs(x1 - x0), dy = y1 - y0;
    const bool alongX = dx >= dy;
    const int major = alongX ? dx : dy, minor = alongX ? dy : dx;
    // Integer line stepping: the minor axis moves whenever the error is not negative. With dx = 10
    // and dy = 4 it starts at -2, is 6 after the first step, and so the second step moves y as
    // well.
    int error = 2 * minor - major;
    int x = x0, y = y0;
    for (int i = 0; i < major; ++i) {
        const int tileX = FloorDiv8(x), tileY = FloorDiv8(y);
        if (alongX) x += stepX; else y += 1;
        if (error >= 0) {
            if (alongX) y += 1; else x += stepX;
            error -= 2 * major;
        }
        error += 2 * minor;
        // A tile is tested only on entry. When one step crosses both edges, the diagonal neighbour
        // is tested and the two tiles beside the corner are not.
        if ((FloorDiv8(x) != tileX || FloorDiv8(y) != tileY) && !clear(x, y)) return 0;
    }
    return 1;
}

int CMapPos::IsStreetRect(const CMapPos& other) const {
    // The corners may come in any order and both belong to the rectangle. Street class plays no
    // part here.
    const int x0 = std::min(m_X, other.m_X), x1 = std::max(m_X, other.m_X);
    const int y0 = std::min(m_Y, other.m_Y), y1 = std::max(m_Y, other.m_Y);
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y) {
            CStreetTile* s = StreetAt(x, y);
            if (!s || s->m_Piece > 54) return 0;
        }
    return 1;
}

int CMapPos::IsTargetBusiness() const {
    CMapTile* t = TileAt(m_X, m_Y);
    CBuilding* b = (t && t->GetKind() == kTileBusiness) ? BuildingOf(t) : nullptr;
    return b && (b->GetBusinessType() == 57 || b->GetBusinessType() == 91);
}

// ---- moves ----

int CMapPos::MoveOutsideBuilding() { return LeaveBuilding(*this, Leave::kWalk, 0); }

// The gang is read only by the site variant, so the 0 here has no meaning.
int CMapPos::MoveOutsideBuildingForVehicle() { return LeaveBuilding(*this, Leave::kVehicle, 0); }

int CMapPos::MoveOutsideSiteFor(int gang) { return LeaveBuilding(*this, Leave::kSite, gang); }

int CMapPos::MoveToSiteEntrance(int gang) {
    CMapPos outside = *this;
    if (!outside.IsOnBuildingTile() || !outside.MoveOutsideSiteFor(gang)) return 0;
    // The spot beyond the door may lie in a closed quadrant. A failed snap is ignored, and the
    // position then stays right at the door.
    outside.SnapToWalkableQuadrant();
    *this = outside;
    return 1;
}

int CMapPos::CrossStreetFromDoor() {
    CMapPos copy = *this;
    if (!copy.MoveOutsideBuilding()) return 0;
    CMapPos far = copy;
    // The street between two blocks is two tiles wide, place 4 of one and place 0 of the next:
    // from x = 14 the far side is x = 15. On a corner tile the x direction wins.
    const int px = copy.m_X % 5, py = copy.m_Y % 5;
    if (px == 0 || px == 4) {
        far.m_X = int16_t(copy.m_X + (px == 0 ? -1 : 1));
        far.m_SubX = int8_t(MAP_SUB_UNITS - copy.m_SubX);
        // If the mirrored spot is closed, the unmirrored one on the far tile is tried.
        if (!far.IsWalkable()) far.m_SubX = copy.m_SubX;
    } else if (py == 0 || py == 4) {
        far.m_Y = int16_t(copy.m_Y + (py == 0 ? -1 : 1));
        far.m_SubY = int8_t(MAP_SUB_UNITS - copy.m_SubY);
        if (!far.IsWalkable()) far.m_SubY = copy.m_SubY;
    }
    *this = (far != copy && far.IsWalkable()) ? far : copy;
    // Success means only that the building was left; where the far side is not walkable, the
    // position stays on the near side.
    return 1;
}

int CMapPos::SnapToWalkableQuadrant() {
    CStreetTile* s = StreetAt(m_X, m_Y);
    if (!s || !(s->m_Class & 1)) return 0;
    const int q = QuadrantOf(m_SubX, m_SubY);
    // A position already in an open quadrant is kept as it is, and no random number is drawn.
    if (q >= 0 && StreetQuadrantOpen(s, q)) return 1;
    for (int open = 0; open < 4; ++open) {
        if (!StreetQuadrantOpen(s, open)) continue;
        // Reverses QuadrantOf: quadrant 3 gives 66 to 77 both ways, quadrant 0 gives 18 to 29.
        m_SubX = int8_t(48 * (open / 2) + 18 + GameRandom() % 12);
        m_SubY = int8_t(48 * (open % 2) + 18 + GameRandom() % 12);
        return 1;
    }
    // With every quadrant closed the position goes near the middle, 42 to 53, and the call still
    // returns 1. A result of 1 is therefore no proof that the position is walkable.
    m_SubX = int8_t(42 + GameRandom() % 12);
    m_SubY = int8_t(42 + GameRandom() % 12);
    return 1;
}

void CMapPos::SnapToStreetCorner() {
    // 24 and 72 are the middles of the tile's halves. Both numbers are drawn before the tile is
    // looked at, even if a fixed corner replaces them below.
    m_SubX = (GameRandom() & 1) ? 72 : 24;
    m_SubY = (GameRandom() & 1) ? 72 : 24;
    CStreetTile* s = StreetAt(m_X, m_Y);
    if (!s) return;
    if (s->m_Piece == 20) {
        static constexpr int kDx[4] = {1, 0, -1, 0}, kDy[4] = {0, 1, 0, -1};  // east, south, west, north
        int d = GameRandom() & 3;
        const int step = (GameRandom() & 1) ? 1 : -1;
        // Tries the four neighbours from a random direction, turning a random way; & 3 wraps -1 to
        // 3. If none fits, the position keeps its tile and its random corner.
        for (int k = 0; k < 4; ++k, d = (d + step) & 3) {
            const int nx = m_X + kDx[d], ny = m_Y + kDy[d];
            if (nx < 5 || nx >= TilesWide() - 5 || ny < 5 || ny >= TilesHigh() - 5) continue;
            CStreetTile* n = StreetAt(nx, ny);
            if (!n || !(n->m_Class & 2) || !((n->m_Piece <= 3) || (n->m_Piece >= 8 && n->m_Piece <= 11))) continue;
            m_X = int16_t(nx);
            m_Y = int16_t(ny);
            // The corner below must follow the piece of the tile moved to, not the one left.
            s = n;
            break;
        }
    }
    switch (s->m_Piece) {
        case 0: case 8: m_SubX = 72; m_SubY = 24; break;
        case 1: case 9: m_SubX = 24; m_SubY = 72; break;
        case 2: case 10: m_SubX = 72; m_SubY = 72; break;
        case 3: case 11: m_SubX = 24; m_SubY = 24; break;
        default: break;
    }
}

void CMapPos::JitterAcrossStreet(int crossing) {
    CMapTile* t = TileAt(m_X, m_Y);
    if (!t) return;
    if (crossing) {
        // Only the western quadrant of this half is tested; when it is closed, the eastern one is
        // taken without a test.
        const bool open = StreetQuadrantOpen(t, m_SubY >= 48 ? 1 : 0);
        m_SubX = int8_t((open ? 18 : 66) + GameRandom() % 12);
    } else {
        const bool open = StreetQuadrantOpen(t, m_SubX >= 48 ? 2 : 0);
        m_SubY = int8_t((open ? 18 : 66) + GameRandom() % 12);
    }
}

int CMapPos::FindNearestStreet() {
    auto open = [](int x, int y) { return CMapPos(int16_t(x), int16_t(y), 48, 48).IsOpenStreetTile() != 0; };
    int fx = 0, fy = 0;
    if (!SpiralFind(m_X, m_Y, TilesWide(), TilesHigh(), open, fx, fy)) return 0;
    CMapPos found(int16_t(fx), int16_t(fy), 48, 48);
    found.SnapToWalkableQuadrant();
    *this = found;
    return 1;
}

int CMapPos::MoveAlong(int dx, int dy) {
    // Without a direction the walk would never leave its tile.
    if (dx == 0 && dy == 0) return IsOpenStreetTile() ? SnapToWalkableQuadrant() : FindNearestStreet();
    int x = m_X, y = m_Y;
    for (;;) {
        x += dx;
        y += dy;
        // The position itself has not moved yet, so the nearest street is searched from where the
        // walk began.
        if (x < 0 || y < 0 || x >= TilesWide() || y >= TilesHigh()) return FindNearestStreet();
        CMapPos step(int16_t(x), int16_t(y), m_SubX, m_SubY);
        // Anything that is not an open street is stepped over, buildings included. The starting
        // tile is never tested, as the first step is taken before the check.
        if (!step.IsOpenStreetTile()) continue;
        step.SnapToWalkableQuadrant();
        *this = step;
        return 1;
    }
}

int CMapPos::SnapToStreetTowards(const CMapPos& target) {
    CStreetTile* s = StreetAt(m_X, m_Y);
    if (!s) return FindNearestStreet();
    const int sx = CompareX(target), sy = CompareY(target);
    // Walks in the first direction whose condition holds, so x goes before y for the pieces that
    // offer both. If neither holds, the position stays on its tile.
    auto either = [&](bool first, int fdx, int fdy, bool second, int sdx, int sdy) {
        if (first) return MoveAlong(fdx, fdy);
        if (second) return MoveAlong(sdx, sdy);
        return SnapToWalkableQuadrant();
    };
    switch (s->m_Piece) {
        case 0: case 8: case 36: return either(sx == 1, 1, 0, false, 0, 0);
        case 1: case 9: case 33: return either(sx == -1, -1, 0, false, 0, 0);
        case 2: case 10: case 34: return either(sy == 1, 0, 1, false, 0, 0);
        case 3: case 11: case 35: return either(sy == -1, 0, -1, false, 0, 0);
        case 4: case 12: return either(sx == 1, 1, 0, sy == -1, 0, -1);
        case 5: case 13: return either(sx == -1, -1, 0, sy == -1, 0, -1);
        case 6: case 14: return either(sx == -1, -1, 0, sy == 1, 0, 1);
        case 7: case 15: return either(sx == 1, 1, 0, sy == 1, 0, 1);
        case 16: case 17: case 18: case 19: case 20: return SnapToWalkableQuadrant();
        default: break;
    }
    const int piece = s->m_Piece;
    if ((piece >= 37 && piece <= 39) || (piece >= 42 && piece <= 54)) {
        CMapCell* cell = g_pCity->GetCell(m_X / 5, m_Y / 5);
        const int type = cell ? cell->m_Type : -1;
        // An equal coordinate compares as 0; turning it into 1 gives the walk a direction to
        // follow.
        const int ax = sx ? sx : 1, ay = sy ? sy : 1;
        if (type == 34 || type == 41) return MoveAlong(0, ay);
        if (type == 35 || type == 37) return MoveAlong(ax, 0);
        if (type == 36) return MoveAlong(ax, ay);
    }
    return FindNearestStreet();
}

// ---- random picks ----

int CMapPos::PickRandomStreet() {
    for (int draws = 0; draws < kMaxPickDraws;) {
        int x = 0, y = 0;
        if (!DrawAnywhere(x, y, draws)) return 0;
        // The sub-position (-1, -1) lies in no quadrant, which makes the snap below choose a fresh
        // spot.
        CMapPos candidate(int16_t(x), int16_t(y), -1, -1);
        // The block value is the chance to keep a street: 64 keeps one in four, and 0 keeps none.
        if (!candidate.IsOpenStreetTile() || (GameRandom() & 0xFF) >= BlockValue(x, y)) continue;
        candidate.SnapToWalkableQuadrant();
        *this = candidate;
        return 1;
    }
    return 0;
}

int CMapPos::PickRandomBuilding(const CMapPos& reference) {
    auto test = [&reference](int x, int y, bool riverTest) {
        CMapTile* t = TileAt(x, y);
        const int kind = KindOf(t);
        // CanLeave comes last because it draws random numbers. It also refuses kind 11, which the
        // range lets through.
        if (kind < 2 || kind > 11 || !PassesPlotFlags(t, kPickFlags) || !CanLeave(x, y)) return false;
        return !riverTest || !CMapPos(int16_t(x), int16_t(y), 48, 48).IsAcrossRiver(reference);
    };
    return RandomPick(*this, kThresholdA, true, DrawAnywhere, test);
}

int CMapPos::PickRandomBuildingAway(const CMapPos* reference) {
    auto draw = [reference](int& x, int& y, int& draws) {
        const int w = TilesWide() - 10, h = TilesHigh() - 10;
        if (w <= 0 || h <= 0) return false;
        // Draws again while the tile is less than 10 tiles from the reference both ways. In a
        // small city that square can cover all there is to draw, so the limit is checked in here
        // too.
        do {
            if (draws >= kMaxPickDraws) return false;
            // Keeps the outer 5 tiles out: in a city 100 tiles wide, x runs from 5 to 94.
            x = GameRandom() % w + 5;
            y = GameRandom() % h + 5;
            ++draws;
        } while (reference && std::abs(x - reference->m_X) < 10 && std::abs(y - reference->m_Y) < 10);
        return true;
    };
    auto test = [reference](int x, int y, bool riverTest) {
        CMapTile* t = TileAt(x, y);
        const int kind = KindOf(t);
        if (kind < 1 || kind > 11 || !PassesPlotFlags(t, kPickFlags)) return false;
        CMapPos copy(int16_t(x), int16_t(y), 48, 48);
        if (!copy.MoveOutsideBuildingForVehicle()) return false;
        return !reference || !riverTest || !CMapPos(int16_t(x), int16_t(y), 48, 48).IsAcrossRiver(*reference);
    };
    return RandomPick(*this, kThresholdA, true, draw, test);
}

int CMapPos::PickRandomBuildingAnywhere() {
    auto test = [](int x, int y, bool) {
        const int kind = KindOf(TileAt(x, y));
        return kind >= 2 && kind <= 11 && CanLeave(x, y);
    };
    return RandomPick(*this, kThresholdB, false, DrawAnywhere, test);
}

int CMapPos::PickRandomTileOfKind(int kind) {
    // Only kinds 1 to 10 can succeed, since CanLeave refuses others. Any other kind uses up all
    // draws and returns 0.
    auto test = [kind](int x, int y, bool) { return KindOf(TileAt(x, y)) == kind && CanLeave(x, y); };
    return RandomPick(*this, kThresholdB, false, DrawAnywhere, test);
}

int CMapPos::RandomBuildingNear(int r) {
    if (!g_pCity) return 0;
    const int x0 = m_X, y0 = m_Y;
    const int maxX = TilesWide() - 1, maxY = TilesHigh() - 1;
    // A spread of 0 has no draw to make; once the spread covers the map twice over, a city
    // without such a building has been searched and the pick fails.
    if (r < 1) r = 1;
    // The spread grows by 5 after every 50 failed tries.
    for (; r <= 2 * (TilesWide() + TilesHigh()); r += 5) {
        for (int i = 0; i < 50; ++i) {
            // The offset runs from -r to r - 1, so r = 5 gives -5 to 4. Draws beyond the map are
            // moved onto its edge, which makes edge tiles likelier.
            int x = x0 + GameRandom() % (2 * r) - r;
            int y = y0 + GameRandom() % (2 * r) - r;
            x = std::clamp(x, 0, maxX);
            y = std::clamp(y, 0, maxY);
            const int kind = KindOf(TileAt(x, y));
            if (kind < 1 || kind > 11 || !CMapPos(int16_t(x), int16_t(y), 48, 48).HasStreetDoor()) continue;
            // The entrance can be another tile than the one drawn, so the result may lie slightly
            // outside the spread.
            GetEntrancePosition(x, y);
            *this = CMapPos(int16_t(x), int16_t(y), 48, 48);
            return 1;
        }
    }
    return 0;
}

int CMapPos::PlaceAtBuildingNear(int x, int y) {
    if (!g_pCity) return 0;
    int spread = 1;
    for (int tries = 1; spread <= 2 * (TilesWide() + TilesHigh()); ++tries) {
        const bool westward = GameRandom() & 1;
        const int ox = GameRandom() % spread;
        const bool northward = GameRandom() & 1;
        const int oy = GameRandom() % spread;
        const int tx = westward ? x - ox : x + ox, ty = northward ? y - oy : y + oy;
        if (KindOf(TileAt(tx, ty)) == kTileBusiness && CanLeave(tx, ty)) {
            *this = CMapPos(int16_t(tx), int16_t(ty), 48, 48);
            return 1;
        }
        // Try 1 looks at (x, y) alone, as an offset below 1 is 0. After that the spread grows
        // every 12 tries: tries 2 to 13 use 2, tries 14 to 25 use 3.
        if (tries % 12 == 1) ++spread;
    }
    return 0;
}

int CMapPos::FindNearestTargetBusiness(CBitGrid& grid) {
    if (grid.GetWidth() != 200) grid.Resize(200, 160);
    for (;;) {
        auto target = [&grid](int x, int y) {
            return !grid.TestBit(x, y) && CMapPos(int16_t(x), int16_t(y), 48, 48).IsTargetBusiness();
        };
        int fx = 0, fy = 0;
        if (SpiralFind(m_X, m_Y, TilesWide(), TilesHigh(), target, fx, fy)) {
            // The grid belongs to the caller and remembers the targets already given out, so
            // repeated calls go through them one after another.
            grid.SetBit(fx, fy);
            m_X = int16_t(fx);
            m_Y = int16_t(fy);
            return 1;
        }
        // With an empty grid nothing was held back, so there is no target at all. Otherwise all
        // have had their turn: the marks are cleared and the search runs once more, which either
        // finds one or ends here.
        if (grid.IsEmpty()) return 0;
        grid.ClearAll();
    }
}
