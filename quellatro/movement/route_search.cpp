// The route finder: river crossings, the breadth-first search over runs, leg-by-leg planning,
// and the goal test they share.
#include "movement/route_search.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "city/city.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "movement/route.h"
#include "movement/street_access.h"

using namespace streets;

namespace {

// Finds a way for a vehicle between two map positions and appends it to a route as straight steps.
// FindRoute picks the method: across the river it searches to a crossing point and on from there,
// near the river it searches directly, and elsewhere it searches only when PlanStraightRoute
// fails. RouteSearch runs SearchPass, which queues runs in the global g_Search, then follows the
// parent links back from the goal to build the steps. Every pass resets that one workspace, so the
// links must be read before another pass starts. Lanes, turns and the final snap follow, in that
// order.
bool IsLanePair(int a, int b) {
    auto lane = [](int p) { return p >= 8 && p <= 11 ? p - 8 : p; };
    const int la = lane(a), lb = lane(b);
    if (la > 3 || lb > 3 || (a > 3 && a < 8) || (b > 3 && b < 8)) return false;
    // Flipping the lowest bit pairs lane 0 with 1 and 2 with 3. Pieces 8 and 1 become lanes 0 and
    // 1 and match; pieces 0 and 2 do not.
    return (la ^ 1) == lb;
}

// The search workspace, built with the program and shared by every search.
struct SearchNode {
    int16_t x = -1, y = -1;
    // The run this one turned off from; null at the root, where the walk back in RouteSearch ends.
    SearchNode* parent = nullptr;
    int8_t dx = 0, dy = 0;
};

struct SearchSpace {
    SearchNode nodes[kRouteSearchNodes];
    int read = 0;
    int write = 0;
    int limit = kRouteSearchNodes;
    // The four grids of visits, one byte a tile: a first and a second visit along x, the same
    // along y. A search reads them once or twice for every tile it walks, so they are kept
    // small and next to each other.
    static constexpr uint8_t kX1 = 1, kX2 = 2, kY1 = 4, kY2 = 8;
    uint8_t visits[160][200] = {};

    /// Clears the visits inside the search's box (x0 and y0 included, x1 and y1 not): a search
    /// marks and reads no tile outside its box, so what earlier searches left there stays unread.
    void Reset(int x0, int y0, int x1, int y1) {
        read = write = 0;
        const int l = RouteSearchNodeLimit();
        limit = l >= 1 && l <= kRouteSearchNodes ? l : kRouteSearchNodes;
        x0 = std::max(x0, 0), y0 = std::max(y0, 0);
        x1 = std::min(x1, 200), y1 = std::min(y1, 160);
        for (int y = y0; y < y1 && x0 < x1; ++y) std::memset(&visits[y][x0], 0, size_t(x1 - x0));
    }
    static bool OnMap(int x, int y) { return unsigned(x) < 200 && unsigned(y) < 160; }
    /// A tile closes for an axis on its second visit along it; places off the map stay open.
    void Mark(int x, int y, bool alongX) {
        if (!OnMap(x, y)) return;
        uint8_t& v = visits[y][x];
        const uint8_t first = alongX ? kX1 : kY1;
        // The first visit sets the axis's lower bit, the second the bit above it: along y the tile
        // holds 4, then 4 | 8 = 12, which is what Closed looks for. A third mark changes nothing.
        v |= (v & first) ? uint8_t(first << 1) : first;
    }
    bool Closed(int x, int y, bool alongX) const {
        const uint8_t both = alongX ? kX1 | kX2 : kY1 | kY2;
        return OnMap(x, y) && (visits[y][x] & both) == both;
    }
    /// Queues a run; null when the queue is full (the search then fails).
    SearchNode* Push(int x, int y, int dx, int dy, SearchNode* parent) {
        // Slots of walked runs are not reused, because later runs still point to them as parents;
        // the limit therefore counts every run of the pass.
        if (write >= limit) return nullptr;
        SearchNode& n = nodes[write++];
        n.x = int16_t(x);
        n.y = int16_t(y);
        n.dx = int8_t(dx);
        n.dy = int8_t(dy);
        n.parent = parent;
        // The starting tile is marked here because the walk in SearchPass begins one tile further
        // on.
        Mark(x, y, dx != 0);
        return &n;
    }
};

SearchSpace g_Search;

// What the search reads of each tile (its street piece; 255 for no street tile) for the
// searches of a tick with streets fixed: one byte a tile instead of a tile that lies somewhere
// on the heap. Taken after a few searches, so that a tick that searches once or twice does not
// pay for the whole map.
constexpr uint8_t kNoStreet = 255;
constexpr int kSearchesBeforeCopy = 16;

struct StreetCopy {
    int fixed = 0;
    int searches = 0;
    bool taken = false;
    uint8_t piece[160][200] = {};

