// Leg-by-leg route planning away from the river, and the two finishing passes of a route:
// lanes (the sub-positions of the drive steps) and turn manoeuvres.
#include <cstdlib>

#include "foundation/random.h"
#include "movement/route.h"
#include "movement/route_search.h"
#include "movement/street_access.h"
#include "movement/vehicle_script.h"

using namespace streets;

namespace {

int Sign(int v) { return (v > 0) - (v < 0); }

struct Heading {
    int dx = 0, dy = 0;
    bool operator==(const Heading&) const = default;
};

// Takes ownership of leg in both cases: a leg with the tail's tile and heading is freed, so the
// caller must not touch it after the call.
bool AppendLeg(CRoute& route, CRouteStep* leg) {
    CRouteStep* tail = route.m_pTail;
    if (tail && tail->m_Pos.m_X == leg->m_Pos.m_X && tail->m_Pos.m_Y == leg->m_Pos.m_Y && tail->m_Dx == leg->m_Dx &&
        tail->m_Dy == leg->m_Dy) {
        CRouteStep::Free(leg);
        return false;
    }
    route.PushBack(leg);
    return true;
}

}  // namespace

// Builds the route greedily: a leg runs along one axis until an opening towards side is found,
// then the route turns into that side. Meeting the goal returns 1 and sets the target to the tile
// that met it. The result is 0 when the budget, the pool or the side flips run out; legs appended
// before that stay in the route.
int PlanStraightRoute(CRoute& route, const CMapPos& from, CMapPos& to, int kind, int dx, int dy) {
    // When both ends lie on a nonzero river side, the walk below stops at a tile whose side is 0;
    // if either end has side 0, such tiles may be crossed.
    const int anySide = (RiverSideOf(from) == 0 || RiverSideOf(to) == 0) ? 1 : 0;
    const int sx = Sign(to.m_X - from.m_X), sy = Sign(to.m_Y - from.m_Y);
    const bool riverTram = IsInRiverRows(from) && IsTramColumn(from.m_X);
    const int fromXo = from.m_X % 5;
    auto probe = [&](int pdx, int pdy) { return ProbeRun(route, from, to, pdx, pdy, 1) != 0; };

    Heading leg, side;
    CRouteStep* tail = route.m_pTail;
    // A heading given by the caller is taken first. Otherwise a drive step at the tail lends its
    // heading while the target is in another column, unless the river tram rule sets one instead.
    if (dx || dy || (tail && tail->m_Kind == ROUTE_DRIVE)) {
        Heading h{dx, dy};
        if (!dx && !dy) {
            if (riverTram) h = sx != 0 ? Heading{0, fromXo < 2 ? 1 : -1} : Heading{0, sy};
            else h = sx != 0 ? Heading{tail->m_Dx, tail->m_Dy} : Heading{0, sy};
        }
        if (h.dx != 0) {
            leg = {h.dx, 0};
            side = {0, sy};
        } else {
            leg = {0, h.dy};
            side = {sx, 0};
        }
    } else if (riverTram && sx != 0) {
        leg = {0, fromXo < 2 ? 1 : -1};
        side = {0, sy};
    } else if (sx == 0) {
        if (sy == 0) return 1;
        if (probe(0, sy)) {
            leg = {0, sy};
        } else if (probe(0, -sy)) {
            leg = {0, -sy};
        } else {
            leg = {probe(1, 0) ? 1 : -1, 0};
            side = {0, RiverSideOf(from)};
        }
    } else if (probe(sx, 0)) {
        // Along x towards the target is tried before y, and headings away from it come later. From
        // (10, 10) to (20, 5) the order is {1, 0}, {0, -1}, {-1, 0} and then {0, 1}, which is
        // taken unprobed.
        leg = {sx, 0};
        side = {0, sy};
    } else if (sy != 0) {
        if (probe(0, sy)) {
            leg = {0, sy};
            side = {sx, 0};
        } else if (probe(-sx, 0)) {
            leg = {-sx, 0};
            side = {0, RiverSideOf(from)};
        } else {
            leg = {0, -sy};
            side = {sx, 0};
        }
    } else if (probe(-sx, 0)) {
        leg = {-sx, 0};
        side = {0, RiverSideOf(from)};
    } else {
        leg = {0, probe(0, 1) ? 1 : -1};
        side = {sx, 0};
    }

    int steps = 0;
    int reversals = 0;
    CMapPos start = from;
    bool firstLeg = true;
    for (;;) {
        CRouteStep* step = CRouteStep::Alloc();
        if (!step) return 0;
        step->m_Kind = ROUTE_DRIVE;
        step->m_Dx = int8_t(leg.dx);
        step->m_Dy = int8_t(leg.dy);
        // Walks of this leg until it gets an end (a side flip walks it again).
        CMapPos end;
        bool haveEnd = false;
        while (!haveEnd) {
            CMapPos w = start;
            CMapPos last, prev;
            bool haveLast = false, havePrev = false, turnNow = false, reached = false;
            // A turn needs run > 1. The first leg normally starts at 1 and may turn after one
            // tile; later legs, and a first leg in the river tram case, start at 0 and need two.
            int run = firstLeg ? (riverTram ? 0 : 1) : 0;
            for (;;) {
                // The count runs on over legs and repeated walks, so it bounds the whole search
                // rather than one leg.
                if (++steps > kStraightRouteBudget) {
                    CRouteStep::Free(step);
                    return 0;
                }
                if (IsRouteGoalReached(w, to)) {
                    to = w;
                    reached = true;
                    break;
                }
                if (w.m_X < 0 || w.m_X >= 200 || w.m_Y < 0 || w.m_Y >= 160) break;
                if (anySide || RiverSideOf(w) != 0) {
                    if (run > 1 && ProbeRun(route, w, to, side.dx, side.dy, 1)) {
                        // The tile directly after the last opening is not a new one unless it is
                        // level with the target. With leg {1, 0} and an opening at (12, 30), the
                        // tile (13, 30) counts only if the target's X is 13.
                        const bool justAfter = haveLast && w.m_X == last.m_X + leg.dx && w.m_Y == last.m_Y + leg.dy;
                        const bool inLine = leg.dx != 0 ? w.m_X == to.m_X : w.m_Y == to.m_Y;
                        if (!(justAfter && !inLine)) {
                            prev = last;
                            havePrev = haveLast;
                            last = w;
                            haveLast = true;
                            const int s = leg.dx != 0 ? Sign(to.m_X - w.m_X) : Sign(to.m_Y - w.m_Y);
                            // The opening lies beyond the target on this axis, so the leg ends at
                            // the opening before it, if there was one. Heading +1 to X 15 with
                            // openings at 12 and 18, s is -1 at 18 and the leg ends at 12.
                            if (s != 0 && s == -(leg.dx != 0 ? leg.dx : leg.dy)) turnNow = true;
                        }
                    } else if (IsRunEnd(w, leg.dx, leg.dy, side.dx, side.dy)) {
                        break;
                    }
                } else {
                    break;
                }
                w.m_X = int16_t(w.m_X + leg.dx);
                w.m_Y = int16_t(w.m_Y + leg.dy);
                ++run;
                if (turnNow) break;
            }
            if (reached) {
                step->m_Kind = uint8_t(kind);
                step->m_Pos = to;
                AppendLeg(route, step);
                return 1;
            }
            if (turnNow) {
                end = havePrev ? prev : last;
                haveEnd = true;
            } else if (haveLast) {
                end = last;
                haveEnd = true;
            } else if (side.dx || side.dy) {
                if (reversals >= 2) {
                    // No way on: the planner gives up as if its budget were spent.
                    CRouteStep::Free(step);
                    return 0;
                }
                // No opening towards side was found, so the same leg is walked again from start,
                // looking the other way. The first leg allows two flips; a later one that begins
                // with a side allows one, as reversals then starts at 1.
                side = {-side.dx, -side.dy};
                ++reversals;
            } else if (leg.dx != 0) {
                side = {0, RiverSideOf(start)};
            } else {
                side = {leg.dy > 0 ? -1 : 1, 0};
            }
        }
        step->m_Pos = end;
        AppendLeg(route, step);
        firstLeg = false;
        start = end;
        const int nsx = Sign(to.m_X - start.m_X), nsy = Sign(to.m_Y - start.m_Y);
        // The side becomes the new leg, and the new side points to the target on the axis just
        // left: {1, 0} with side {0, -1} goes on as {0, -1}.
        if (leg.dx != 0) {
            leg = {0, side.dy};
            side = {nsx, 0};
        } else {
            leg = {side.dx, 0};
            side = {0, nsy};
        }
        reversals = (side.dx || side.dy) ? 1 : 0;
    }
}

