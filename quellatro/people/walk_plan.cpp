// Walk planning: chains of straight walk legs from one map position to another (the direct
// walk, the street walk backwards from the destination, the bridge over the river, the way
// out of the river band and out of and into buildings), and the passes that reshape a
// finished plan (merging, corner cutting, squaring diagonals, spreading walkers over lanes).
// Every planner pushes at the head, so a plan is built from its last leg to its first.
#include <algorithm>
#include <cstdlib>

#include "city/city.h"
#include "foundation/random.h"
#include "map/map_cell.h"
#include "map/map_tile.h"
#include "map/street_tile.h"
#include "people/action.h"

namespace {

// Turns two map positions into a queue of walk legs and later fits that queue to where the walker
// really stands. A leg stores a direction and an end point but no start: it begins where the leg
// before it ended, or at the walker, so the passes carry that point along the list. Planning
// narrows from PlanWalk at the buildings, through the river crossing and the band, to the tile
// search in PlanStreetWalk. RefineWalk then re-plans the first walk, squares diagonals, shifts leg
// ends and cuts corners last, because cutting brings back diagonals that the earlier steps remove.
// Tiles lie five to a cell side, and offsets inside a tile run from 0 to 95.
constexpr int kMaxQueuedSteps = 300;
// Counts tile steps over the whole search, not per leg. It ends a search that keeps trying
// directions without queueing legs, which the limit on queued steps would not notice.
constexpr int kMaxTileSteps = 100000;
constexpr int kStraightenPasses = 100;
constexpr int kCornerCut = 8;

int Sign(int v) { return v > 0 ? 1 : v < 0 ? -1 : 0; }
int SameTile(const CMapPos& a, const CMapPos& b) { return a.m_X == b.m_X && a.m_Y == b.m_Y; }

int CellType(int x, int y) {
    // The signs are tested before the division because integer division rounds towards zero: x =
    // -3 would give column 0 and read a cell of the map's edge. The -1 for no cell matches none of
    // the types the planners test for.
    CMapCell* c = g_pCity && x >= 0 && y >= 0 ? g_pCity->GetCell(x / 5, y / 5) : nullptr;
    return c ? c->m_Type : -1;
}

CMapPos Tile(int x, int y) { return CMapPos(static_cast<int16_t>(x), static_cast<int16_t>(y), 48, 48); }

int RoadAt(int x, int y) { return Tile(x, y).IsOnStreet(1); }

/// River side as a sign: -1 north, +1 south, 0 inside the band.
int SideOf(const CMapPos& p) {
    const int side = p.RiverSide();
    return side == 0 ? 0 : (side == 1 ? 1 : -1);
}

// The end is where the leg stops. The transit mark is not set here; PlanStreetWalk writes it into
// the legs it searches with.
CAction* NewLeg(int dx, int dy, const CMapPos& end, int speed, uint8_t flags) {
    CAction* a = new CAction(GOAL_WALK);
    if (!a) return nullptr;
    a->m_Data.m_Walk.m_dx = static_cast<int8_t>(dx);
    a->m_Data.m_Walk.m_dy = static_cast<int8_t>(dy);
    a->m_Data.m_Walk.m_EndPos = end;
    a->m_Data.m_Walk.m_Speed = static_cast<uint8_t>(speed);
    a->m_Flags = flags;
    return a;
}

bool AlongX(const CWalkGoal& w) { return w.m_dy == 0 && w.m_dx != 0; }
bool AlongY(const CWalkGoal& w) { return w.m_dx == 0 && w.m_dy != 0; }
bool Diagonal(const CWalkGoal& w) { return w.m_dx != 0 && w.m_dy != 0; }
bool Shaped(const CAction* a) { return (a->m_Flags & ACTION_SHAPED) != 0; }

/// The crossing lane of a junction for the leg that runs through it.
void PickLane(CMapPos& p, const CWalkGoal& leg) { p.JitterAcrossStreet(leg.m_dx != 0); }

int RandomSign() { return (GameRandom() & 1) ? 1 : -1; }

}  // namespace

// ---- planners ----