    /// The copy for this search; null when the tiles are to be read.
    const uint8_t (*ForSearch())[200] {
        if (!fixed) return nullptr;
        // The first 15 passes read the tiles and the 16th takes the copy. A relaxed second pass
        // counts as a search of its own.
        if (!taken && ++searches >= kSearchesBeforeCopy) {
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 200; ++x) {
                    const CStreetTile* t = StreetTileAt(x, y);
                    piece[y][x] = t ? t->m_Piece : kNoStreet;
                }
            taken = true;
        }
        return taken ? piece : nullptr;
    }
};

StreetCopy g_Streets;

/// The block columns (rows) of the tram lines, asked for every tile a search walks.
struct TramBlocks {
    // Bit n stands for block n: a line at block 7 sets bit 7, and Holds is then true for tiles 35
    // to 39.
    uint64_t blocks = 0;
    template <class Lines>
    explicit TramBlocks(const Lines& lines) {
        for (const CTramLine& l : lines)
            if (l.m_Coord >= 0 && l.m_Coord < 64) blocks |= uint64_t(1) << l.m_Coord;
    }
    /// The tile column (row) lies in one of them.
    bool Holds(int tile) const { return tile >= 0 && tile / 5 < 64 && ((blocks >> (tile / 5)) & 1); }
};

// Empty and Full are kept apart because RouteSearch tries a relaxed pass only after Empty; a full
// queue ends the search at once.
enum class PassResult { Found, Empty, Full };

struct Found {
    SearchNode* node = nullptr;
    CMapPos pos;
};