namespace {

// Lane sub-positions where a drive step turns onto the other axis.
struct LaneEntry {
    int sdx, sdy;   // the step's heading
    int ndx, ndy;   // the heading turned onto
    int value;      // 72 or 24
    int pieces[7];  // -1 ends the list
};
const LaneEntry kLanes[] = {
    {-1, 0, 0, 1, 72, {0, 2, 7, 8, 10, 15, 19}},  {-1, 0, 0, -1, 24, {6, 14, -1}},
    {1, 0, 0, 1, 72, {4, 12, -1}},                 {1, 0, 0, -1, 24, {1, 3, 5, 9, 11, 13, 17}},
    {0, 1, -1, 0, 72, {7, 15, -1}},                {0, 1, 1, 0, 24, {0, 3, 4, 8, 11, 12, 16}},
    {0, -1, -1, 0, 72, {1, 2, 6, 9, 10, 14, 18}},  {0, -1, 1, 0, 24, {5, 13, -1}},
};

int RandomLane() { return (GameRandom() & 1) ? 24 : 72; }

/// The lane value at a tile, -1 when the piece does not allow the turn; `current` stays for
/// the tram-line places that keep it.
int LaneFor(const CRouteStep& s, const CRouteStep& n, int piece, int current) {
    for (const LaneEntry& e : kLanes) {
        const bool turn = e.ndx != 0 ? e.ndx == Sign(n.m_Dx) : e.ndy == Sign(n.m_Dy);
        if (e.sdx != s.m_Dx || e.sdy != s.m_Dy || !turn) continue;
        for (int p : e.pieces)
            if (p == piece) return e.value;
        if (piece != 54) return -1;
        // Piece 54: by the offset across the tram line, when the tile lies on one.
        const bool columns = s.m_Dx != 0;
        // For a value of 72, offset 0 on a tram line gives 72, offset 4 keeps the current
        // sub-position and offsets 1..3 draw at random. For 24, the offsets 0 and 4 trade places.
        const bool onLine = columns ? IsTramColumn(s.m_Pos.m_X) : IsTramRow(s.m_Pos.m_Y);
        const int o = columns ? s.m_Pos.m_X % 5 : s.m_Pos.m_Y % 5;
        if (e.value == 72) {
            if (!onLine || o == 0) return 72;
            if (o == 4) return current;
        } else {
            if (!onLine || o == 4) return 24;
            if (o == 0) return current;
        }
        return RandomLane();
    }
    return -1;
}

}  // namespace