int CActionQueue::PlanWalk(const CMapPos& from, const CMapPos& to, int speed, int transit) {
    // Two points in one tile need no street search, even when the tile is part of a building.
    if (SameTile(from, to)) return PlanDirectWalk(from, to, speed, 0);
    CMapPos s = from, e = to;
    int result = 1;
    bool inS = false, inE = false, adjusted = false;
    auto leave = [&](CMapPos& p, const CMapPos& toward, bool& inBuilding) {
        // If the first attempt to leave the building fails, the point is moved to the entrance and
        // tried once more from there. The position is replaced in s or e, so a later comparison
        // with from or to shows whether an extra leg is needed.
        if (p.IsOnBuildingTile()) {
            int r = p.MoveOutsideBuilding();
            if (!r) {
                int x = p.m_X, y = p.m_Y;
                GetEntrancePosition(x, y);
                p.m_X = static_cast<int16_t>(x);
                p.m_Y = static_cast<int16_t>(y);
                r = p.MoveOutsideBuilding();
            }
            inBuilding = true;
            result = r;
        } else if (!p.IsWalkable()) {
            p.SnapToStreetTowards(toward);
            adjusted = true;
        }
    };
    leave(s, to, inS);
    leave(e, from, inE);
    // When an end was merely off the street and both lie less than 480 offsets (five tiles) apart
    // on each axis, the snapped points are dropped and the walk goes straight between the original
    // ones. An end in a building rules this out, since the way must pass its exit.
    if (!inS && !inE && adjusted && std::abs(from.DeltaX(to)) < 480 && std::abs(from.DeltaY(to)) < 480 &&
        from.IsStreetRect(to))
        return PlanDirectWalk(from, to, speed, 0);
    // The three parts are planned last to first, as each lands in front of the one before: into
    // the destination, along the streets, out of the start. The outer two are exact, so Refine
    // does not shift their ends.
    if (e != to) result &= PlanDirectWalk(e, to, speed, 1);
    result &= PlanAcrossRiver(s, e, speed, transit, 1);
    if (s != from) result &= PlanDirectWalk(from, s, speed, 1);
    return result;
}

int CActionQueue::PlanDirectWalk(const CMapPos& from, const CMapPos& to, int speed, int exact) {
    const int dx = from.DeltaX(to), dy = from.DeltaY(to);
    // The shorter axis goes first by default. With dx = 200 and dy = -50 the walker goes 50 north
    // and then 200 east.
    const bool byDefault = std::abs(dy) <= std::abs(dx);
    bool yFirst = byDefault;
    const bool toWalkable = to.IsWalkable(), fromWalkable = from.IsWalkable();
    if (to.IsOnBuildingTile()) {
        // Into a building the longer axis goes first, and equal distances start along x, whereas
        // the default starts them along y.
        yFirst = std::abs(dy) > std::abs(dx);
    } else if (toWalkable && !fromWalkable) {
        // These cell types fix the first axis whatever the distances are. Leaving unwalkable
        // ground and stepping onto it use opposite orders, and both cases look at the cell of the
        // start.
        const int t = CellType(from.m_X, from.m_Y);
        if (t == 34 || t == 41) yFirst = true;
        else if (t == 35 || t == 37) yFirst = false;
    } else if (!toWalkable && fromWalkable) {
        const int t = CellType(from.m_X, from.m_Y);
        if (t == 34 || t == 41) yFirst = false;
        else if (t == 35 || t == 37) yFirst = true;
    }
    const uint8_t flags = exact ? ACTION_EXACT : 0;
    if (yFirst) {
        // The second leg is pushed before the first, whose end is the corner: one coordinate from
        // the start, the other from the destination. An axis without distance gets no leg, so
        // equal positions queue nothing and still return 1.
        if (dx != 0) PushFront(NewLeg(Sign(dx), 0, to, speed, flags));
        if (dy != 0) PushFront(NewLeg(0, Sign(dy), CMapPos(from.m_X, to.m_Y, from.m_SubX, to.m_SubY), speed, flags));
    } else {
        if (dy != 0) PushFront(NewLeg(0, Sign(dy), to, speed, flags));
        if (dx != 0) PushFront(NewLeg(Sign(dx), 0, CMapPos(to.m_X, from.m_Y, to.m_SubX, from.m_SubY), speed, flags));
    }
    return 1;
}