// Walks the runs in the order they were queued, so ways with fewer turns are tried first. A run
// goes straight on until something stops it and queues a new run wherever it may turn off; the
// first run to meet the goal wins.
PassResult SearchPass(const CMapPos& from, const CMapPos& to, int dx, int dy, int relaxed, Found& found) {
    const city& c = *g_pCity;
    int bx0 = std::min(from.m_X, to.m_X) - 25, bx1 = std::max(from.m_X, to.m_X) + 25;
    int by0 = std::min(from.m_Y, to.m_Y) - 25, by1 = std::max(from.m_Y, to.m_Y) + 25;
    const int sf = RiverSideOf(from), st = RiverSideOf(to);
    if (sf == 1 || st == 1) by1 = std::max(by1, int(c.m_RiverBottomRow) + 5);
    if (sf == -1 || st == -1) by0 = std::min(by0, int(c.m_RiverTopRow) - 5);

    SearchSpace& s = g_Search;
    s.Reset(bx0, by0, bx1, by1);
    const TramBlocks tramColumns(c.m_TramLinesX), tramRows(c.m_TramLinesY);
    const uint8_t(*pieces)[200] = g_Streets.ForSearch();
    SearchNode* root = s.Push(from.m_X, from.m_Y, dx, dy, nullptr);
    if (!root) return PassResult::Full;
    // A start at the offset where SnapLast leaves a vehicle for its heading (72 going west, for
    // instance) may also turn right on the spot. That turn is queued as a child of the root, so
    // the steps still begin with the original heading.
    int turnX = 0, turnY = 0;
    if (dx == -1 && from.m_SubX == 72) turnY = -1;
    else if (dx == 1 && from.m_SubX == 24) turnY = 1;
    else if (dx == 0 && dy == -1 && from.m_SubY == 72) turnX = 1;
    else if (dx == 0 && dy == 1 && from.m_SubY == 24) turnX = -1;
    if ((turnX || turnY) && !s.Push(from.m_X, from.m_Y, turnX, turnY, root)) return PassResult::Full;

    bool firstNode = true;
    while (s.read != s.write) {
        SearchNode* node = &s.nodes[s.read];
        s.read = s.read + 1 == kRouteSearchNodes ? 0 : s.read + 1;
        // While free is 0 a run may only turn right, as when an eastbound run turns south at
        // offset 4. After its first tile free becomes 1 and left turns are offered too. The
        // relaxed pass lifts the limit for the root alone, since that is the first node read.
        int free = firstNode ? relaxed : 0;
        firstNode = false;
        const bool alongX = node->dx != 0;
        int wx = node->x, wy = node->y;
        for (;;) {
            wx += node->dx;
            wy += node->dy;
            if (wx < 0 || wx >= 200 || wy < 0 || wy >= 160 || wx < bx0 || wx >= bx1 || wy < by0 || wy >= by1) break;
            // The goal is tested before the visits and the piece, so a goal on a closed tile, or
            // on a piece that ends runs, is still reached. On the goal's own tile the test
            // replaces this centre position with the goal's.
            CMapPos w(int16_t(wx), int16_t(wy), 48, 48);
            // Only the goal's tile and its four neighbours can reach it.
            if (std::abs(wx - to.m_X) + std::abs(wy - to.m_Y) <= 1 && IsRouteGoalReached(w, to)) {
                found.node = node;
                found.pos = w;
                return PassResult::Found;
            }
            // Two visits per axis are allowed before a tile stops a run, which also bounds the
            // search. A root without a heading stays on its tile and is ended here on its second
            // round.
            if (s.Closed(wx, wy, alongX)) break;
            s.Mark(wx, wy, alongX);
            // Stays 255 where there is no street tile, so the piece >= 56 test below ends the run.
            int piece = kNoStreet;
            if (pieces) {
                piece = pieces[wy][wx];
            } else if (const CStreetTile* t = StreetTileAt(wx, wy)) {
                piece = t->m_Piece;
            }
            if (piece == 20 || piece == 41 || piece >= 56) break;
            auto offer = [&](int ndx, int ndy) { return s.Push(wx, wy, ndx, ndy, node) != nullptr; };
            bool ok = true;
            if (alongX) {
                const int xo = wx % 5;
                // In a tram column offsets 0 and 1 lead south, 3 and 4 north, and the middle one
                // offers no turn. Elsewhere only the block's edge columns do: 4 south and 0 north.
                if (tramColumns.Holds(wx)) {
                    if (xo <= 1 && (free || node->dx == 1)) ok = offer(0, 1);
                    else if (xo >= 3 && (free || node->dx == -1)) ok = offer(0, -1);
                } else if (xo == 4 && (free || node->dx == 1)) {
                    ok = offer(0, 1);
                } else if (xo == 0 && (free || node->dx == -1)) {
                    ok = offer(0, -1);
                }
            } else {
                const int yo = wy % 5;
                if (tramRows.Holds(wy)) {
                    if (yo <= 1 && (free || node->dy == 1)) ok = offer(-1, 0);
                    else if (yo >= 3 && (free || node->dy == -1)) ok = offer(1, 0);
                } else if (yo == 4 && (free || node->dy == 1)) {
                    ok = offer(-1, 0);
                } else if (yo == 0 && (free || node->dy == -1)) {
                    ok = offer(1, 0);
                }
            }
            if (!ok) return PassResult::Full;
            free = 1;
        }
    }
    return PassResult::Empty;
}

}  // namespace

CStreetsFixed::CStreetsFixed() {
    // Only the outermost object resets the counters; nested ones keep using the copy already
    // taken.
    if (g_Streets.fixed++ == 0) {
        g_Streets.searches = 0;
        g_Streets.taken = false;
    }
}

CStreetsFixed::~CStreetsFixed() { --g_Streets.fixed; }

int RouteSearchNodesUsed() { return g_Search.write; }

int IsRouteGoalReached(CMapPos& p, const CMapPos& goal) {
    if (p.m_X == goal.m_X && p.m_Y == goal.m_Y) {
        p = goal;
        return 1;
    }
    if (std::abs(p.m_X - goal.m_X) + std::abs(p.m_Y - goal.m_Y) != 1) return 0;
    if (IsTramColumn(p.m_X) || IsTramColumn(goal.m_X) || IsTramRow(p.m_Y) || IsTramRow(goal.m_Y)) return 0;
    CStreetTile* a = StreetTileAt(p.m_X, p.m_Y);
    CStreetTile* b = StreetTileAt(goal.m_X, goal.m_Y);
    return a && b && IsLanePair(a->m_Piece, b->m_Piece);
}