// The pair cx and cy carries the sub-position from step to step: a turn sets just the coordinate
// along the heading, and the other comes from the step before. Run this before InsertTurns, whose
// added steps have no heading and would hide the change of axis. A result of 0 can come after
// earlier steps were already changed.
int CRoute::AssignLanes(const CMapPos& startSub) {
    int cx = startSub.m_SubX, cy = startSub.m_SubY;
    CRouteStep* s = m_pHead;
    while (s && s->m_Kind != ROUTE_DRIVE) s = s->m_pNext;
    for (; s; s = s->m_pNext) {
        CRouteStep* n = s->m_pNext;
        if (!n) {
            // The last step has no turn ahead, so its stopping value follows from its own heading:
            // 72 for -1 and 24 for 1, on either axis.
            if (s->m_Dx != 0) {
                s->m_Pos.m_SubY = int8_t(cy);
                s->m_Pos.m_SubX = s->m_Dx == -1 ? 72 : 24;
            } else {
                s->m_Pos.m_SubX = int8_t(cx);
                s->m_Pos.m_SubY = s->m_Dy == 1 ? 24 : 72;
            }
            break;
        }
        CStreetTile* t = StreetTileAt(s->m_Pos.m_X, s->m_Pos.m_Y);
        if (!t) return 0;
        if (s->m_Dx != 0 && n->m_Dy != 0) {
            const int v = LaneFor(*s, *n, t->m_Piece, s->m_Pos.m_SubX);
            if (v < 0) return 0;
            s->m_Pos.m_SubY = int8_t(cy);
            s->m_Pos.m_SubX = int8_t(v);
        } else if (s->m_Dx == 0 && n->m_Dx != 0) {
            const int v = LaneFor(*s, *n, t->m_Piece, s->m_Pos.m_SubY);
            if (v < 0) return 0;
            s->m_Pos.m_SubX = int8_t(cx);
            s->m_Pos.m_SubY = int8_t(v);
        } else {
            s->m_Pos.m_SubX = int8_t(cx);
            s->m_Pos.m_SubY = int8_t(cy);
        }
        cx = s->m_Pos.m_SubX;
        cy = s->m_Pos.m_SubY;
    }
    return 1;
}

int CRoute::InsertTurns(const CMapPos&) {
    if (m_Count < 2) return 0;
    CRouteStep* s = m_pHead;
    while (s && s->m_Kind != ROUTE_DRIVE) s = s->m_pNext;
    if (!s) return 0;
    while (s && s->m_pNext) {
        CRouteStep* n = s->m_pNext;
        int number = -1;
        if (s->m_Dx != 0 && n->m_Dy != 0) {
            number = (s->m_Dx < 0) == (n->m_Dy < 0) ? MANOEUVRE_RIGHT_TURN : MANOEUVRE_LEFT_TURN;
            if (s->m_Dx > 0) number = n->m_Dy < 0 ? MANOEUVRE_LEFT_TURN : MANOEUVRE_RIGHT_TURN;
            // Pulls the end of the drive back by 48 so that the turn starts before the corner:
            // heading 1 takes 24 to -24 and heading -1 takes 72 to 120, and Normalize is then run
            // on the result.
            s->m_Pos.m_SubX = int8_t(s->m_Pos.m_SubX - 48 * s->m_Dx);
        } else if (s->m_Dx == 0 && n->m_Dx != 0) {
            if (s->m_Dy < 0) number = n->m_Dx < 0 ? MANOEUVRE_LEFT_TURN : MANOEUVRE_RIGHT_TURN;
            else number = n->m_Dx < 0 ? MANOEUVRE_RIGHT_TURN : MANOEUVRE_LEFT_TURN;
            s->m_Pos.m_SubY = int8_t(s->m_Pos.m_SubY - 48 * s->m_Dy);
        }
        if (number >= 0) {
            s->m_Pos.Normalize();
            if (CRouteStep* turn = CRouteStep::Alloc()) {
                turn->m_Kind = ROUTE_MANOEUVRE;
                turn->SetManoeuvre(uint16_t(number));
                InsertAfter(s, turn);
            }
        }
        s = n;
    }
    return 1;
}