int FindFootBridge(const CMapPos& from, const CMapPos& to, CMapPos& out) {
    if (!g_pCity) return 0;
    const int d = to.m_X >= from.m_X ? 1 : -1;
    const int s = from.m_X / 5;
    // All columns on the destination's side are searched before the other direction, so a bridge
    // farther away towards the destination wins over a nearer one behind the walker.
    for (int dir : {d, -d}) {
        for (int col = s; col >= 0 && col < 40; col += dir) {
            const CRiverCourse& course = g_pCity->m_RiverCourse[col];
            // Bit 0 marks a column where the course also reaches a second row, and bits 1 to 7
            // hold the row. A word of 40 means row 20 and is considered; 41 means the same row but
            // is skipped.
            if (course.m_Word & 1) continue;
            const int row = static_cast<int>((course.m_Word >> 1) & 0x7F);
            CMapCell* cell = g_pCity->GetCell(col, row);
            if (!cell || cell->m_Type != 37) continue;
            // Picks the edge of the bridge cell that faces the start, in its middle row. From
            // column 12, a bridge in column 14, row 20 gives tile (70, 102), and one in column 10
            // gives (54, 102).
            out = Tile(col >= s ? col * 5 : col * 5 + 4, row * 5 + 2);
            out.SnapToWalkableQuadrant();
            return 1;
        }
    }
    return 0;
}

int CActionQueue::PlanAcrossRiver(const CMapPos& from, const CMapPos& to, int speed, int transit, int strict) {
    if (SameTile(from, to)) return PlanDirectWalk(from, to, speed, 1);
    if (to.IsAcrossRiver(from)) {
        CMapPos c;
        if (!FindFootBridge(from, to, c)) return 0;
        // The crossing point lies on the bridge, inside the band: neither half crosses again.
        if (c.IsAcrossRiver(to) || c.IsAcrossRiver(from)) return 0;
        // The far half is planned first so that the near half ends up in front of it. Both are
        // planned even if the far one fails.
        const int second = PlanAcrossRiver(c, to, speed, transit, strict);
        const int first = PlanAcrossRiver(from, c, speed, transit, strict);
        return second & first;
    }
    return PlanAroundBand(from, to, speed, transit, strict);
}

int CActionQueue::PlanAroundBand(const CMapPos& from, const CMapPos& to, int speed, int transit, int strict) {
    if (!g_pCity) return 0;
    // Collects the rows the river takes up in the columns between the two ends. The start values
    // are reversed extremes, so the first column sets both.
    int lowest = 39, highest = 0;
    const int c0 = std::min(from.m_X, to.m_X) / 5, c1 = std::max(from.m_X, to.m_X) / 5;
    for (int c = std::max(c0, 0); c <= c1 && c < 40; ++c) {
        const CRiverCourse& course = g_pCity->m_RiverCourse[c];
        const int row = static_cast<int>((course.m_Word >> 1) & 0x7F);
        lowest = std::min(lowest, row);
        highest = std::max(highest, row);
        if (course.m_Word & 1) {
            lowest = std::min(lowest, row + course.m_Offset);
            highest = std::max(highest, row + course.m_Offset);
        }
    }
    // Converts cell rows to tile rows: river rows 18 to 20 give top 90 and bottom 105. A start on
    // either limit still counts as inside the band.
    const int top = lowest * 5, bottom = highest * 5 + 5;
    if (from.m_Y < top || from.m_Y > bottom) {
        PlanStreetWalk(from, to, speed, transit, strict);
        return 1;
    }
    int side = SideOf(from);
    // The exit is sought on the start's bank, else on the destination's, and to the south if both
    // lie in the band.
    if (side == 0) side = SideOf(to);
    if (side == 0) side = 1;
    // The exit search goes outwards column by column, towards the destination first, and
    // stays on the map: a start level with its destination, or at the map's edge, still ends.
    const int tilesWide = g_pCity->m_BlocksWide * 5, tilesHigh = g_pCity->m_BlocksHigh * 5;
    const int d = to.m_X >= from.m_X ? 1 : -1;
    CMapPos exit;
    bool found = false;
    for (int k = 0; !found && k < tilesWide; ++k) {
        for (int dir : {d, -d}) {
            if (k == 0 && dir != d) continue;
            const int x = from.m_X + dir * k;
            if (x < 0 || x >= tilesWide) continue;
            // Starts beyond the band and moves away from the river until it meets a street or the
            // map's edge. With top 90 and bottom 105 that means row 110 going south or row 85
            // going north.
            for (int y = side > 0 ? bottom + 5 : top - 5; y >= 0 && y < tilesHigh; y += side) {
                if (Tile(x, y).IsOnStreet(strict)) {
                    exit = Tile(x, y);
                    exit.SnapToWalkableQuadrant();
                    found = true;
                    break;
                }
            }
            if (found) break;
        }
    }
    if (!found) return PlanStreetWalk(from, to, speed, transit, strict);
    // The part after the exit is planned first, as it comes later in the walk. The result is 1
    // whatever the two searches return.
    PlanStreetWalk(exit, to, speed, transit, strict);
    PlanStreetWalk(from, exit, speed, transit, strict);
    return 1;
}