int RouteSearch(CRoute& route, const CMapPos& from, const CMapPos& to, int& dx, int& dy, int relaxed) {
    if (!g_pCity) return 0;
    Found found;
    PassResult r = SearchPass(from, to, dx, dy, relaxed, found);
    // One relaxed pass at most: when it empties its queue too, there is no route.
    if (r == PassResult::Empty && !relaxed) r = SearchPass(from, to, dx, dy, 1, found);
    if (r != PassResult::Found) return 0;

    dx = found.node->dx;
    dy = found.node->dy;
    // Steps are built from the goal backwards, and inserting each one behind the same entryTail
    // leaves them in driving order after those the route already had.
    CRouteStep* entryTail = route.m_pTail;
    CRouteStep* last = nullptr;
    int px = found.pos.m_X, py = found.pos.m_Y;
    for (SearchNode* n = found.node; n; n = n->parent) {
        if (!last || n->dx != last->m_Dx || n->dy != last->m_Dy) {
            CRouteStep* step = CRouteStep::Alloc();
            if (!step) return 0;
            step->m_Kind = ROUTE_DRIVE;
            // A step holds the end of its run, which is where the following run begins. For an
            // eastward run from (22, 20) and a northward one from (30, 20) to (30, 12), the first
            // step made is (30, 12) north, then (30, 20) east goes in before it.
            step->m_Pos = CMapPos(int16_t(px), int16_t(py), found.pos.m_SubX, found.pos.m_SubY);
            step->m_Dx = n->dx;
            step->m_Dy = n->dy;
            route.InsertAfter(entryTail, step);
            last = step;
        }
        px = n->x;
        py = n->y;
    }
    return 1;
}

int FindRiverCrossing(const CMapPos& from, const CMapPos& to, CMapPos& crossing) {
    const city& c = *g_pCity;
    const int fromCol = from.m_X / 5, toCol = to.m_X / 5;
    int col = -1;
    if (IsTramColumnBlock(fromCol)) {
        col = fromCol;
    } else {
        int west = -1, east = -1;
        for (int i = fromCol - 1; i >= 0 && west < 0; --i)
            if (IsTramColumnBlock(i)) west = i;
        for (int i = fromCol + 1; i < c.m_BlocksWide && east < 0; ++i)
            if (IsTramColumnBlock(i)) east = i;
        if (west >= 0 && east >= 0) {
            // The cost is the block distance from the start to the line and on to the goal's
            // column. From 10 to 14 with lines at 8 and 13 it is 8 west and 4 east, so east is
            // taken; a tie goes west.
            const int costW = std::abs(west - fromCol) + std::abs(west - toCol);
            const int costE = std::abs(east - fromCol) + std::abs(east - toCol);
            col = costE < costW ? east : west;
        } else {
            col = west >= 0 ? west : east;
        }
    }
    if (col < 0 || col >= 40) return 0;
    crossing = CMapPos();
    // Bits 1 to 7 of the word hold the river's block row, and + 2 picks that block's middle tile:
    // a word of 30 gives row 15 and tile row 77.
    crossing.m_Y = int16_t(((c.m_RiverCourse[col].m_Word >> 1) & 0x7F) * 5 + 2);
    crossing.m_SubY = 48;
    const bool fromNorth = RiverSideOf(from) == -1, fromSouth = RiverSideOf(from) == 1;
    if (fromCol == col) {
        crossing.m_X = from.m_X;
        const int xo = from.m_X % 5;
        // The start's own column is kept only if its offset suits the crossing's direction: 0 or 1
        // going south, 3 or 4 going north, as in SearchPass. The goal's column gets the same test
        // below.
        if ((fromNorth && xo < 2) || (fromSouth && xo > 2)) return 1;
    }
    if (toCol == col) {
        crossing.m_X = to.m_X;
        const int xo = to.m_X % 5;
        const bool toNorth = RiverSideOf(to) == -1, toSouth = RiverSideOf(to) == 1;
        if ((toNorth && xo > 2) || (toSouth && xo < 2)) return 1;
    }
    crossing.m_X = int16_t(col * 5 + (fromSouth ? 3 : 1));
    crossing.m_SubX = 48;
    return 1;
}