int CActionQueue::PlanStreetWalk(const CMapPos& from, const CMapPos& to, int speed, int transit, int strict) {
    const int fromSide = SideOf(from), toSide = SideOf(to);
    // With an end inside the band the search may turn at junctions there; otherwise such junctions
    // are ignored and the band can merely be crossed straight.
    m_bInBand = (toSide == 0 || fromSide == 0) ? 1 : 0;
    int sx = Sign(to.m_X - from.m_X), sy = Sign(to.m_Y - from.m_Y);
    int hx = 0, hy = 0, px = 0, py = 0;
    // h is the walking direction of the last leg, and p the direction of the cross leg wanted
    // before it. Into the band from outside, the last leg must run north to south or back.
    if (toSide == 0 && fromSide != 0) {
        hy = fromSide < 0 ? 1 : -1;
        px = sx;
    } else if (sx != 0) {
        // The last leg runs along x if the tile just before the destination on that axis is road,
        // otherwise along y. If x already matches, y is tested first instead.
        if (RoadAt(to.m_X - sx, to.m_Y)) hx = sx, py = sy;
        else hy = sy ? sy : 1, px = sx;
    } else {
        if (RoadAt(to.m_X, to.m_Y - sy)) hy = sy;
        else hx = 1, py = sy;
    }
    CAction* leg = NewLeg(hx, hy, to, speed, 0);
    if (!leg) return 0;
    int i = 0;
    for (;;) {
        ++i;
        // The leg in hand is not queued yet, so it must be deleted here. Legs already pushed stay
        // in the queue when the search gives up.
        if (m_nCount > kMaxQueuedSteps || i > kMaxTileSteps) {
            delete leg;
            return 0;
        }
        CWalkGoal& w = leg->m_Data.m_Walk;
        w.m_Speed = static_cast<uint8_t>(speed);
        w.m_bTransit = static_cast<uint8_t>(transit);
        CMapPos j1, j2;
        bool haveJ1 = false, haveJ2 = false, reached = false, turn = false, blocked = false;
        CMapPos p = w.m_EndPos;
        while (!reached && !turn && !blocked) {
            if (++i > kMaxTileSteps) {
                delete leg;
                return 0;
            }
            // The search steps against the walking direction, from the leg's end towards its
            // beginning.
            p.m_X = static_cast<int16_t>(p.m_X - w.m_dx);
            p.m_Y = static_cast<int16_t>(p.m_Y - w.m_dy);
            if (SameTile(p, from)) {
                reached = true;
            } else if (!p.IsOnStreet(strict)) {
                // A junction is a street tile beside the path, on the side the cross leg would
                // come from. The last two are remembered; the lane offset goes into the copy j1,
                // so the probe p keeps its own line.
                blocked = true;
            } else if ((m_bInBand || SideOf(p) != 0) && Tile(p.m_X - px, p.m_Y - py).IsOnStreet(strict)) {
                j2 = j1, haveJ2 = haveJ1;
                j1 = p, haveJ1 = true;
                PickLane(j1, w);
                // Tells whether the search has gone past the start. Walking east with the start at
                // x = 10, a junction at 14 gives 1 and the search goes on, one at 10 gives 0, and
                // one at 7 gives -1, which forces a turn.
                const int g = Sign((p.m_X - from.m_X) * std::abs(w.m_dx) + (p.m_Y - from.m_Y) * std::abs(w.m_dy));
                if (g != 0 && g != w.m_dx + w.m_dy) turn = true;
            }
        }
        if (reached) {
            PushFront(leg);
            // The direct walk ends at the same point as the leg just pushed, so the two can be
            // twins, which MergeLegs reduces to one.
            PlanDirectWalk(from, m_pHead->m_Data.m_Walk.m_EndPos, speed, 0);
            return 1;
        }
        const bool alongY = w.m_dx == 0;
        CAction* next = nullptr;
        if (turn || haveJ1) {
            PushFront(leg);
            // After overshooting, the junction before is the better place to turn: with junctions
            // at 14, 10 and 7 and the start at 10, it is the one at 10. If the street simply
            // ended, the farthest junction is taken.
            const CMapPos end = (turn && haveJ2) ? j2 : j1;
            sx = Sign(end.m_X - from.m_X);
            sy = Sign(end.m_Y - from.m_Y);
            // On the start's own column or row there is no preferred direction, so one is drawn.
            if (sx == 0) sx = RandomSign();
            if (sy == 0) sy = RandomSign();
            if (alongY) next = NewLeg(sx, 0, end, speed, 0), px = 0, py = sy;
            else next = NewLeg(0, sy, end, speed, 0), px = sx, py = 0;
        } else {
            // No junction on the way: try the other axis from the same end.
            const CMapPos end = w.m_EndPos;
            // The random flip lets repeated attempts leave a dead end either way. The end point
            // was copied first because it lives inside the leg being deleted.
            const int keep = (GameRandom() & 1) == 0;
            delete leg;
            if (alongY) {
                const int h = px != 0 ? (keep ? px : -px) : (keep ? 1 : -1);
                next = NewLeg(h, 0, end, speed, 0), px = 0, py = sy;
            } else {
                const int h = py != 0 ? (keep ? py : -py) : (keep ? 1 : -1);
                next = NewLeg(0, h, end, speed, 0), px = sx, py = 0;
            }
        }
        if (!next) return 0;
        leg = next;
    }
}

// ---- passes ----

void CActionQueue::RemoveEmptyLegs() {
    const CMapPos unset;
    for (CAction* a = m_pHead; a;) {
        CAction* next = a->m_pNext;
        if (a->m_Kind == GOAL_WALK) {
            const CWalkGoal& w = a->m_Data.m_Walk;
            // Refine can set a straight leg's direction to zero when the walker is already level
            // with its end, and such legs are dropped here.
            if (w.m_EndPos == unset || (w.m_dx == 0 && w.m_dy == 0)) Drop(a);
        }
        a = next;
    }
}

void CActionQueue::MergeLegs(const CMapPos& walker) {
    CMapPos start = walker;
    CAction* p = m_pHead;
    while (p && p->m_pNext) {
        CAction* q = p->m_pNext;
        // Shaped legs are cut corners and must not be merged, but their ends still move the
        // running start forward.
        if (p->m_Kind != GOAL_WALK || q->m_Kind != GOAL_WALK || Shaped(p) || Shaped(q)) {
            if (p->m_Kind == GOAL_WALK) start = p->m_Data.m_Walk.m_EndPos;
            p = q;
            continue;
        }
        CWalkGoal& a = p->m_Data.m_Walk;
        const CWalkGoal& b = q->m_Data.m_Walk;
        if (a.m_dx == b.m_dx && a.m_dy == b.m_dy && a.m_EndPos == b.m_EndPos) {
            Drop(p);
            p = q;
        } else if (AlongX(a) && AlongX(b) && a.m_dx == b.m_dx) {
            // Dividing by the direction makes the distance positive when the second end lies ahead
            // of the start. Going east from 0 to 300 and then to 500 becomes one leg to 500; if
            // the second end is not ahead, the first leg goes instead. The surviving leg is
            // compared with its next neighbour again.
            if (start.DeltaX(b.m_EndPos) / a.m_dx > 0) {
                a.m_EndPos = b.m_EndPos;
                Drop(q);
            } else {
                Drop(p);
                p = q;
            }
        } else if (AlongY(a) && AlongY(b) && a.m_dy == b.m_dy) {
            if (start.DeltaY(b.m_EndPos) / a.m_dy > 0) {
                a.m_EndPos = b.m_EndPos;
                Drop(q);
            } else {
                Drop(p);
                p = q;
            }
        } else {
            start = a.m_EndPos;
            p = q;
        }
    }
}