int IsInRiverRows(const CMapPos& p) {
    if (!g_pCity || p.m_X < 0 || p.m_X / 5 >= 40) return 0;
    const CRiverCourse& course = g_pCity->m_RiverCourse[p.m_X / 5];
    int r0 = int((course.m_Word >> 1) & 0x7F);
    int r1 = r0 + course.m_Offset;
    // The offset can lead to a lower row, so the ends are ordered before they are widened. Start
    // 14 with offset -1 gives blocks 13 to 14, tile rows 65 to 74, and a tram row at block 12 adds
    // row 64.
    if (r1 < r0) std::swap(r0, r1);
    const int e0 = IsTramRowBlock(r0 - 1) ? 1 : 0;
    const int e1 = IsTramRowBlock(r1 + 1) ? 1 : 0;
    return r0 * 5 - e0 <= p.m_Y && p.m_Y <= r1 * 5 + 4 + e1;
}

int IsRunEnd(const CMapPos& w, int legDx, int legDy, int sideDx, int sideDy) {
    CStreetTile* t = StreetTileAt(w.m_X, w.m_Y);
    if (!t || !HasRoad(t)) return 1;
    // Without a leg direction the corner stays -1. A side of 0 counts as north or west, so a
    // westward leg with no side ends at corner 19.
    int corner = -1;
    if (legDx < 0) corner = sideDy <= 0 ? 19 : 16;
    else if (legDx > 0) corner = sideDy <= 0 ? 18 : 17;
    else if (legDy < 0) corner = sideDx <= 0 ? 19 : 18;
    else if (legDy > 0) corner = sideDx <= 0 ? 16 : 17;
    return t->m_Piece == corner;
}

int ProbeRun(const CRoute&, const CMapPos& p, const CMapPos& t, int dx, int dy, int anySide) {
    if ((dx != 0) == (dy != 0)) return 0;
    // Pieces by direction: east, west, south, north.
    static const int kOnlyOnP[4][3] = {{0, 8, 16}, {1, 9, 18}, {2, 10, 19}, {3, 11, 17}};
    static const int kJunction[4][6] = {
        {3, 4, 5, 11, 12, 13}, {2, 6, 7, 10, 14, 15}, {0, 4, 7, 8, 12, 15}, {1, 5, 6, 9, 13, 14}};
    // These are the corners at which a run turns right, the same ones IsRunEnd gives for that
    // heading and side.
    static const int kCorner[4] = {17, 19, 16, 18};
    const int dir = dx > 0 ? 0 : dx < 0 ? 1 : dy > 0 ? 2 : 3;
    auto in = [](const int* list, int n, int v) { return std::find(list, list + n, v) != list + n; };
    int result = 0;
    int wx = p.m_X, wy = p.m_Y;
    bool endedOnPassAtT = false;
    for (bool first = true;; first = false, wx += dx, wy += dy) {
        if (wx < 0 || wx >= 200 || wy < 0 || wy >= 160) break;
        CMapTile* tile = g_pCity ? g_pCity->GetTile(wx, wy) : nullptr;
        if (!tile || tile->GetKind() != kTileStreet) return 0;
        CStreetTile* s = static_cast<CStreetTile*>(tile);
        if (!HasRoad(s) || (!anySide && RiverSideOf(CMapPos(int16_t(wx), int16_t(wy), 48, 48)) == 0)) break;
        const int piece = s->m_Piece;
        // Pieces of this list and of kJunction are passed over when they are p's own tile. Further
        // on, this list ends the run with 0 and a junction ends it with 1.
        if (in(kOnlyOnP[dir], 3, piece)) {
            if (first) continue;
            break;
        }
        if (in(kJunction[dir], 6, piece)) {
            if (first) continue;
            result = 1;
            break;
        }
        if (piece == kCorner[dir]) {
            if (first) break;
            bool holds = false;
            switch (dir) {
                case 0: holds = t.m_X == p.m_X && t.m_Y < p.m_Y; break;
                case 1: holds = t.m_X == p.m_X && t.m_Y > p.m_Y; break;
                default: holds = t.m_Y == p.m_Y && t.m_X > p.m_X; break;
            }
            if (holds) result = 1;
            break;
        }
        const bool pass = dir <= 1 ? (piece == 38 || piece == 54 || piece == 55) : (piece == 37 || piece == 54);
        if (pass) {
            if (wx == t.m_X && wy == t.m_Y) {
                result = 1;
                endedOnPassAtT = true;
                break;
            }
            continue;
        }
        break;
    }
    if (endedOnPassAtT) {
        // A run that met t on a pass-through tile counts only if its offset across the block suits
        // the heading: 0 to 2 going west or south, 2 to 4 going east or north. Westward in tile
        // row 63 the offset is 3, so the result becomes 0.
        const int bx = wx + dx, by = wy + dy;
        const int yo = ((by % 5) + 5) % 5, xo = ((bx % 5) + 5) % 5;
        if (dx < 0 && yo > 2) result = 0;
        if (dx > 0 && yo < 2) result = 0;
        if (dy < 0 && xo < 2) result = 0;
        if (dy > 0 && xo > 2) result = 0;
    }
    return result;
}