void CActionQueue::SmoothWalk(const CMapPos& walker) {
    RemoveEmptyLegs();
    if (m_nCount < 2) return;
    MergeLegs(walker);
    CMapPos start = walker;
    for (CAction* p = m_pHead; p && p->m_pNext; p = p->m_pNext) {
        CAction* q = p->m_pNext;
        const CMapPos pStart = start;
        if (p->m_Kind == GOAL_WALK) start = p->m_Data.m_Walk.m_EndPos;
        if (p->m_Kind != GOAL_WALK || q->m_Kind != GOAL_WALK || Shaped(p) || Shaped(q)) continue;
        CWalkGoal& a = p->m_Data.m_Walk;
        CWalkGoal& b = q->m_Data.m_Walk;
        const bool xThenY = AlongX(a) && AlongY(b), yThenX = AlongY(a) && AlongX(b);
        if (!xThenY && !yThenX) continue;
        const CMapPos corner = a.m_EndPos;
        const int lenA = std::abs(xThenY ? pStart.DeltaX(corner) : pStart.DeltaY(corner));
        const int lenB = std::abs(xThenY ? corner.DeltaY(b.m_EndPos) : corner.DeltaX(b.m_EndPos));
        const int ax = a.m_dx, ay = a.m_dy, bx = b.m_dx, by = b.m_dy;
        // With room on both sides the corner is replaced by a diagonal leg from 8 offsets before
        // it to 8 after it. The new leg is created before the first one is shortened, so a failure
        // leaves the corner as it was.
        if (lenA > kCornerCut && lenB > kCornerCut) {
            CAction* n = NewLeg(ax + bx, ay + by, MovedBy(corner, bx * kCornerCut, by * kCornerCut), b.m_Speed,
                                ACTION_SHAPED);
            if (!n) continue;
            a.m_EndPos = MovedBy(corner, -ax * kCornerCut, -ay * kCornerCut);
            InsertAfter(p, n);
            start = n->m_Data.m_Walk.m_EndPos;
            // Continuing from the new leg makes the loop go on with b, whose start is now the
            // diagonal's end.
            p = n;
        } else if (lenA > kCornerCut) {
            // The second leg is too short to split, so it turns diagonal as a whole. With lenB = 5
            // the first leg stops 5 before the corner and the diagonal covers 5 on both axes to
            // the old end.
            b.m_dx = static_cast<int8_t>(bx + ax);
            b.m_dy = static_cast<int8_t>(by + ay);
            q->m_Flags |= ACTION_SHAPED;
            a.m_EndPos = MovedBy(corner, -ax * lenB, -ay * lenB);
            start = a.m_EndPos;
        } else if (lenB > kCornerCut) {
            // The mirrored case: the short first leg becomes the diagonal and ends lenA past the
            // corner. If both legs are short, the corner stays square.
            a.m_dx = static_cast<int8_t>(ax + bx);
            a.m_dy = static_cast<int8_t>(ay + by);
            p->m_Flags |= ACTION_SHAPED;
            a.m_EndPos = MovedBy(corner, bx * lenA, by * lenA);
            start = a.m_EndPos;
        }
    }
}

void CActionQueue::StraightenLegs(const CMapPos& walker) {
    RemoveEmptyLegs();
    if (m_nCount < 2) return;
    // Squaring a leg can make the diagonal before it solvable, so passes repeat until none is
    // left. The limit ends plans with a diagonal that has no straight neighbour to take up its
    // other axis.
    for (int pass = 0; pass < kStraightenPasses; ++pass) {
        m_pHead->m_Flags &= static_cast<uint8_t>(~ACTION_SHAPED);
        CMapPos c = walker;
        for (CAction* p = m_pHead; p && p->m_pNext; p = p->m_pNext) {
            CAction* q = p->m_pNext;
            q->m_Flags &= static_cast<uint8_t>(~ACTION_SHAPED);
            if (p->m_Kind == GOAL_WALK && q->m_Kind == GOAL_WALK) {
                CWalkGoal& a = p->m_Data.m_Walk;
                CWalkGoal& b = q->m_Data.m_Walk;
                bool lastWalk = true;
                for (CAction* r = q->m_pNext; r; r = r->m_pNext)
                    if (r->m_Kind == GOAL_WALK) lastWalk = false;
                // The diagonal gives one axis to the straight leg after it. From (0, 0) to (8, 8)
                // and then south to (8, 50) becomes east to (8, 0) and south to (8, 50).
                if (Diagonal(a) && b.m_dx == 0) {
                    a.m_dy = 0;
                    a.m_EndPos.m_Y = c.m_Y;
                    a.m_EndPos.m_SubY = c.m_SubY;
                } else if (Diagonal(a) && b.m_dy == 0) {
                    a.m_dx = 0;
                    a.m_EndPos.m_X = c.m_X;
                    a.m_EndPos.m_SubX = c.m_SubX;
                } else if (lastWalk && a.m_dy == 0 && Diagonal(b)) {
                    b.m_dx = 0;
                    a.m_EndPos.m_X = b.m_EndPos.m_X;
                    a.m_EndPos.m_SubX = b.m_EndPos.m_SubX;
                } else if (lastWalk && a.m_dx == 0 && Diagonal(b)) {
                    b.m_dy = 0;
                    a.m_EndPos.m_Y = b.m_EndPos.m_Y;
                    a.m_EndPos.m_SubY = b.m_EndPos.m_SubY;
                }
            }
            if (p->m_Kind == GOAL_WALK) c = p->m_Data.m_Walk.m_EndPos;
        }
        bool diagonal = false;
        for (CAction* a = m_pHead; a && !diagonal; a = a->m_pNext)
            diagonal = a->m_Kind == GOAL_WALK && Diagonal(a->m_Data.m_Walk);
        if (!diagonal) return;
    }
}

int CAction::Refine(const CMapPos& r, CActionQueue* owner) {
    if (r.m_X == -1) return 0;
    if (m_Kind == GOAL_TAIL) return m_Data.m_Tail.m_pSubQueue ? m_Data.m_Tail.m_pSubQueue->RefineWalk(r) : 1;
    if (m_Kind != GOAL_WALK || (m_Flags & ACTION_EXACT)) return 1;
    CWalkGoal& w = m_Data.m_Walk;
    if (w.m_dy == 0 || w.m_dx == 0) {
        const bool alongX = w.m_dy == 0;
        CMapPos end = w.m_EndPos;
        // Takes the cross coordinate from the real start, so the leg stays straight after the one
        // before it was shifted.
        if (alongX) end.m_Y = r.m_Y, end.m_SubY = r.m_SubY;
        else end.m_X = r.m_X, end.m_SubX = r.m_SubX;
        const int old = alongX ? end.m_SubX : end.m_SubY;
        int chosen = old;
        // Moves the end by up to 24 offsets in steps of 8, which sets the lane of the following
        // leg. Offsets outside the tile are discarded, and if no try is walkable the last one
        // inside it is kept.
        for (int k = 0; k < 25; ++k) {
            const int sign = (GameRandom() & 1) ? 1 : -1;
            const int v = old + sign * 8 * (GameRandom() % 4);
            if (v < 0 || v > 95) continue;
            chosen = v;
            CMapPosWide probe;
            probe.SetFromPos(end);
            if (alongX) probe.m_SubX = static_cast<int16_t>(v);
            else probe.m_SubY = static_cast<int16_t>(v);
            if (probe.IsWalkable()) break;
        }
        if (alongX) end.m_SubX = static_cast<int8_t>(chosen);
        else end.m_SubY = static_cast<int8_t>(chosen);
        w.m_EndPos = end;
        if (alongX) w.m_dx = static_cast<int8_t>(Sign(r.DeltaX(end)));
        else w.m_dy = static_cast<int8_t>(Sign(r.DeltaY(end)));
        return 1;
    }
    CActionQueue plan;
    plan.PlanWalk(r, w.m_EndPos, w.m_Speed, 0);
    if (plan.m_nCount == 0) return 1;
    // A diagonal is re-planned: the legs before the last go in front of this action, and the last
    // one is copied into it. The object thus survives for the caller's loop, and its own links are
    // restored after the copy.
    while (plan.m_nCount > 1) {
        CAction* first = plan.PopFront();
        if (owner) owner->InsertAfter(m_pPrev, first);
        else delete first;
    }
    CAction* last = plan.PopFront();
    CAction* next = m_pNext;
    CAction* prev = m_pPrev;
    CopyFrom(*last);
    m_pNext = next;
    m_pPrev = prev;
    delete last;
    return 1;
}