namespace {

void SnapLast(CRoute& route) {
    CRouteStep* tail = route.m_pTail;
    if (!tail) return;
    CStreetTile* t = StreetTileAt(tail->m_Pos.m_X, tail->m_Pos.m_Y);
    if (!t) return;
    switch (t->m_Piece) {
        case 0: case 8: tail->m_Pos.m_SubX = 72; tail->m_Pos.m_SubY = 24; return;
        case 1: case 9: tail->m_Pos.m_SubX = 24; tail->m_Pos.m_SubY = 72; return;
        case 2: case 10: tail->m_Pos.m_SubX = 72; tail->m_Pos.m_SubY = 72; return;
        case 3: case 11: tail->m_Pos.m_SubX = 24; tail->m_Pos.m_SubY = 24; return;
        case 54: return;
        default: break;
    }
    // On other pieces only the offset along the heading changes, to the tile's near side as the
    // vehicle enters it: 24 going east or south, 72 going west or north.
    if (tail->m_Dx != 0) tail->m_Pos.m_SubX = tail->m_Dx == -1 ? 72 : 24;
    else tail->m_Pos.m_SubY = tail->m_Dy == 1 ? 24 : 72;
}

}  // namespace

int FindRoute(CRoute& route, const CMapPos& from, CMapPos& to, int kind, int dx, int dy) {
    if (from == to) return 1;
    if (!g_pCity) return 0;
    int stage = 1;
    if (from.IsAcrossRiver(to)) {
        CMapPos crossing;
        if (FindRiverCrossing(from, to, crossing)) {
            // A successful search leaves the heading of its last run in dx and dy, so the second
            // half sets out the way the first one arrived.
            RouteSearch(route, from, crossing, dx, dy, 0);
            RouteSearch(route, crossing, to, dx, dy, 0);
        } else {
            stage = 0;
        }
    } else {
        const int top = int(g_pCity->m_RiverTopRow) - 5, bottom = int(g_pCity->m_RiverBottomRow) + 5;
        auto inZone = [&](int y) { return y > top && y < bottom; };
        if (inZone(to.m_Y) || inZone(from.m_Y)) {
            RouteSearch(route, from, to, dx, dy, 0);
        } else {
            // The leg planner can circle a block whose goal tile it never turns onto until its
            // budget is spent; such a route would be driven round and round, so its legs go
            // and the search finds the way instead.
            CRouteStep* entryTail = route.m_pTail;
            // The planner may change its goal, so it works on a copy; if it fails, the search
            // still gets the position asked for.
            CMapPos planned = to;
            if (PlanStraightRoute(route, from, planned, kind, dx, dy)) {
                to = planned;
            } else {
                if (entryTail) route.CutAfter(entryTail);
                else route.Clear();
                stage = RouteSearch(route, from, to, dx, dy, 0);
            }
        }
    }
    // These stages run on whatever steps the route has by now, even when stage is 0. SnapLast must
    // follow InsertTurns because it moves the final tail, and `to` is read after that so the
    // caller gets the snapped position.
    const int lanes = route.AssignLanes(from);
    const int turns = route.InsertTurns(from);
    SnapLast(route);
    if (route.m_pTail) to = route.m_pTail->m_Pos;
    return stage & lanes & turns;
}