// ---- re-planning ----

int CActionQueue::ReplanFirstWalk(const CMapPos& walker) {
    const CAction* leg = nullptr;
    // Also looks inside a tail's sub-queue, but the new legs go to the front of this queue. The
    // leg found stays where it is.
    for (CAction* a = m_pHead; a && !leg; a = a->m_pNext) {
        if (a->m_Kind == GOAL_WALK) leg = a;
        else if (a->m_Kind == GOAL_TAIL && a->m_Data.m_Tail.m_pSubQueue)
            for (CAction* n = a->m_Data.m_Tail.m_pSubQueue->m_pHead; n && !leg; n = n->m_pNext)
                if (n->m_Kind == GOAL_WALK) leg = n;
    }
    if (!leg) return 1;
    const CMapPos end = leg->m_Data.m_Walk.m_EndPos;
    return PlanWalk(walker, end, leg->m_Data.m_Walk.m_Speed, 0);
}

int CActionQueue::RefineWalk(const CMapPos& walker) {
    ReplanFirstWalk(walker);
    StraightenLegs(walker);
    CMapPos pos = walker;
    int result = 1;
    CAction* prev = nullptr;
    for (CAction* q = m_pHead; q; prev = q, q = q->m_pNext) {
        const bool qExactWalk = q->m_Kind == GOAL_WALK && (q->m_Flags & ACTION_EXACT);
        const bool headCase = q == m_pHead && qExactWalk;
        // An exact leg is rebuilt if it starts at the walker or follows a leg whose end may have
        // shifted, since its old direction may no longer lead to its end. An exact leg after
        // another exact one keeps its start.
        const bool afterCase = prev && prev->m_Kind == GOAL_WALK && !(prev->m_Flags & ACTION_EXACT) && qExactWalk;
        if (headCase || afterCase) {
            const CMapPos from = headCase ? pos : prev->m_Data.m_Walk.m_EndPos;
            CActionQueue legs;
            legs.PlanDirectWalk(from, q->m_Data.m_Walk.m_EndPos, q->m_Data.m_Walk.m_Speed, 1);
            if (legs.m_nCount > 0) {
                CAction* before = q->m_pPrev;
                CAction* last = nullptr;
                while (CAction* a = legs.PopFront()) {
                    InsertAfter(before, a);
                    before = last = a;
                }
                Drop(q);
                // Continues from the last inserted leg, since q has been dropped and the position
                // must advance to that leg's end.
                q = last;
            }
        } else if (!q->Refine(pos, this)) {
            // A failure stops the refining, but the legs are still smoothed below.
            result = 0;
            break;
        }
        if (q->m_Kind == GOAL_WALK) pos = q->m_Data.m_Walk.m_EndPos;
    }
    SmoothWalk(walker);
    return result;
}

CMapPos MovedBy(const CMapPos& p, int ddx, int ddy) {
    // The sum can leave the range of a tile, such as 92 + 8 = 100, so it is made in the wide type
    // and normalized before going back.
    CMapPosWide w;
    w.SetFromPos(p);
    w.m_SubX = static_cast<int16_t>(w.m_SubX + ddx);
    w.m_SubY = static_cast<int16_t>(w.m_SubY + ddy);
    w.Normalize();
    CMapPos out;
    out.SetFromWide(w);
    return out;
}
